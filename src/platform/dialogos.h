#pragma once
// How every screen and service reaches the operator for a notice, a confirmation, a text typed
// on the keyboard or the wait screen: one small interface, so that tests can script the
// operator's answers and read the exact text shown without a modal loop. The screens implement
// it (TDialogosTela); the layers below only see this.

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace aerolavra {

class TDialogos {
public:
    static constexpr int confirmado = 1;
    static constexpr int cancelado = 2;

    virtual ~TDialogos() = default;

    // The notice; it closes the wait screen first. Returns when the operator pressed OK.
    virtual void aviso(const QString& texto) = 0;
    // The question: confirmado or cancelado.
    virtual int confirmar(const QString& texto) = 0;
    // The keyboard on `texto`: the typed text when confirmed, nothing when cancelled.
    virtual std::optional<QString> teclado(const QString& titulo, const QString& prompt, const QString& texto,
                                           bool alfanumerico, bool pontoDecimal) = 0;
    virtual void mostrarAguarde() = 0;
    virtual void fecharAguarde() = 0;

    // The keyboard on a control with a "text" property (an edit box): its text is replaced only
    // when the operator confirms. True when he did.
    bool tecladoCampo(const QString& titulo, const QString& prompt, QObject* campo, bool alfanumerico,
                      bool pontoDecimal);
    // Runs an operator's action. A failure (the database refusing a write) is told in a notice,
    // avisoOperacaoNaoConcluida and its reason on the next line, instead of leaving the event
    // loop; the screen stays as it is. False when it failed.
    bool relatarFalha(const std::function<void()>& acao);
};

inline constexpr auto avisoOperacaoNaoConcluida = "A operação não foi concluída.";

} // namespace aerolavra
