#pragma once
// The job screen's totals: the overspray the pilot raises or lowers while flying (held buttons
// repeat one step of 1 % per redraw tick) and the area applied, in hectares with the comma. The
// overspray widens only the drawn swaths; the area is the sprayed distance times the plain width.

#include <string>

#include "screens/base/legendas_mapa.h" // formatarArea

namespace aerolavra {

class TOverSpray {
public:
    // The job's value as the opener gives it; a negative one reads as 0.
    void definir(int percentual);
    void aumentar() { ++percentual_; }
    void diminuir();

    // The "+" (passo 1) or "-" (passo -1) panel pressed and released. A press changes nothing at
    // once: the first step comes with the next redraw tick.
    void pressionar(int passo);
    void soltar() { pressionado_ = false; }
    // What a redraw tick does before its frame: one step while a button is held.
    void passoDoTique();

    int percentual() const { return percentual_; }
    // "20 %"
    std::string texto() const;

private:
    int percentual_ = 0;
    bool pressionado_ = false;
    int passo_ = 1;
};

} // namespace aerolavra
