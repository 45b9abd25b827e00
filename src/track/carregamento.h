#pragma once
// Loading a job's track file back into memory: the position fixes in the order they were
// recorded, each with its spray state, and the rectangle that holds the sprayed fixes. The job
// viewer, continuation and "Go to" all load through here.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "gps/sentencas.h"

namespace aerolavra {

// Extent of a track's sprayed fixes, metres; all 0 when none was sprayed.
struct ExtensaoTrilha {
    double xMin = 0;
    double xMax = 0;
    double yMin = 0;
    double yMax = 0;
};

struct TrilhaCarregada {
    TLeitura leituras; // "$GPGGA" fixes only, in file order
    ExtensaoTrilha extensao;
};

// Every intact, valid "$GPGGA" record of the file becomes a fix of the job `idTrabalho`, not
// spraying unless its record ends in "1". Only sprayed fixes shape the extent, and a sprayed fix
// 1000 m or more from the last one that did (a jump) is loaded but leaves the extent alone.
// Nothing when the file cannot be opened. `aCadaRegistro`, when given, runs once per record read,
// so that a screen can let its events run during a long load.
std::optional<TrilhaCarregada> carregarTrilha(const std::string& caminho, std::string_view idTrabalho,
                                              const std::function<void()>& aCadaRegistro = {});

} // namespace aerolavra
