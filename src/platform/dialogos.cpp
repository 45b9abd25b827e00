/*
 * Two helpers built on the abstract calls: editing a control's "text" property through the
 * keyboard, and running an action with any thrown std::exception turned into a notice.
 */
#include "platform/dialogos.h"

#include <QVariant>

namespace aerolavra {

bool TDialogos::tecladoCampo(const QString& titulo, const QString& prompt, QObject* campo, bool alfanumerico,
                             bool pontoDecimal) {
    const std::optional<QString> texto =
        teclado(titulo, prompt, campo->property("text").toString(), alfanumerico, pontoDecimal);
    if (texto) {
        campo->setProperty("text", *texto);
    }
    return texto.has_value();
}

// Only std::exception and its subclasses are caught; anything else still propagates to the caller.
bool TDialogos::relatarFalha(const std::function<void()>& acao) {
    try {
        acao();
        return true;
    } catch (const std::exception& erro) {
        aviso(QString::fromUtf8(avisoOperacaoNaoConcluida) + QLatin1Char('\r') + QString::fromUtf8(erro.what()));
        return false;
    }
}

} // namespace aerolavra
