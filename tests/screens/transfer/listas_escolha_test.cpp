// The two lists of the transfer screens: rows moved down and up, where they land, and what a
// touch with nothing selected does.

#include <QStringList>

#include <gtest/gtest.h>

#include "screens/transfer/listas_escolha.h"

namespace aerolavra {
namespace {

std::vector<TItemEscolha> itens(std::initializer_list<const char*> chaves) {
    std::vector<TItemEscolha> lista;
    for (const char* chave : chaves) {
        lista.push_back({QString::fromLatin1(chave), QStringLiteral("trabalho ") + QString::fromLatin1(chave)});
    }
    return lista;
}

QStringList chaves(const std::vector<TItemEscolha>& lista) {
    QStringList c;
    for (const TItemEscolha& item : lista) {
        c << item.chave;
    }
    return c;
}

TEST(ListasEscolha, rowsMoveToTheOtherListAtItsSelectedRowOrAtItsEnd) {
    // Each step selects a row of one list (-1: none) and moves it; what both lists then hold.
    enum Passo { descer, subir, selecionarBaixo };
    const struct {
        Passo passo;
        int linha;
        bool moveu;
        QStringList disponiveis;
        QStringList escolhidos;
    } passos[] = {
        {descer, 1, true, {"1", "3", "4"}, {"2"}},
        {descer, 2, true, {"1", "3"}, {"2", "4"}},
        {descer, -1, false, {"1", "3"}, {"2", "4"}}, // nothing selected: nothing moves
        {selecionarBaixo, 1, false, {"1", "3"}, {"2", "4"}},
        {descer, 0, true, {"3"}, {"2", "1", "4"}}, // in front of the selected row below
        {subir, -1, true, {"3", "4"}, {"2", "1"}}, // the row below is still the selected one
        {subir, 0, true, {"3", "4", "2"}, {"1"}},
        {subir, 0, true, {"3", "4", "2", "1"}, {}},  // down and back up: nothing chosen
        {subir, 0, false, {"3", "4", "2", "1"}, {}}, // an empty list moves nothing
    };
    TListasEscolha listas;
    listas.preencher(itens({"1", "2", "3", "4"}));
    for (std::size_t i = 0; i < std::size(passos); ++i) {
        const auto& p = passos[i];
        bool moveu = false;
        if (p.passo == descer) {
            listas.selecionarDisponivel(p.linha);
            moveu = listas.descer();
        } else if (p.passo == subir) {
            if (p.linha >= 0) {
                listas.selecionarEscolhido(p.linha);
            }
            moveu = listas.subir();
        } else {
            listas.selecionarEscolhido(p.linha);
        }
        EXPECT_EQ(moveu, p.moveu) << "step " << i;
        EXPECT_EQ(chaves(listas.disponiveis()), p.disponiveis) << "step " << i;
        EXPECT_EQ(chaves(listas.escolhidos()), p.escolhidos) << "step " << i;
        EXPECT_EQ(listas.selecionadoDisponiveis(), -1) << "step " << i;
    }
    // The text travels with its key.
    EXPECT_EQ(listas.disponiveis().back(), (TItemEscolha{"1", "trabalho 1"}));
}

TEST(ListasEscolha, aRowWithoutKeyOrOutOfRangeIsNoChoice) {
    TListasEscolha listas;
    listas.preencher({{QString(), QStringLiteral("vazio")}, {QStringLiteral("7"), QStringLiteral("trabalho 7")}});
    listas.selecionarDisponivel(0);
    EXPECT_FALSE(listas.disponivelSelecionado());
    EXPECT_FALSE(listas.descer());
    EXPECT_FALSE(listas.removerDisponivel());
    listas.selecionarDisponivel(2);
    EXPECT_EQ(listas.selecionadoDisponiveis(), -1);
    listas.selecionarDisponivel(1);
    ASSERT_TRUE(listas.disponivelSelecionado());
    EXPECT_EQ(listas.disponivelSelecionado()->chave, "7");
    EXPECT_TRUE(listas.removerDisponivel());
    EXPECT_EQ(chaves(listas.disponiveis()), QStringList{""});
    EXPECT_EQ(listas.selecionadoDisponiveis(), -1);

    // Filling again starts over.
    listas.preencher(itens({"1"}));
    listas.selecionarDisponivel(0);
    listas.descer();
    listas.preencher(itens({"2"}));
    EXPECT_TRUE(listas.escolhidos().empty());
    EXPECT_EQ(listas.selecionadoEscolhidos(), -1);
}

} // namespace
} // namespace aerolavra
