#pragma once
// The home screen. The program lives inside its modal showing: every function is reached from
// here and comes back here, and it never closes while the program runs. Its first showing opens
// the receiver's serial link, and every showing repairs the two settings the recorder and the
// map depend on.

#include <QLabel>

#include <functional>
#include <string>
#include <vector>

#include "platform/dialogos.h"
#include "platform/ligacao_gps.h"
#include "records/dm_tabelas.h"
#include "screens/base/navegacao.h"
#include "screens/base/tela_padrao.h"

namespace aerolavra {

// A window's always-on-top flag changed in place: the window stays shown (a modal screen's
// showing goes on).
void definirSempreNaFrente(QWidget& janela, bool naFrente);

class TfmMenu : public TfmTelaPadrao {
    Q_OBJECT

public:
    // `qrListaTrabalhos` is the shared job list, closed except while "Abrir Trabalho" runs.
    // `pai` is the main window, which calibration takes off the top together with the menu.
    TfmMenu(TdmTabelas& dm, TEstadoGravacao& estado, TEstadoTelas& estadoTelas, TLigacaoGPS& ligacao,
            TDialogos& dialogos, TNavegacao& navegacao, TConsulta& qrListaTrabalhos, QWidget* pai = nullptr);

    // 1 once the first showing has opened the serial link.
    int tag = 0;

    QLabel* const lblVersao;
    TPainel* const pnNovoTrabalho;
    TPainel* const pnAbrirTrabalho;
    TPainel* const pnImportar;
    TPainel* const pnExportar;
    TPainel* const pnConfiguracoes;
    TPainel* const pnUpgrade;
    TPainel* const pnCalibrar;
    TPainel* const pnDesligar;

    // Run on every showing: a storage interval of 0 (or none) becomes 1, an update rate other
    // than 100 becomes 100.
    void repararConfiguracao();
    // Run once, at the first activation or the first showing, whichever comes first.
    void primeiraAtivacao();

    void pnNovoTrabalhoClick();
    void pnAbrirTrabalhoClick();
    void pnConfiguracoesClick(bool abrirInstalacao = false);
    void pnCalibrarClick();

    // How calibration starts an outside program and waits for it to end; true when it could be
    // started. Tests put their own here.
    std::function<bool(const std::string& programa)> executarEsperar;

    // The calibration tools, each run in turn; a tool that is not installed is passed over.
    static const std::vector<std::string> programasCalibracao;
    // In developer mode a calculator stands for them: the first of these that starts.
    static const std::vector<std::string> programasDesenvolvedor;

    // Refused, always: the menu never closes while the program runs.
    void done(int resultado) override;

protected:
    bool event(QEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    void keyReleaseEvent(QKeyEvent* evento) override;

private:
    void agendarPrimeiraAtivacao();
    void calibrar();

    TdmTabelas& dm_;
    TEstadoGravacao& estado_;
    TEstadoTelas& estadoTelas_;
    TLigacaoGPS& ligacao_;
    TDialogos& dialogos_;
    TNavegacao& navegacao_;
    TConsulta& qrListaTrabalhos_;
    bool primeiraAgendada_ = false;
};

} // namespace aerolavra
