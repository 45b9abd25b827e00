/*
 * Widget-free helpers shared by two screens. Each toggle flips the caller's flag, then takes its
 * caption from the matching legenda function, so both paths word it alike.
 */
#include "screens/base/legendas_mapa.h"

#include "util/texto.h"

namespace aerolavra {

std::string alternarPercurso(bool& mostrarPercurso) {
    mostrarPercurso = !mostrarPercurso;
    return legendaPercurso(mostrarPercurso);
}

std::string legendaPercurso(bool mostrarPercurso) {
    return mostrarPercurso ? "Percurso Off" : "Percurso On";
}

std::string alternarTransparencia(bool& semiTransparente) {
    semiTransparente = !semiTransparente;
    return legendaTransparencia(semiTransparente);
}

std::string legendaTransparencia(bool semiTransparente) {
    return semiTransparente ? "\u00c1rea Opaca" : "\u00c1rea Semi-Transparente";
}

std::string formatarArea(double distancia, double largura) {
    // Metres times metres gives square metres, and 10000 of them make a hectare.
    return formatarReal(distancia * largura / 10000, 2) + " ha";
}

} // namespace aerolavra
