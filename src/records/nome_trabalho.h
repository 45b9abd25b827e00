#pragma once
// The name a job's files take outside the program: the day of its first phase ("yyyyMMdd", empty
// when it has none), the client, the area and the product, joined by "_". The picture page, the
// copied track file, the report and the export all start from it, so that a job's files sit side
// by side on the pen-drive. Made safe for a file system by the caller, when it writes the file.

#include <QDateTime>
#include <QString>

namespace aerolavra {

QString nomeBaseTrabalho(const QDateTime& primeiro, const QString& cliente, const QString& area,
                         const QString& produto);

} // namespace aerolavra
