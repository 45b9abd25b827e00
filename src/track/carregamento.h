#pragma once
// Loading a job's track file back into memory: the position fixes in the order they were
// recorded, each with its spray state, and the rectangle that holds the sprayed fixes. The job
// viewer, continuation and "Go to" all load through here.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "gps/sentencas.h"
#include "track/extensao.h"

namespace aerolavra {

struct TrilhaCarregada {
    TLeitura leituras;  // "$GPGGA" fixes only, in file order
    TExtensao extensao; // all 0, and primeiraLeitura, when no fix was sprayed
};

// Every intact, valid "$GPGGA" record of the file becomes a fix of the job `idTrabalho`, not
// spraying unless its record ends in "1". Only sprayed fixes shape the extent; a jump is loaded
// but leaves the extent alone.
// Nothing when the file cannot be opened or a read fails partway (what was read is dropped). `aCadaRegistro`, when given, runs once per record read,
// so that a screen can let its events run during a long load.
std::optional<TrilhaCarregada> carregarTrilha(const std::string& caminho, std::string_view idTrabalho,
                                              const std::function<void()>& aCadaRegistro = {});

} // namespace aerolavra
