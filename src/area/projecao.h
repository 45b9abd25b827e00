#pragma once
// Positions on the ground, in WGS 84, and the job's local plane: metres east and north of the
// job's centre with the ellipsoid's own scale. The map plane of the panel (minutes of arc times
// 1852 on both axes) stretches east-west distances by 1/cos(latitude); areas and lengths meant
// for the office are measured here instead.
//
// The plane is the ellipsoid's sinusoidal projection about the centre: north is the length of the
// meridian arc from the centre's latitude, east is the longitude difference times the radius of
// the parallel at the point's own latitude. It keeps every area exactly, and over a field a few
// kilometres across it bends angles by far less than the receiver's resolution.

#include <algorithm>
#include <limits>
#include <optional>

#include "gps/sentencas.h"

namespace aerolavra {

// Degrees, negative south and west.
struct PontoGeografico {
    double latitude = 0;
    double longitude = 0;
};

// Metres east and north of the plane's centre.
struct PontoLocal {
    double leste = 0;
    double norte = 0;
};

// The smallest rectangle holding the points given to it, on any two axes.
struct TCaixa {
    double xMin = std::numeric_limits<double>::max();
    double yMin = std::numeric_limits<double>::max();
    double xMax = std::numeric_limits<double>::lowest();
    double yMax = std::numeric_limits<double>::lowest();

    void incluir(double x, double y) {
        xMin = std::min(xMin, x);
        xMax = std::max(xMax, x);
        yMin = std::min(yMin, y);
        yMax = std::max(yMax, y);
    }
    bool vazia() const { return xMin > xMax; }
};

// The fix's position read from its fields as the panel reads them, in degrees; nothing when a
// coordinate does not convert.
std::optional<PontoGeografico> posicaoGeografica(const TGGA& fixo);

class TProjecaoLocal {
public:
    static constexpr double semiEixo = 6378137.0;              // WGS 84, metres
    static constexpr double achatamento = 1.0 / 298.257223563; // WGS 84

    explicit TProjecaoLocal(PontoGeografico centro = {});

    const PontoGeografico& centro() const { return centro_; }
    PontoLocal projetar(PontoGeografico ponto) const;
    PontoGeografico inverter(PontoLocal ponto) const;

    // Length of the meridian arc from the equator to the latitude (radians), metres.
    static double arcoMeridiano(double latitude);

private:
    PontoGeografico centro_;
    double arcoCentro_ = 0;
};

} // namespace aerolavra
