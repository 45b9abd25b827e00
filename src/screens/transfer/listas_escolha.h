#pragma once
// The two lists of the transfer screens: what there is to choose from (the jobs of this panel, the
// track files of the pen-drive) and what was chosen. A row moves from one to the other and back;
// what the screen finally works on is the chosen list, in its order.

#include <QString>

#include <optional>
#include <vector>

namespace aerolavra {

struct TItemEscolha {
    QString chave; // the job's number, the file's path
    QString texto; // what the operator reads
    bool operator==(const TItemEscolha&) const = default;
};

class TListasEscolha {
public:
    // Every item offered, none chosen, none selected.
    void preencher(std::vector<TItemEscolha> itens);

    const std::vector<TItemEscolha>& disponiveis() const { return disponiveis_; }
    const std::vector<TItemEscolha>& escolhidos() const { return escolhidos_; }

    // The selected row of each list, -1 when none; a row out of range selects none.
    int selecionadoDisponiveis() const { return selecionadoDisponiveis_; }
    int selecionadoEscolhidos() const { return selecionadoEscolhidos_; }
    void selecionarDisponivel(int linha);
    void selecionarEscolhido(int linha);
    std::optional<TItemEscolha> disponivelSelecionado() const;

    // The selected row of one list goes into the other, in front of that list's selected row or
    // at its end when none is selected; then no row of the first list is selected. Nothing happens,
    // and the answer is false, when no row is selected or its key is empty.
    bool descer();
    bool subir();

    // The selected row of the offered list is dropped (its job was deleted).
    bool removerDisponivel();

private:
    static bool mover(std::vector<TItemEscolha>& de, int& selecionadoDe, std::vector<TItemEscolha>& para,
                      int& selecionadoPara);

    std::vector<TItemEscolha> disponiveis_;
    std::vector<TItemEscolha> escolhidos_;
    int selecionadoDisponiveis_ = -1;
    int selecionadoEscolhidos_ = -1;
};

} // namespace aerolavra
