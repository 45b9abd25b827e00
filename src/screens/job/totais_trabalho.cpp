/*
 * Keeps the overspray percentage at 0 or above and moves it one step per redraw tick while a
 * button is held.
 */
#include "screens/job/totais_trabalho.h"

namespace aerolavra {

void TOverSpray::definir(int percentual) {
    percentual_ = percentual > 0 ? percentual : 0;
}

void TOverSpray::diminuir() {
    if (percentual_ > 0) {
        --percentual_;
    }
}

void TOverSpray::pressionar(int passo) {
    pressionado_ = true;
    passo_ = passo;
}

void TOverSpray::passoDoTique() {
    if (!pressionado_) {
        return;
    }
    // Any passo other than 1 lowers the value, so both -1 and 0 step down.
    if (passo_ == 1) {
        aumentar();
    } else {
        diminuir();
    }
}

std::string TOverSpray::texto() const {
    return std::to_string(percentual_) + " %";
}

} // namespace aerolavra
