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
    // The clean-up of the jobs only, or with `limparTudo` of all the records; the operator has
    // already confirmed it.
    virtual void mostrarLimpeza(bool limparTudo) = 0;
};

} // namespace aerolavra
