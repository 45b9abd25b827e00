#pragma once
// What is done with a job picked in the browser before another screen takes over: continuing it
// (a new phase, its track loaded as the job's track, the job screen opened on it) and "Go to" (the
// earlier track loaded with the starts and ends of its sprayed stretches as go-to points, and the
// new-job wizard opened with the earlier job's values). No widget here: the screens meet through
// TNavegacao and the shared state objects.

#include <QString>

#include <functional>
#include <vector>

#include "platform/dialogos.h"
#include "platform/localizar_trabalho.h"
#include "recorder/leitura_gps.h"
#include "records/dm_tabelas.h"
#include "screens/base/navegacao.h"

namespace aerolavra {

inline constexpr auto perguntaContinuar = "Tem certeza que deseja continuar esse trabalho ?";
inline constexpr auto perguntaNovoTrabalho = "Tem certeza que deseja iniciar um Novo Trabalho ?";
// A job chosen in the browser that is no longer a live job when it is continued.
inline constexpr auto avisoTrabalhoNaoEncontrado = "Trabalho não encontrado";

// The start and the end of every sprayed stretch, in the order flown: the first valid fix flown
// while spraying, then every valid fix whose spray state differs from the point before, and the
// track's last fix when it ends while spraying. A track that never sprayed gives none.
std::vector<const TGGA*> montarPontosGoto(const TLeitura& leituras);

class TContinuacaoTrabalho {
public:
    TContinuacaoTrabalho(TdmTabelas& dm, TLocalizarTrabalho& localizar, TEstadoGravacao& gravacao, TEstadoTelas& telas,
                         TDialogos& dialogos, TNavegacao& navegacao);

    // Adds a phase to the job, hands its track to the recording state and opens the job screen;
    // returns when it closes. A missing track file is told and the job goes on with no fixes.
    // False, with nothing written, when the job is no longer a live job.
    bool continuarTrabalho(const QString& idTrabalho, const QString& cliente, const QString& area);

    // Loads the earlier job's track as the recording state's, with its go-to points, and sets the
    // go-to mode; then `voltarUmPasso` (the browser's "Anterior") and the wizard. Writes nothing.
    void navegarAte(const QString& idTrabalho, const TValoresIniciais& valores,
                    const std::function<void()>& voltarUmPasso = {});

    void definirProcessarEventos(std::function<void()> processar) { processarEventos_ = std::move(processar); }

private:
    bool posicionarTrabalho(const QString& idTrabalho);
    // The recording state's track, its position and the go-to points that refer to it, released.
    void liberarTrilhaGravacao();
    void eventos();

    TdmTabelas& dm_;
    TLocalizarTrabalho& localizar_;
    TEstadoGravacao& gravacao_;
    TEstadoTelas& telas_;
    TDialogos& dialogos_;
    TNavegacao& navegacao_;
    std::function<void()> processarEventos_;
};

} // namespace aerolavra
