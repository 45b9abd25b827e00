#include "map/vista.h"

#include <algorithm>
#include <cmath>

namespace aerolavra {

void TMatrizPlano::transladar(double x, double y) {
    e += a * x + c * y;
    f += b * x + d * y;
}

void TMatrizPlano::escalar(double k) {
    a *= k;
    b *= k;
    c *= k;
    d *= k;
}

void TMatrizPlano::rotacionar(double graus) {
    const double radianos = graus * M_PI / 180.0;
    const double cosseno = std::cos(radianos);
    const double seno = std::sin(radianos);
    const double na = a * cosseno + c * seno;
    const double nb = b * cosseno + d * seno;
    const double nc = -a * seno + c * cosseno;
    const double nd = -b * seno + d * cosseno;
    a = na;
    b = nb;
    c = nc;
    d = nd;
}

PontoPlano TMatrizPlano::aplicar(double x, double y) const {
    return {a * x + c * y + e, b * x + d * y + f};
}

double TMatrizPlano::escala() const {
    return std::sqrt(std::fabs(a * d - b * c));
}

void TMatrizPlano::paraGL(double m[16]) const {
    const double coluna[16] = {a, b, 0, 0, c, d, 0, 0, 0, 0, 1, 0, e, f, 0, 1};
    std::copy(coluna, coluna + 16, m);
}

bool TCorteVista::alcanca(pontoMapa inicio, pontoMapa fim, double largura) const {
    // The circle round the middle of the segment that holds its whole rectangle: half its length
    // and half its width as the sides of a right triangle.
    const double inicioX = static_cast<double>(inicio.x) - origemX;
    const double inicioY = static_cast<double>(inicio.y) - origemY;
    const double fimX = static_cast<double>(fim.x) - origemX;
    const double fimY = static_cast<double>(fim.y) - origemY;
    const PontoPlano centro = paraVista.aplicar((inicioX + fimX) / 2, (inicioY + fimY) / 2);
    const double metade =
        std::sqrt((fimX - inicioX) * (fimX - inicioX) + (fimY - inicioY) * (fimY - inicioY) + largura * largura) / 2;
    // A little more than the exact figure: the single-precision vertices may fall a hair away.
    const double raio = (metade * 1.001 + 0.01) * paraVista.escala() + margem;
    return centro.x + raio >= vista.esquerda && centro.x - raio <= vista.direita && centro.y + raio >= vista.baixo &&
           centro.y - raio <= vista.topo;
}

} // namespace aerolavra
