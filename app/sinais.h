#pragma once
// A request to end from outside (SIGTERM from the session or systemd, SIGINT, SIGHUP) becomes an
// ordinary event of the user-interface thread, so the program ends as it does from the screens:
// the job's track file and the database are closed before it exits.

#include <QObject>

#include <functional>

namespace aerolavra {

// From now on those signals run `aoTerminar` on the thread of `contexto` (once per signal).
void tratarSinaisDeTermino(QObject* contexto, std::function<void()> aoTerminar);

} // namespace aerolavra
