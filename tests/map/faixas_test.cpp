#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "apoio/trilhas.h"
#include "map/faixas.h"
#include "map/geometria.h"

using namespace aerolavra;

namespace {

struct Fixo {
    double leste;
    double norte;
    bool pulverizando;
    const char* trabalho = "1";
};

TLeitura trilha(const std::vector<Fixo>& fixos) {
    TLeitura leituras;
    for (const Fixo& f : fixos) {
        adicionarLeitura(leituras, teste::fixoEm(f.leste, f.norte, f.pulverizando, f.trabalho));
    }
    return leituras;
}

TListaMantida todas(const TLeitura& leituras) {
    TListaMantida mantidas;
    montarListaMantida(leituras, 0, std::nullopt, mantidas);
    return mantidas;
}

using Decisao = std::pair<std::size_t, EstiloSegmento>;

std::vector<Decisao> decisoes(const TListaSegmentos& segmentos) {
    std::vector<Decisao> d;
    for (const SegmentoFaixa& s : segmentos) {
        d.emplace_back(s.indice, s.estilo);
    }
    return d;
}

double distancia(const TLeitura& leituras, std::size_t k) {
    return calcularDistancia(static_cast<const TGGA&>(*leituras[k]).ponto(),
                             static_cast<const TGGA&>(*leituras[k + 1]).ponto());
}

// A fix exactly `norte` metres north of the equator on a fixed meridian: the minutes carry ten
// decimals, so the single-precision plane holds the very value and distances come out exact.
std::unique_ptr<TGGA> fixoNoPlano(double norte, bool pulverizando) {
    const double minutos = norte / 1852;
    char texto[128];
    std::snprintf(texto, sizeof texto, "$GPGGA,,%02d%013.10f,N,04715.0000,W,1,,,,,,,,,,,,,%c",
                  static_cast<int>(minutos / 60), std::fmod(minutos, 60), pulverizando ? '1' : '0');
    return std::make_unique<TGGA>(texto, !pulverizando, "1");
}

constexpr auto percurso = EstiloSegmento::percurso;
constexpr auto verdeBorda = EstiloSegmento::verdeBorda;

} // namespace

TEST(ListaMantida, stepCountsEveryMessageAndKeepsOnlyFixes) {
    TLeitura leituras;
    for (int i = 0; i < 8; ++i) {
        if (i == 1 || i == 4) {
            adicionarLeitura(leituras, criarMensagem("$GPVTG,054.7,T,,M,005.5,N,010.2,K,1", true, "1", 0));
        } else {
            adicionarLeitura(leituras, teste::fixoEm(i * 10.0, 0, true, i < 6 ? "1" : "2"));
        }
    }
    const auto posicoes = [&](int passo, std::optional<std::string_view> trabalho) {
        TListaMantida mantidas{nullptr}; // emptied first
        montarListaMantida(leituras, passo, trabalho, mantidas);
        std::vector<std::size_t> p;
        for (const TGGA* fixo : mantidas) {
            for (std::size_t i = 0; i < leituras.size(); ++i) {
                if (leituras[i].get() == fixo) {
                    p.push_back(i);
                }
            }
        }
        return p;
    };
    EXPECT_EQ(posicoes(0, std::nullopt), (std::vector<std::size_t>{0, 2, 3, 5, 6, 7}));
    EXPECT_EQ(posicoes(1, std::nullopt), (std::vector<std::size_t>{0, 2, 3, 5, 6, 7}));
    EXPECT_EQ(posicoes(2, std::nullopt), (std::vector<std::size_t>{0, 2, 6})); // position 4 is not a fix
    EXPECT_EQ(posicoes(3, std::nullopt), (std::vector<std::size_t>{0, 3, 6}));
    EXPECT_EQ(posicoes(0, "2"), (std::vector<std::size_t>{6, 7}));
    EXPECT_EQ(posicoes(2, "1"), (std::vector<std::size_t>{0, 2}));
}

TEST(SegmentosTrabalho, skipsStillAndJumpingPairsDrawsPathAndSwathsAndCountsSprayedDistance) {
    const TLeitura leituras = trilha({
        {0, 0, true},    // 0: to 1 is d = 0
        {0, 0, true},    // 1: sprayed 50 m
        {0, 50, false},  // 2: path 50 m
        {0, 100, false}, // 3: jump of 250 m
        {0, 350, true},  // 4: sprayed 190 m
        {0, 540, true},  // 5: jump of 1 km
        {1000, 540, true},
    });
    const TListaMantida mantidas = todas(leituras);
    TListaSegmentos segmentos;

    const double pulverizada = decidirSegmentosTrabalho(mantidas, 22, true, segmentos);
    EXPECT_EQ(decisoes(segmentos), (std::vector<Decisao>{{1, verdeBorda}, {2, percurso}, {4, verdeBorda}}));
    EXPECT_DOUBLE_EQ(pulverizada, distancia(leituras, 1) + distancia(leituras, 4));
    EXPECT_NEAR(pulverizada, 240, 1);
    const SegmentoFaixa& faixa = segmentos[0];
    EXPECT_EQ(faixa.largura, 22);
    EXPECT_EQ(faixa.rumo, 0);
    EXPECT_DOUBLE_EQ(faixa.distancia, distancia(leituras, 1));
    EXPECT_EQ(faixa.inicio.y, mantidas[1]->ponto().y);
    EXPECT_EQ(faixa.fim.y, mantidas[2]->ponto().y);

    EXPECT_DOUBLE_EQ(decidirSegmentosTrabalho(mantidas, 22, false, segmentos), pulverizada);
    EXPECT_EQ(decisoes(segmentos), (std::vector<Decisao>{{1, verdeBorda}, {4, verdeBorda}}));
}

