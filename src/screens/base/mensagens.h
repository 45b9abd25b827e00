#pragma once
// The three small screens every part of the system uses: the notice, through which every failure
// or result the operator must see is reported; the confirmation, asked before anything that
// cannot be undone; and the wait screen, shown without blocking while a long operation runs.

#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include "screens/base/tela_padrao.h"

namespace aerolavra {

// The text as a label shows it: a carriage return (alone or before a line feed) is a line break,
// so "pergunta\r\rdetalhe" leaves an empty line between question and detail.
QString textoExibido(const QString& texto);

class TfmAguarde : public TfmTelaPadrao {
    Q_OBJECT

public:
    explicit TfmAguarde(QWidget* pai = nullptr);

    // One step of the title's cycle; a title outside the cycle is left as it is.
    void avancarTitulo();

    QLabel* const imgLogo;
    QTimer* const ttTitulo;
    // Invisible, in the lower-left corner; its Tag counts the taps since the last activation.
    TPainel* const lblToque;

protected:
    bool event(QEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    void hideEvent(QHideEvent* evento) override;

private:
    void ativar();
    void tocar();
};

class TfmMensagemAviso : public TfmTelaPadrao {
    Q_OBJECT

public:
    // `aguarde` is closed before every notice, so a failure never hides behind it.
    explicit TfmMensagemAviso(TfmAguarde* aguarde, QWidget* pai = nullptr);

    // Shows the message and returns when the operator presses OK (or Enter).
    void mostrar(const QString& mensagem);

    QLabel* const lblMensagem;
    TPainel* const pnOK;
    // Almost entirely off the dialog: it only holds the keyboard focus, for Enter.
    QLineEdit* const edPOG;

protected:
    void showEvent(QShowEvent* evento) override;

private:
    TfmAguarde* aguarde_;
};

class TfmMensagemConfirmacao : public TfmTelaPadrao {
    Q_OBJECT

public:
    explicit TfmMensagemConfirmacao(QWidget* pai = nullptr);

    // Writes the question into lblMensagem and shows the dialog: 1 for Confirmar, 2 for Cancelar.
    int perguntar(const QString& pergunta);

    QLabel* const lblMensagem;
    TPainel* const pnConfirmar;
    TPainel* const pnCancelar;
};

} // namespace aerolavra
