#pragma once
// Test support: a track drawn with a pen, leg by leg, at places given in minutes of arc, so that
// the areas and positions it makes can be worked out by hand. Records carry minutes with four
// decimals: every place below is on that grid.

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "apoio/trilhas.h"
#include "gps/sentencas.h"

namespace aerolavra::teste {

// A track drawn with a pen: fixes every 0.005 minute (about 9 m) along straight legs.
class Caneta {
public:
    // Signed minutes of arc, negative south and west.
    Caneta(double latitude, double longitude) : lat_(latitude), lon_(longitude) {}

    // A leg of `minutos` towards north (0), east (90), south (180) or west (270); every fix on
    // the way, the last one included, carries `pulverizando`.
    Caneta& perna(int rumo, double minutos, bool pulverizando = true) {
        const int passos = static_cast<int>(std::lround(minutos / 0.005));
        for (int i = 0; i < passos; ++i) {
            lat_ += rumo == 0 ? 0.005 : rumo == 180 ? -0.005 : 0;
            lon_ += rumo == 90 ? 0.005 : rumo == 270 ? -0.005 : 0;
            fixo(pulverizando);
        }
        return *this;
    }
    // A fix where the pen stands.
    Caneta& fixo(bool pulverizando) {
        registros_.push_back(registro(pulverizando));
        lugares_.push_back({lat_ / 60, lon_ / 60});
        adicionarLeitura(trilha_, std::make_unique<TGGA>(registros_.back(), !pulverizando, "1"));
        return *this;
    }
    // Lifts the pen: the next fix is `minutos` away, flown with the valve as given.
    Caneta& saltar(double norte, double leste) {
        lat_ += norte;
        lon_ += leste;
        return *this;
    }
    TLeitura& trilha() { return trilha_; }
    // The plain records of the fixes, as a track file stores them.
    const std::vector<std::string>& registros() const { return registros_; }
    // Each fix's place, worked out from the pen's moves: degrees of latitude and longitude.
    const std::vector<std::pair<double, double>>& lugares() const { return lugares_; }

private:
    std::string registro(bool pulverizando) const {
        return "$GPGGA,," + minutosEmTexto(std::fabs(lat_), 2) + (lat_ < 0 ? ",S," : ",N,") +
               minutosEmTexto(std::fabs(lon_), 3) + (lon_ < 0 ? ",W," : ",E,") + "1,,,,,,,,,,,,," +
               (pulverizando ? "1" : "0");
    }

    double lat_;
    double lon_;
    TLeitura trilha_;
    std::vector<std::string> registros_;
    std::vector<std::pair<double, double>> lugares_;
};

} // namespace aerolavra::teste
