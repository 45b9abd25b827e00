#pragma once
// Distances and bearings of the map plane, and the small numeric rules of the swath drawing.
// Everything is computed in the plane of pontoMapa (minutes of arc times 1852 on both axes), with
// no correction for the latitude.

#include <cstdint>

#include "gps/sentencas.h"

namespace aerolavra {

// Planar distance in metres, in extended precision.
double calcularDistancia(pontoMapa a, pontoMapa b);

// 0 for a difference under half a metre (but not 0 itself), otherwise the value unchanged: the
// positions are only resolved to about half a metre, so such a difference is noise.
double desprezarResiduo(double valor);

// Bearing of b seen from a, degrees clockwise from map north, in (-270, 90] but for due south,
// which is 180. It is only used as a rotation angle, so it is never reduced to 0..360: south-east
// is -225, south-west -135.
double calcularRumo(pontoMapa a, pontoMapa b);

// The direction of that bearing as the unit vector (east, north) = (sin, cos) of the bearing,
// from the same differences, without the trigonometry: (0, 1) when the points coincide.
pontoMapa direcaoRumo(pontoMapa a, pontoMapa b);

// Decimation step of the drawn track: 11 - trunc(taxaAtualizacao / 10). 0 and 1 both keep every fix.
int passoLeituras(int taxaAtualizacao);

// The swath width enlarged by the overspray percentage.
double larguraAumentada(double largura, double overspray);

struct CorGL {
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 1;
};

// A packed 24-bit colour, the lowest byte red, then green, then blue; each byte divided by 255.
CorGL corEmpacotada(std::uint32_t cor, float alfa);

inline constexpr std::uint32_t corAmarela = 65535; // red 255, green 255, blue 0
inline constexpr float alfaFaixa = 0.4f;

} // namespace aerolavra
