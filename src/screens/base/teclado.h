#pragma once
// The on-screen keyboard: the panel has no keyboard, so every text or number is typed here. A
// screen opens it for one of its edit boxes; the keyboard shows the box's text, lets the
// operator change it, and writes the result back only when he confirms. Alphanumeric mode types
// capitals, digits and signs up to 50 characters; numeric mode only digits (and, when asked for,
// one decimal separator) up to 10.

#include <QLabel>
#include <QPointer>

#include <optional>

#include "screens/base/tela_padrao.h"

namespace aerolavra {

class TfmTeclado : public TfmTelaPadrao {
    Q_OBJECT

public:
    static constexpr int limiteAlfanumerico = 50;
    static constexpr int limiteNumerico = 10;

    explicit TfmTeclado(QWidget* pai = nullptr);

    // Shows the keyboard modally for `campoDestino` (anything with a "text" property, such as a
    // QLineEdit). On Confirmar the typed text is written into it and the answer is true; on
    // Cancelar it keeps its text.
    bool chamar(const QString& titulo, const QString& prompt, QObject* campoDestino, bool alfanumerico,
                bool pontoDecimal);

    // The same without a control: the typed text on Confirmar, nothing on Cancelar.
    std::optional<QString> editar(const QString& titulo, const QString& prompt, const QString& texto, bool alfanumerico,
                                  bool pontoDecimal);

    // Everything `chamar` does before the keyboard shows: title, prompt, text, mode and the keys
    // of that mode.
    void preparar(const QString& titulo, const QString& prompt, const QString& texto, bool alfanumerico,
                  bool pontoDecimal);

    // The key whose caption is `legenda`, or none.
    TPainel* tecla(const QString& legenda) const;

    QLabel* const lblCampo;
    TPainel* const pnCampo;
    TPainel* const pnLimpar;
    TPainel* const pnPontoDecimal;
    TPainel* const pnBackspace;
    TPainel* const pnEspaco;
    TPainel* const pnConfirmar;
    TPainel* const pnCancelar;

    bool alfanumerico = true;
    QPointer<QObject> campoDestino;

private:
    void teclaTocada(TPainel* tecla);

    bool separadorDefinido_ = false;
    bool confirmado_ = false;
};

} // namespace aerolavra
