#pragma once
// The power-off screen. "Confirmar" closes the database and switches the machine off (in
// developer mode it only ends the program). It also holds the maintenance exit: a hidden panel,
// revealed by every seventh tap on the title, that ends the program and starts a terminal on its
// third touch within one showing; F8 on the menu takes that exit at once.

#include <functional>

#include "records/dm_tabelas.h"
#include "screens/base/tela_padrao.h"

namespace aerolavra {

// What the screen asks of the machine; tests put their own here.
struct TSistemaDesligar {
    // Asks the system to power off, not waiting for other programs; true when it accepted.
    std::function<bool()> desligar;
    // Starts a terminal without waiting for it; false when it could not be started.
    std::function<bool()> iniciarTerminal;
    // Sleeps for that many milliseconds.
    std::function<void(int milissegundos)> esperar;

    static TSistemaDesligar doSistema();
};

class TfmDesligar : public TfmTelaPadrao {
    Q_OBJECT

public:
    static constexpr int esperas = 11;
    static constexpr int intervaloEspera = 150; // ms

    // `encerrarPrograma` closes the main window, which ends the program.
    TfmDesligar(TdmTabelas& dm, std::function<void()> encerrarPrograma, QWidget* pai = nullptr);

    // Taps on the title since the screen was shown.
    int tag = 0;

    TPainel* const pnConfirmar;
    TPainel* const pnCancelar;
    // ". . .    A g u a r d e    . . .", shown while the machine is switched off.
    TPainel* const pnAguarde;
    // Hidden; its Tag counts its touches since the screen was shown.
    TPainel* const pnChamaExplorer;

    TSistemaDesligar sistema = TSistemaDesligar::doSistema();

    void pnTituloClick();
    void pnChamaExplorerClick();
    void pnConfirmarClick();
    // F8 on the menu: the touch that completes the maintenance exit.
    void sairParaManutencao();
    // Ends the program: this screen closes, the menu is asked to (it refuses), the main window closes.
    void fecharTudo();

protected:
    void showEvent(QShowEvent* evento) override;

private:
    void ativar();

    TdmTabelas& dm_;
    std::function<void()> encerrarPrograma_;
};

} // namespace aerolavra
