// The true sprayed area against areas worked out by hand. The scales used below are those of the
// WGS 84 ellipsoid: one minute of arc measures, along the parallel and along the meridian,
//   at the equator: 1855.3248 m east, 1842.9046 m north  (a / 60 x pi/180; a (1 - e2) ...)
//   at 30° S:       1608.1047 m east, 1847.5407 m north  (N cos(lat), M of the latitude)
// while the panel's plane counts 1852 m for either, at every latitude.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "apoio/caneta.h"
#include "area/area_real.h"

namespace aerolavra {
namespace {

constexpr double lesteEquador = 1855.3248; // metres per minute of arc
constexpr double norteEquador = 1842.9046;
constexpr double leste30S = 1608.1047;
constexpr double norte30S = 1847.5407;

using teste::Caneta;

constexpr double equador = 0;
constexpr double sul30 = -30 * 60;

struct Caso {
    const char* nome;
    TLeitura trilha;
    double largura;
    double overspray;
    double uniao;  // square metres
    double soma;   // square metres
    double painel; // hectares, the panel's figure
};

std::vector<Caso> casos() {
    std::vector<Caso> c;
    {
        Caneta p(equador, 0);
        p.fixo(true).perna(90, 0.2);
        const double a = 0.2 * lesteEquador * 20;
        c.push_back({"one pass east at the equator", std::move(p.trilha()), 20, 0, a, a, 0.2 * 1852 * 20 / 1e4});
    }
    {
        Caneta p(sul30, -47 * 60);
        p.fixo(true).perna(90, 0.2);
        const double a = 0.2 * leste30S * 20;
        c.push_back({"one pass east at 30 S", std::move(p.trilha()), 20, 0, a, a, 0.2 * 1852 * 20 / 1e4});
    }
    {
        Caneta p(sul30, -47 * 60);
        p.fixo(true).perna(0, 0.2);
        const double a = 0.2 * norte30S * 20;
        c.push_back({"one pass north at 30 S", std::move(p.trilha()), 20, 0, a, a, 0.2 * 1852 * 20 / 1e4});
    }
    {
        // The overspray widens the swaths; the panel's figure keeps the plain width.
        Caneta p(sul30, -47 * 60);
        p.fixo(true).perna(90, 0.2);
        const double a = 0.2 * leste30S * 22;
        c.push_back({"one pass with 10 % overspray", std::move(p.trilha()), 20, 10, a, a, 0.2 * 1852 * 20 / 1e4});
    }
    {
        // Two passes 0.005 minute (9.2377 m) apart with swaths twice that wide: half a swath
        // overlaps. The valve is closed from the last fix of a pass to the first of the next.
        const double w = 2 * 0.005 * norte30S;
        Caneta p(sul30, -47 * 60);
        p.fixo(true).perna(90, 0.195).perna(90, 0.005, false);
        p.saltar(0.005, 0).fixo(true).perna(270, 0.195).perna(270, 0.005, false);
        const double l = 0.2 * leste30S;
        c.push_back({"two passes overlapping by half a swath", std::move(p.trilha()), w, 0, 1.5 * l * w, 2 * l * w,
                     2 * 0.2 * 1852 * w / 1e4});
    }
    {
        // East 0.2, north 0.1, west 0.1, then south 0.2 across the first leg, all sprayed.
        // Each of the three corners doubles a square of half a swath inside the turn (and
        // leaves one outside it unsprayed); the crossing doubles a square of a whole swath.
        Caneta p(equador, 0);
        p.fixo(true).perna(90, 0.2).perna(0, 0.1).perna(270, 0.1).perna(180, 0.2);
        const double soma = 20 * (0.3 * lesteEquador + 0.3 * norteEquador);
        c.push_back({"a pass crossing itself", std::move(p.trilha()), 20, 0, soma - 3 * 10 * 10 - 20 * 20, soma,
                     0.6 * 1852 * 20 / 1e4});
    }
    {
        // A jump of 0.2 minute (371 m) with the valve open draws and counts nothing across it.
        Caneta p(equador, 0);
        p.fixo(true).perna(90, 0.1).saltar(0, 0.2).fixo(true).perna(90, 0.1);
        const double a = 0.2 * lesteEquador * 20;
        c.push_back({"a jump between two passes", std::move(p.trilha()), 20, 0, a, a, 0.2 * 1852 * 20 / 1e4});
    }
    return c;
}

TEST(AreaReal, matchesTheAreasWorkedOutByHand) {
    for (const Caso& caso : casos()) {
        SCOPED_TRACE(caso.nome);
        const ResultadoArea r = calcularAreaReal(caso.trilha, {caso.largura, caso.overspray, 1});
        EXPECT_NEAR(r.hectaresFaixas, caso.soma / 1e4, caso.soma / 1e4 * 1e-4);
        // The coverage raster may gain or lose a cell's width at the ends of a run of swaths:
        // 0.2 % on these short passes, far below what a wrong scale, width or corner gives.
        EXPECT_NEAR(r.hectaresPulverizados, caso.uniao / 1e4, caso.uniao / 1e4 * 2e-3);
        EXPECT_NEAR(r.hectaresSobreposicao, (caso.soma - caso.uniao) / 1e4, caso.uniao / 1e4 * 2e-3);
        EXPECT_NEAR(r.percentualSobreposicao, (caso.soma - caso.uniao) / caso.soma * 100, 0.2);
        // The panel's figure: its own distance (0.25 m per fix at these magnitudes in single
        // precision) times the plain width.
        EXPECT_NEAR(r.hectaresPainel, caso.painel, caso.painel * 2e-3);
    }
}

TEST(AreaReal, halfASwathOverlapIsAQuarterOfTheSwaths) {
    const std::vector<Caso> todos = casos();
    const Caso& duas = todos[4];
    const ResultadoArea r = calcularAreaReal(duas.trilha, {duas.largura, 0, 1});
    EXPECT_NEAR(r.percentualSobreposicao, 25.0, 0.1);
    EXPECT_EQ(r.quantidadeFaixas, 80u); // 40 sprayed segments a pass; the turn is not
}

TEST(AreaReal, nothingSprayedIsNoArea) {
    Caneta p(sul30, -47 * 60);
    p.fixo(false).perna(90, 0.2, false);
    const ResultadoArea r = calcularAreaReal(p.trilha(), {20, 0, 1});
    EXPECT_EQ(r.quantidadeFaixas, 0u);
    EXPECT_EQ(r.hectaresPulverizados, 0);
    EXPECT_EQ(r.percentualSobreposicao, 0);
    EXPECT_EQ(r.hectaresPainel, 0);

    const ResultadoArea vazio = calcularAreaReal(TLeitura{}, {20, 0, 1});
    EXPECT_EQ(vazio.hectaresPulverizados, 0);
}

TEST(ProjecaoLocal, measuresTheEllipsoidAndComesBack) {
    const TProjecaoLocal projecao({-30, -47});
    const PontoLocal leste = projecao.projetar({-30, -47 + 1.0 / 60});
    const PontoLocal norte = projecao.projetar({-30 + 1.0 / 60, -47});
    EXPECT_NEAR(leste.leste, leste30S, 1e-3);
    EXPECT_NEAR(leste.norte, 0, 1e-9);
    EXPECT_NEAR(norte.norte, norte30S, 5e-3); // the meridian's radius shrinks a little on the way
    EXPECT_NEAR(norte.leste, 0, 1e-9);
    for (const PontoLocal p : {PontoLocal{2500, -1800}, PontoLocal{-4000, 3000}, PontoLocal{0.3, 0.2}}) {
        const PontoLocal volta = projecao.projetar(projecao.inverter(p));
        EXPECT_NEAR(volta.leste, p.leste, 1e-6);
        EXPECT_NEAR(volta.norte, p.norte, 1e-6);
    }
}

TEST(ProjecaoLocal, readsTheFixAsThePanelDoes) {
    const TGGA fixo("$GPGGA,,2230.1234,S,04715.5678,W,1,,,,,,,,,,,,,1", false, "1");
    const auto p = posicaoGeografica(fixo);
    ASSERT_TRUE(p);
    EXPECT_NEAR(p->latitude, -(22 + 30.1234 / 60), 1e-12);
    EXPECT_NEAR(p->longitude, -(47 + 15.5678 / 60), 1e-12);
}

} // namespace
} // namespace aerolavra
