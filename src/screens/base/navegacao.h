#pragma once
// How one screen opens another without knowing it: the application object implements this and
// hands it to the screens that move on to a screen of another group (the wizard to the job
// screen, the job screen to the reception screen, ...). Every call shows the screen modally and
// returns when it closes. A group that needs a new move adds a method here.

#include <QString>

#include <cstdint>
#include <vector>

#include "gps/sentencas.h"

namespace aerolavra {

// What the opener of the job screen sets before showing it.
struct TAberturaTrabalho {
    QString cliente;      // lblCliente
    QString area;         // lblArea
    QString larguraFaixa; // the job's swath width in metres, as the operator typed it ("12,5")
    double overSpray = 0; // percent
    int modoAbertura = 1; // 1 new job, 2 continued job, 0 set by "Go to"
    std::int64_t idTrabalho = 0;
};

// The values a new job starts with when it is started from "Go to": the earlier job's.
struct TValoresIniciais {
    QString produto;
    int idArea = 0;
    int idAviao = 0;
    int idPiloto = 0;
    int idTipoVasao = 0;
    double larguraFaixa = 0;
    double vasao = 0;
};

// Process-wide state of the screens, owned by the application object.
struct TEstadoTelas {
    bool modoNavegacao = false;          // the next job screen guides to an earlier job's points
    std::vector<const TGGA*> pontosGoto; // go-to points: fixes of the recording state's track
    int tipoBusca = 1;                   // the job browser's search order
};

class TNavegacao {
public:
    virtual ~TNavegacao() = default;

    // The job screen, with the recording state as the opener left it.
    virtual void abrirTrabalho(const TAberturaTrabalho& abertura) = 0;
    // The GPS reception screen.
    virtual void mostrarRecepcaoGPS() = 0;
    // The job viewer on a job of the shared job list, which stands on it: its track is loaded
    // (the wait screen meanwhile) and the viewer shown, with "Copiar" only when `permitirSalvar`.
    // A missing track file is told and shows nothing.
    virtual void visualizarTrabalho(const QString& idTrabalho, bool permitirSalvar) = 0;
    // "Go to": the receiver's link is opened and, when it opens, the new-job wizard is shown with
    // `valores` instead of the newest job's. modoNavegacao, pontosGoto and the earlier track are
    // already in place.
    virtual void novoTrabalhoGoto(const TValoresIniciais& valores) = 0;
};

} // namespace aerolavra
