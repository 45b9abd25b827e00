#pragma once
// The display aids of the job screen: the go-to point selected among the starts and ends of an
// earlier job's sprayed stretches, and the toggles that shape what the swath loop draws. Plain
// C++; the captions are UTF-8. Every toggle's caption names what the next tap does.

#include <cstddef>
#include <string>
#include <vector>

#include "gps/sentencas.h"
#include "screens/base/legendas_mapa.h" // the path and blending toggles

namespace aerolavra {

// The index brought within 0 ... quantidade - 1 (0 for an empty list). A list set by a later go-to
// job may be shorter than the one the index was chosen on.
std::size_t indiceGotoValido(std::size_t indice, std::size_t quantidade);

struct TAuxiliosTrabalho {
    std::size_t indiceGoto = 0; // kept from one showing of the screen to the next
    bool somenteTrabalhoAtual = false;
    bool mostrarGuia = true;
    bool mostrarBorda = true;
    bool mostrarPercurso = true; // kept between showings

    // What the screen's show resets: area filter off, guidance and border on.
    void aoMostrar();

    // "Anterior" and "Próximo": one point back or on, never past the ends of the list.
    void anterior(std::size_t quantidade);
    void proximo(std::size_t quantidade);
    // The selected point, the index first brought into range; none for an empty list.
    const TGGA* alvo(const std::vector<const TGGA*>& pontos);

    void alternarPlano() { somenteTrabalhoAtual = !somenteTrabalhoAtual; }
    void alternarGuia() { mostrarGuia = !mostrarGuia; }
    void alternarBorda() { mostrarBorda = !mostrarBorda; }

    std::string legendaPlano() const; // "Área  On" while the filter is on
    std::string legendaGuia() const;  // "Guia  Off" while the line is shown
    std::string legendaBorda() const; // "Borda Off" while borders are drawn
};

// The rotation toggle: "Norte Up" while heading-up is on, "Avião Up" while it is off.
std::string legendaRotacao(bool aviaoUp);

} // namespace aerolavra
