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

} // namespace aerolavra
