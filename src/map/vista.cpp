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

bool segmentoAlcancaVista(const SegmentoFaixa& s, double origemX, double origemY, const TMatrizPlano& paraVista,
                          const RetanguloVista& vista, double margem) {
    // The circle round the middle of the segment that holds its whole rectangle: half its length
    // and half its width as the sides of a right triangle. Rectangles run `distancia` along the
    // travel from their first fix; lines run to the next fix.
    const bool linha = s.estilo == EstiloSegmento::percurso;
    const double inicioX = static_cast<double>(s.inicio.x) - origemX;
    const double inicioY = static_cast<double>(s.inicio.y) - origemY;
    double meioX, meioY, metade;
    if (linha) {
        const double fimX = static_cast<double>(s.fim.x) - origemX;
        const double fimY = static_cast<double>(s.fim.y) - origemY;
        meioX = (inicioX + fimX) / 2;
        meioY = (inicioY + fimY) / 2;
        metade = std::hypot(fimX - inicioX, fimY - inicioY) / 2;
    } else {
        meioX = inicioX + s.direcao.x * s.distancia / 2;
        meioY = inicioY + s.direcao.y * s.distancia / 2;
        metade = std::hypot(s.distancia / 2, s.largura / 2);
    }
    const PontoPlano centro = paraVista.aplicar(meioX, meioY);
    // A little more than the exact figure: the single-precision vertices may fall a hair away.
    const double raio = (metade * 1.001 + 0.01) * paraVista.escala() + margem;
    return centro.x + raio >= vista.esquerda && centro.x - raio <= vista.direita && centro.y + raio >= vista.baixo &&
           centro.y - raio <= vista.topo;
}

void manterSegmentosVisiveis(TListaSegmentos& segmentos, double origemX, double origemY, const TMatrizPlano& paraVista,
                             const RetanguloVista& vista, double margem) {
    std::erase_if(segmentos, [&](const SegmentoFaixa& s) {
        return !segmentoAlcancaVista(s, origemX, origemY, paraVista, vista, margem);
    });
}

} // namespace aerolavra
