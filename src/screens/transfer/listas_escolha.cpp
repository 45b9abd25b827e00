/*
 * Holds the offered and chosen lists and each list's selected row. Every move between the lists
 * goes through mover.
 */
#include "screens/transfer/listas_escolha.h"

namespace aerolavra {

namespace {

// An out-of-range row becomes -1. For example, row 3 in a list of 3 items gives -1.
int linhaValida(int linha, std::size_t linhas) {
    return linha >= 0 && static_cast<std::size_t>(linha) < linhas ? linha : -1;
}

} // namespace

void TListasEscolha::preencher(std::vector<TItemEscolha> itens) {
    disponiveis_ = std::move(itens);
    escolhidos_.clear();
    selecionadoDisponiveis_ = selecionadoEscolhidos_ = -1;
}

void TListasEscolha::selecionarDisponivel(int linha) {
    selecionadoDisponiveis_ = linhaValida(linha, disponiveis_.size());
}

void TListasEscolha::selecionarEscolhido(int linha) {
    selecionadoEscolhidos_ = linhaValida(linha, escolhidos_.size());
}

std::optional<TItemEscolha> TListasEscolha::disponivelSelecionado() const {
    // A row with an empty key counts as nothing selected, so it cannot be viewed or deleted.
    if (selecionadoDisponiveis_ < 0 || disponiveis_[selecionadoDisponiveis_].chave.isEmpty()) {
        return std::nullopt;
    }
    return disponiveis_[selecionadoDisponiveis_];
}

bool TListasEscolha::descer() {
    return mover(disponiveis_, selecionadoDisponiveis_, escolhidos_, selecionadoEscolhidos_);
}

bool TListasEscolha::subir() {
    return mover(escolhidos_, selecionadoEscolhidos_, disponiveis_, selecionadoDisponiveis_);
}

bool TListasEscolha::removerDisponivel() {
    if (!disponivelSelecionado()) {
        return false;
    }
    disponiveis_.erase(disponiveis_.begin() + selecionadoDisponiveis_);
    // The index now points past the erased item or at a different one, so the selection is
    // cleared.
    selecionadoDisponiveis_ = -1;
    return true;
}

bool TListasEscolha::mover(std::vector<TItemEscolha>& de, int& selecionadoDe, std::vector<TItemEscolha>& para,
                           int& selecionadoPara) {
    // Both selections are only ever set through linhaValida, reset to -1, or shifted by mover, so
    // a value of 0 or more is in range here.
    if (selecionadoDe < 0 || de[selecionadoDe].chave.isEmpty()) {
        return false;
    }
    // The item is moved out before it is erased from the source list.
    TItemEscolha item = std::move(de[selecionadoDe]);
    de.erase(de.begin() + selecionadoDe);
    selecionadoDe = -1;
    if (selecionadoPara < 0) {
        para.push_back(std::move(item));
    } else {
        // For example, in [a,b,c] with b selected (row 1), inserting x gives [a,x,b,c]. The
        // selection moves to row 2, which is still b.
        para.insert(para.begin() + selecionadoPara, std::move(item));
        ++selecionadoPara; // still the row that was selected
    }
    return true;
}

} // namespace aerolavra