TEST(SegmentosTrabalho, fewerThanTwoFixesOrNoSprayDrawNothing) {
    TListaSegmentos segmentos{SegmentoFaixa{}};
    EXPECT_EQ(decidirSegmentosTrabalho({}, 20, true, segmentos), 0);
    EXPECT_TRUE(segmentos.empty());

    const TLeitura um = trilha({{0, 0, true}});
    EXPECT_EQ(decidirSegmentosTrabalho(todas(um), 20, true, segmentos), 0);
    EXPECT_TRUE(segmentos.empty());

    const TLeitura fechados = trilha({{0, 0, false}, {0, 30, false}, {30, 30, false}});
    EXPECT_EQ(decidirSegmentosTrabalho(todas(fechados), 20, false, segmentos), 0);
    EXPECT_TRUE(segmentos.empty());
}

TEST(SegmentosAoVivo, skipsTwoMetresOrLessButTurnsTheHeadingAtEveryPair) {
    const TLeitura leituras = trilha({{0, 0, true}, {0, 1.5, true}, {0, 4.5, true}, {300, 4.5, true}});
    TListaSegmentos segmentos;
    ParametrosAoVivo p;
    p.largura = 20;
    p.trabalhoAtual = "1";
    const ResultadoAoVivo r = decidirSegmentosAoVivo(todas(leituras), p, segmentos);
    EXPECT_EQ(decisoes(segmentos), (std::vector<Decisao>{{1, verdeBorda}}));
    EXPECT_DOUBLE_EQ(r.distanciaPulverizada, distancia(leituras, 1));
    ASSERT_TRUE(r.rumo.has_value());
    EXPECT_EQ(*r.rumo, 90); // the last pair, a skipped jump east

    TListaSegmentos todosDaVista;
    decidirSegmentosTrabalho(todas(leituras), 20, true, todosDaVista);
    EXPECT_EQ(todosDaVista.size(), 2u); // the whole-track view draws the 1.5 m segment

    EXPECT_FALSE(decidirSegmentosAoVivo(todas(trilha({{0, 0, true}})), p, segmentos).rumo.has_value());
}

TEST(SegmentosAoVivo, delayTakesTheSprayStateOfALaterOrEarlierKeptFixExceptAtTheEnds) {
    // States of kept fixes 0..7: off off on off on on off on; n = 8, so k + atraso must be in 1..5.
    const bool estados[] = {false, false, true, false, true, true, false, true};
    std::vector<Fixo> fixos;
    for (int i = 0; i < 8; ++i) {
        fixos.push_back({0, i * 10.0, estados[i]});
    }
    const TLeitura leituras = trilha(fixos);
    TListaSegmentos segmentos;
    ParametrosAoVivo p;
    p.largura = 20;
    p.percurso = true;
    p.trabalhoAtual = "1";

    const std::pair<int, std::vector<Decisao>> casos[] = {
        {0,
         {{0, percurso},
          {1, percurso},
          {2, verdeBorda},
          {3, percurso},
          {4, verdeBorda},
          {5, verdeBorda},
          {6, percurso}}},
        // k = 0..3 take fix k + 2; k = 4, 5, 6 would reach n - 2 or beyond and keep their own.
        {2,
         {{0, verdeBorda},
          {1, percurso},
          {2, verdeBorda},
          {3, verdeBorda},
          {4, verdeBorda},
          {5, verdeBorda},
          {6, percurso}}},
        // k = 0 and 1 would reach 0 or below and keep their own; k = 2..6 take fix k - 1.
        {-1,
         {{0, percurso},
          {1, percurso},
          {2, percurso},
          {3, verdeBorda},
          {4, percurso},
          {5, verdeBorda},
          {6, verdeBorda}}},
    };
    for (const auto& [atraso, esperado] : casos) {
        p.atraso = atraso;
        const ResultadoAoVivo r = decidirSegmentosAoVivo(todas(leituras), p, segmentos);
        EXPECT_EQ(decisoes(segmentos), esperado) << "atraso " << atraso;
        double pulverizada = 0;
        for (const SegmentoFaixa& s : segmentos) {
            pulverizada += s.estilo == verdeBorda ? s.distancia : 0;
        }
        EXPECT_DOUBLE_EQ(r.distanciaPulverizada, pulverizada) << "atraso " << atraso;
    }
}

