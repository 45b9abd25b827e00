// The display aids: the go-to point chosen, and the toggles whose captions name the next tap.

#include <gtest/gtest.h>

#include "apoio/trilhas.h"
#include "screens/job/auxilios_trabalho.h"

namespace aerolavra {
namespace {

// Six fixes 100 m apart keep the index within 0 to 5. "Anterior" at 0 stays at 0, and eight
// "Próximo" taps stop at 5.
TEST(AuxiliosTrabalho, goToIndexStaysWithinTheList) {
    TLeitura trilha;
    for (int i = 0; i < 6; ++i) {
        adicionarLeitura(trilha, teste::fixoEm(i * 100.0, 0, i % 2 == 0));
    }
    std::vector<const TGGA*> pontos;
    for (const auto& m : trilha) {
        pontos.push_back(static_cast<const TGGA*>(m.get()));
    }

    TAuxiliosTrabalho a;
    a.anterior(pontos.size());
    EXPECT_EQ(a.indiceGoto, 0u) << "\"Anterior\" at the first point";
    for (int i = 0; i < 8; ++i) {
        a.proximo(pontos.size());
    }
    EXPECT_EQ(a.indiceGoto, 5u) << "\"Próximo\" at the last point";
    EXPECT_EQ(a.alvo(pontos), pontos[5]);

    // A later go-to job brings a shorter list: the index is brought back when the list is read.
    const std::vector<const TGGA*> curta(pontos.begin(), pontos.begin() + 2);
    // alvo clamps the stale index 5 to 1, the last of two points, and stores it.
    EXPECT_EQ(a.alvo(curta), curta[1]);
    EXPECT_EQ(a.indiceGoto, 1u);
    // From an out-of-range 7, "Anterior" lands one before the last point (0), and "Próximo" stops
    // at the last (1).
    a.indiceGoto = 7;
    a.anterior(curta.size());
    EXPECT_EQ(a.indiceGoto, 0u) << "one back from the last point of the shorter list";
    a.indiceGoto = 7;
    a.proximo(curta.size());
    EXPECT_EQ(a.indiceGoto, 1u);

    // An empty list gives no target and resets the index to 0. Stepping with size 0 leaves it
    // there.
    EXPECT_EQ(a.alvo({}), nullptr);
    EXPECT_EQ(a.indiceGoto, 0u);
    a.proximo(0);
    a.anterior(0);
    EXPECT_EQ(a.indiceGoto, 0u);
}

TEST(AuxiliosTrabalho, captionsNameWhatTheNextTapDoes) {
    TAuxiliosTrabalho a;
    a.somenteTrabalhoAtual = true;
    a.mostrarGuia = false;
    a.mostrarBorda = false;
    // aoMostrar sets the whole area, the guide and the outline on, whatever they were before.
    a.aoMostrar();
    EXPECT_FALSE(a.somenteTrabalhoAtual);
    EXPECT_TRUE(a.mostrarGuia);
    EXPECT_TRUE(a.mostrarBorda);
    // Each caption names the state the next tap brings, so "Off" while the option is on.
    EXPECT_EQ(a.legendaPlano(), "\u00c1rea  Off");
    EXPECT_EQ(a.legendaGuia(), "Guia  Off");
    EXPECT_EQ(a.legendaBorda(), "Borda Off");
    a.alternarPlano();
    a.alternarGuia();
    a.alternarBorda();
    EXPECT_EQ(a.legendaPlano(), "\u00c1rea  On");
    EXPECT_EQ(a.legendaGuia(), "Guia  On");
    EXPECT_EQ(a.legendaBorda(), "Borda On");

    bool percurso = true;
    EXPECT_EQ(legendaPercurso(percurso), "Percurso Off");
    // The call flips the flag and returns the caption for its new state.
    EXPECT_EQ(alternarPercurso(percurso), "Percurso On");
    EXPECT_FALSE(percurso);
    EXPECT_EQ(alternarPercurso(percurso), "Percurso Off");

    bool semiTransparente = false;
    EXPECT_EQ(legendaTransparencia(semiTransparente), "\u00c1rea Semi-Transparente");
    EXPECT_EQ(alternarTransparencia(semiTransparente), "\u00c1rea Opaca");
    EXPECT_TRUE(semiTransparente);

    // The caption names the other rotation mode.
    EXPECT_EQ(legendaRotacao(true), "Norte Up");
    EXPECT_EQ(legendaRotacao(false), "Avi\u00e3o Up");
}

} // namespace
} // namespace aerolavra
