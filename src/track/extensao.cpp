/*
 * Keeps a TExtensao rectangle up to date, one sprayed point at a time.
 */
#include "track/extensao.h"

#include <algorithm>
#include <cmath>

namespace aerolavra {

void TExtensao::incluir(const pontoMapa& p) {
    if (primeiraLeitura) {
        primeiraLeitura = false;
        pontoAnteriorSpray = p;
        xMin = xMax = p.x;
        yMin = yMax = p.y;
        return;
    }
    // Distance is measured from the last accepted fix, not from the rectangle, and a skipped jump
    // does not move that reference. From (0,0), a fix at (600,800) is exactly 1000 m and is
    // skipped; the next fix is still measured from (0,0).
    if (std::hypot(double(p.x) - pontoAnteriorSpray.x, double(p.y) - pontoAnteriorSpray.y) >= distanciaSalto) {
        return;
    }
    pontoAnteriorSpray = p;
    xMin = std::min<double>(xMin, p.x);
    xMax = std::max<double>(xMax, p.x);
    yMin = std::min<double>(yMin, p.y);
    yMax = std::max<double>(yMax, p.y);
}

double TExtensao::tamanho() const {
    return std::max(xMax - xMin, yMax - yMin);
}

} // namespace aerolavra
