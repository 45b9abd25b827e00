/*
 * Reads fixes as WGS 84 degrees and carries them to and from the job's local plane. The two radii
 * of curvature and the meridian-arc series use e2, the squared eccentricity derived from the
 * flattening. The constructor stores the centre's arc once, so projetar and inverter measure north
 * from it.
 */
#include "area/projecao.h"

#include <cmath>
#include <numbers>

namespace aerolavra {

namespace {

constexpr double e2 = TProjecaoLocal::achatamento * (2 - TProjecaoLocal::achatamento);
constexpr double radianos = std::numbers::pi / 180.0;

double raioPrimeiroVertical(double latitude) {
    const double s = std::sin(latitude);
    // This is the prime-vertical radius; times cos(latitude) it gives the radius of the parallel.
    return TProjecaoLocal::semiEixo / std::sqrt(1 - e2 * s * s);
}

double raioMeridiano(double latitude) {
    const double s = std::sin(latitude);
    const double w = 1 - e2 * s * s;
    // This is the meridian radius, the arc's derivative by latitude, which inverter's Newton steps
    // divide by.
    return TProjecaoLocal::semiEixo * (1 - e2) / (w * std::sqrt(w));
}

} // namespace

std::optional<PontoGeografico> posicaoGeografica(const TGGA& fixo) {
    const auto latitude = converterCoordenada(fixo.hemisferioNS(), fixo.hemisferioEW(), fixo.latitude(), true);
    const auto longitude = converterCoordenada(fixo.hemisferioNS(), fixo.hemisferioEW(), fixo.longitude(), false);
    // For example, "4807.038" north comes back as 2887.038 x 1852, which becomes 48.1173 degrees.
    if (!latitude || !longitude) {
        return std::nullopt;
    }
    // The fields are minutes of arc; converterCoordenada gives them times 1852.
    return PontoGeografico{*latitude / 1852.0 / 60.0, *longitude / 1852.0 / 60.0};
}

TProjecaoLocal::TProjecaoLocal(PontoGeografico centro)
    : centro_(centro), arcoCentro_(arcoMeridiano(centro.latitude * radianos)) {}

double TProjecaoLocal::arcoMeridiano(double latitude) {
    const double e4 = e2 * e2;
    const double e6 = e4 * e2;
    return semiEixo *
           ((1 - e2 / 4 - 3 * e4 / 64 - 5 * e6 / 256) * latitude -
            (3 * e2 / 8 + 3 * e4 / 32 + 45 * e6 / 1024) * std::sin(2 * latitude) +
            (15 * e4 / 256 + 45 * e6 / 1024) * std::sin(4 * latitude) - (35 * e6 / 3072) * std::sin(6 * latitude));
}

PontoLocal TProjecaoLocal::projetar(PontoGeografico ponto) const {
    const double latitude = ponto.latitude * radianos;
    return {(ponto.longitude - centro_.longitude) * radianos * raioPrimeiroVertical(latitude) * std::cos(latitude),
            arcoMeridiano(latitude) - arcoCentro_};
}

PontoGeografico TProjecaoLocal::inverter(PontoLocal ponto) const {
    // The latitude whose arc is the wanted one, by Newton's steps from the centre's latitude:
    // the arc's derivative is the meridian's radius. Three steps reach far below a millimetre.
    const double alvo = arcoCentro_ + ponto.norte;
    // The first guess moves the centre's latitude by norte over the centre's meridian radius. At
    // most five corrections follow, stopping below 1e-14 radians.
    double latitude = centro_.latitude * radianos + ponto.norte / raioMeridiano(centro_.latitude * radianos);
    for (int passo = 0; passo < 5; ++passo) {
        const double correcao = (alvo - arcoMeridiano(latitude)) / raioMeridiano(latitude);
        latitude += correcao;
        if (std::fabs(correcao) < 1e-14) {
            break;
        }
    }
    // East is undone with the parallel's radius at the latitude just found.
    const double raioParalelo = raioPrimeiroVertical(latitude) * std::cos(latitude);
    return {latitude / radianos, centro_.longitude + ponto.leste / raioParalelo / radianos};
}

} // namespace aerolavra
