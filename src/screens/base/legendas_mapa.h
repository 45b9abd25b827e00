#pragma once
// What the job screen and the job viewer say alike about their map: the captions of the path and
// blending toggles, which name what the next tap does, and the area applied in hectares.

#include <string>

namespace aerolavra {

// The path toggle: flips the flag; the caption is "Percurso Off" when the path is now drawn,
// "Percurso On" when it is not.
std::string alternarPercurso(bool& mostrarPercurso);
std::string legendaPercurso(bool mostrarPercurso);

// The blending toggle: "Área Opaca" when the swaths are now semi-transparent, "Área
// Semi-Transparente" when they are opaque.
std::string alternarTransparencia(bool& semiTransparente);
std::string legendaTransparencia(bool semiTransparente);

// distancia x largura / 10000 with two decimals and the comma, then " ha": 2500 m sprayed with a
// 50 m swath is "12,50 ha".
std::string formatarArea(double distancia, double largura);

} // namespace aerolavra
