#pragma once
// The GPS reception screen, where the installer watches the sentences arrive: the title shows the
// fix quality of every fix (or "Sem conexao"), the list the latest lines, and a button sets the
// receiver up when its speed is left to automatic detection.

#include <QPlainTextEdit>

#include <functional>

#include "platform/ligacao_gps.h"
#include "screens/base/tela_padrao.h"

namespace aerolavra {

class TfmRecepcaoGPS : public TfmTelaPadrao, public TOuvinteLeitura {
    Q_OBJECT

public:
    TfmRecepcaoGPS(TdmTabelas& dm, TLeituraGPS& leitura, TLigacaoGPS& ligacao, QWidget* pai = nullptr);
    ~TfmRecepcaoGPS() override;

    // What "OK" does before the screen closes (the installation screen reads its options again).
    void definirAoConfirmar(std::function<void()> aoConfirmar) { aoConfirmar_ = std::move(aoConfirmar); }

    // "alterar configuração": with the speed setting on "Auto", the receiver is configured again
    // while the button shows the wait sign.
    void pnAutoConfigurarClick();

    QPlainTextEdit* const mmUltimos;
    TPainel* const pnConfirmar;
    TPainel* const pnAutoConfigurar;
    TPainel* const pnAguarde;

    // From the reading loop.
    void linhaListada(std::string_view linha) override;
    void tituloRecepcao(std::string_view sinal, std::uint32_t cor) override;

protected:
    void showEvent(QShowEvent* evento) override;

private:
    int velocidadeGPS() const;

    TdmTabelas& dm_;
    TLeituraGPS& leitura_;
    TLigacaoGPS& ligacao_;
    std::function<void()> aoConfirmar_;
};

} // namespace aerolavra
