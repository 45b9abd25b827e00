/*
 * Makes Brazilian Portuguese the default of every QLocale constructed afterwards.
 */
#include "screens/base/formatos.h"

#include <QLocale>

namespace aerolavra {

void definirFormatos() {
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
}

} // namespace aerolavra
