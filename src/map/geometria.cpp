/*
 * Plane geometry of the map: distance, bearing and unit direction between two points, plus the
 * decimation step, the widened swath width and the packed-to-GL colour conversion.
 */
#include "map/geometria.h"

#include <cmath>

#include "util/cor.h"

namespace aerolavra {

double calcularDistancia(pontoMapa a, pontoMapa b) {
    // The float coordinates are widened before subtracting, so the difference is not rounded to
    // float.
    const long double dx = static_cast<long double>(a.x) - b.x;
    const long double dy = static_cast<long double>(a.y) - b.y;
    return static_cast<double>(std::sqrt(dx * dx + dy * dy));
}

double desprezarResiduo(double valor) {
    const double absoluto = std::fabs(valor);
    return absoluto > 0 && absoluto < 0.5 ? 0.0 : valor;
}

double calcularRumo(pontoMapa a, pontoMapa b) {
    // Differences under half a metre are zeroed first, so dx 0.3 and dy 10 give a bearing of
    // exactly 0.
    const double dx = desprezarResiduo(static_cast<double>(b.x) - a.x);
    const double dy = desprezarResiduo(static_cast<double>(b.y) - a.y);
    if (dy == 0) {
        return dx == 0 ? 0.0 : (dx > 0 ? 90.0 : -90.0);
    }
    if (dx == 0) {
        return dy > 0 ? 0.0 : 180.0;
    }
    const double graus = std::atan(dx / dy) * 180.0 / M_PI;
    if (dy > 0) {
        return graus;
    }
    // Southward: dx 10, dy -10 gives atan -45, returned as -225.
    return graus == 0 ? 180.0 : graus - 180.0;
}

pontoMapa direcaoRumo(pontoMapa a, pontoMapa b) {
    const double dx = desprezarResiduo(static_cast<double>(b.x) - a.x);
    const double dy = desprezarResiduo(static_cast<double>(b.y) - a.y);
    const double comprimento = std::sqrt(dx * dx + dy * dy);
    if (comprimento == 0) {
        return {0, 1};
    }
    return {static_cast<float>(dx / comprimento), static_cast<float>(dy / comprimento)};
}

int passoLeituras(int taxaAtualizacao) {
    // Example: 95 gives 11 - 9 = 2, 100 gives 1, 5 gives 11.
    return 11 - taxaAtualizacao / 10; // integer division truncates towards zero
}

double larguraAumentada(double largura, double overspray) {
    return largura + largura * overspray / 100.0;
}

CorGL corEmpacotada(std::uint32_t cor, float alfa) {
    const TCorRGB c = desempacotarCor(cor);
    return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, alfa};
}

} // namespace aerolavra
