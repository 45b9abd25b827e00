/*
 * Holds the go-to selection and the display toggles of the job screen. Every call that moves or
 * reads the selection first clamps the index to the list it is given, because that list may be
 * shorter than the one the index was chosen on.
 */
#include "screens/job/auxilios_trabalho.h"

namespace aerolavra {

std::size_t indiceGotoValido(std::size_t indice, std::size_t quantidade) {
    if (quantidade == 0) {
        return 0;
    }
    // Example: index 7 on a list of 5 becomes 4, and on an empty list the index is 0.
    return indice < quantidade ? indice : quantidade - 1;
}

void TAuxiliosTrabalho::aoMostrar() {
    somenteTrabalhoAtual = false;
    mostrarGuia = true;
    mostrarBorda = true;
}

void TAuxiliosTrabalho::anterior(std::size_t quantidade) {
    indiceGoto = indiceGotoValido(indiceGoto, quantidade);
    // At the first point the index stays at 0.
    if (indiceGoto > 0) {
        --indiceGoto;
    }
}

void TAuxiliosTrabalho::proximo(std::size_t quantidade) {
    indiceGoto = indiceGotoValido(indiceGoto, quantidade);
    // With quantidade 0 the clamp gives 0 and 0 + 1 < 0 fails, so the index stays at 0.
    if (indiceGoto + 1 < quantidade) {
        ++indiceGoto;
    }
}

const TGGA* TAuxiliosTrabalho::alvo(const std::vector<const TGGA*>& pontos) {
    indiceGoto = indiceGotoValido(indiceGoto, pontos.size());
    return pontos.empty() ? nullptr : pontos[indiceGoto];
}

std::string TAuxiliosTrabalho::legendaPlano() const {
    return somenteTrabalhoAtual ? "\u00c1rea  On" : "\u00c1rea  Off";
}

std::string TAuxiliosTrabalho::legendaGuia() const {
    return mostrarGuia ? "Guia  Off" : "Guia  On";
}

std::string TAuxiliosTrabalho::legendaBorda() const {
    return mostrarBorda ? "Borda Off" : "Borda On";
}

std::string legendaRotacao(bool aviaoUp) {
    return aviaoUp ? "Norte Up" : "Avi\u00e3o Up";
}

} // namespace aerolavra
