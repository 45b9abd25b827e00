#pragma once
// Playback of a recorded flight: the job screen's timer takes one line of a track file per tick
// and hands it to the reading loop as if the receiver had sent it, so that a flight can be shown
// or the system exercised on the ground. Records unscramble to the sentence they hold; header,
// phase and damaged lines come out as empty text, which the loop ignores. A course record of 50
// km/h or less (the aircraft on the ground) starts a skip: it and every following line are passed
// over, within the same tick, up to the next course record faster than 50 km/h, which is handed.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "util/linhas.h"

namespace aerolavra {

// <base folder>/trabalhos/ArquivoVoo<modoAbertura>.demo: the demonstration flight played with the
// receiver's port set to 5 or 6 (1 for a new job, 2 for a continued one).
std::string caminhoArquivoDemonstracao(int modoAbertura);

class TReproducao {
public:
    // Opens the file and sets the speed to 0; false when it cannot be opened or is a folder.
    bool abrir(const std::string& caminho);
    void fechar();
    bool aberto() const { return leitor_ != nullptr; }

    // One tick: the next line to hand over, its text unscrambled (empty for a line that is no
    // record) and never holding a line break of its own; nothing when the file has ended (the
    // last position stays, and so does the speed) or a read failed.
    // `declinacao` and `idTrabalho` build the course records as the loop would.
    std::optional<std::string> proximaLinha(std::int32_t declinacao, std::string_view idTrabalho);

    double velocidadeSimulacao() const { return velocidadeSimulacao_; }
    // A read failed: the rest of the file will not be played.
    bool falhou() const { return leitor_ != nullptr && leitor_->falhou(); }

private:
    std::unique_ptr<TLeitorLinhas> leitor_;
    double velocidadeSimulacao_ = 0;
};

} // namespace aerolavra
