/*
 * Joins the first day as yyyyMMdd, client, area and product with "_"; an invalid date leaves the
 * name starting with "_".
 */
#include "records/nome_trabalho.h"

namespace aerolavra {

QString nomeBaseTrabalho(const QDateTime& primeiro, const QString& cliente, const QString& area,
                         const QString& produto) {
    const QString dia = primeiro.isValid() ? primeiro.toString(QStringLiteral("yyyyMMdd")) : QString();
    return dia + QLatin1Char('_') + cliente + QLatin1Char('_') + area + QLatin1Char('_') + produto;
}

} // namespace aerolavra