TEST(SegmentosAoVivo, otherJobsSwathsAreYellowAndOnlyTheCurrentJobCountsOrShowsItsPath) {
    const TLeitura leituras = trilha({
        {0, 0, true, "7"},   // 0: current job, sprayed
        {0, 20, true, "3"},  // 1: other job, sprayed
        {0, 40, false, "3"}, // 2: other job, not sprayed: no path
        {0, 60, false, "7"}, // 3: current job, not sprayed: path
        {0, 80, true, "7"},
    });
    TListaSegmentos segmentos;
    ParametrosAoVivo p;
    p.largura = 20;
    p.overspray = 10;
    p.percurso = true;
    p.trabalhoAtual = "7";

    p.borda = true;
    ResultadoAoVivo r = decidirSegmentosAoVivo(todas(leituras), p, segmentos);
    EXPECT_EQ(decisoes(segmentos),
              (std::vector<Decisao>{{0, verdeBorda}, {1, EstiloSegmento::amareloBorda}, {3, percurso}}));
    EXPECT_DOUBLE_EQ(segmentos[0].largura, 22);
    EXPECT_DOUBLE_EQ(segmentos[1].largura, 20);
    EXPECT_DOUBLE_EQ(r.distanciaPulverizada, distancia(leituras, 0));

    p.borda = false;
    r = decidirSegmentosAoVivo(todas(leituras), p, segmentos);
    EXPECT_EQ(decisoes(segmentos),
              (std::vector<Decisao>{{0, EstiloSegmento::verde}, {1, EstiloSegmento::cor}, {3, percurso}}));
    EXPECT_DOUBLE_EQ(segmentos[1].largura, 22);
    EXPECT_EQ(segmentos[1].cor, corAmarela);
    EXPECT_DOUBLE_EQ(r.distanciaPulverizada, distancia(leituras, 0));

    // The job of fix k decides, also when the delay takes the spray state from another job's fix.
    p.borda = true;
    p.atraso = 1;
    r = decidirSegmentosAoVivo(todas(leituras), p, segmentos);
    EXPECT_EQ(decisoes(segmentos), (std::vector<Decisao>{{0, verdeBorda}, {3, percurso}}));

    // With the area toggle on the current job only, the kept list drops the other job's fixes.
    TListaMantida soAtual;
    montarListaMantida(leituras, 1, "7", soAtual);
    p.atraso = 0;
    r = decidirSegmentosAoVivo(soAtual, p, segmentos);
    EXPECT_EQ(decisoes(segmentos), (std::vector<Decisao>{{0, verdeBorda}, {1, percurso}}));
    EXPECT_NEAR(r.distanciaPulverizada, 60, 0.5);
}

// The bounds themselves: a pair exactly 200 m apart is a jump in both loops, and one exactly 2 m
// apart is too short for the live loop; a hair inside each is drawn.
TEST(Segmentos, theDistanceBoundsThemselvesAreSkipped) {
    TLeitura leituras;
    for (const double norte : {5000000.0, 5000200.0, 5000399.5, 5000401.5, 5000403.0}) {
        adicionarLeitura(leituras, fixoNoPlano(norte, true));
    }
    const TListaMantida mantidas = todas(leituras);
    ASSERT_EQ(distancia(leituras, 0), 200.0);
    ASSERT_EQ(distancia(leituras, 1), 199.5);
    ASSERT_EQ(distancia(leituras, 2), 2.0);
    ASSERT_EQ(distancia(leituras, 3), 1.5);
    TListaSegmentos segmentos;
    decidirSegmentosTrabalho(mantidas, 20, true, segmentos);
    EXPECT_EQ(decisoes(segmentos), (std::vector<Decisao>{{1, verdeBorda}, {2, verdeBorda}, {3, verdeBorda}}));

    ParametrosAoVivo p;
    p.largura = 20;
    p.trabalhoAtual = "1";
    decidirSegmentosAoVivo(mantidas, p, segmentos);
    EXPECT_EQ(decisoes(segmentos), (std::vector<Decisao>{{1, verdeBorda}}));
}

// A delay that lands exactly on the first kept fix does not take its state: the segment keeps its
// own. Fix 0 differs from fix 1 here, so taking it would show.
TEST(SegmentosAoVivo, aNegativeDelayLandingOnTheFirstFixKeepsTheSegmentsOwnState) {
    const TLeitura leituras = trilha({{0, 0, true}, {0, 10, false}, {0, 20, false}, {0, 30, false}});
    TListaSegmentos segmentos;
    ParametrosAoVivo p;
    p.largura = 20;
    p.percurso = true;
    p.trabalhoAtual = "1";
    p.atraso = -1;
    decidirSegmentosAoVivo(todas(leituras), p, segmentos);
    // k = 0 reaches -1 and k = 1 reaches 0: both keep their own; k = 2 takes fix 1.
    EXPECT_EQ(decisoes(segmentos), (std::vector<Decisao>{{0, verdeBorda}, {1, percurso}, {2, percurso}}));
}
