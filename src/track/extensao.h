#pragma once
// The rectangle that holds a track's sprayed fixes, in metres of the map plane. The whole-job
// view is framed on it, so a fix far from the others (a receiver's jump, a ferry flight with the
// valve open) must not stretch it: a sprayed fix 1000 m or more from the one that last widened
// the extent leaves it alone. The reading loop keeps one while a job is flown, and loading a
// track file builds one the same way.

#include "gps/sentencas.h"

namespace aerolavra {

struct TExtensao {
    static constexpr double distanciaSalto = 1000.0; // metres

    double xMin = 0;
    double xMax = 0;
    double yMin = 0;
    double yMax = 0;
    bool primeiraLeitura = true;  // no sprayed fix has set it yet: the next one starts it
    pontoMapa pontoAnteriorSpray; // the sprayed fix that last widened it

    // A sprayed fix: starts the extent, widens it, or (a jump) leaves it as it was.
    void incluir(const pontoMapa& ponto);
    // The larger of its width and height; 0 for a single point or none.
    double tamanho() const;
};

} // namespace aerolavra
