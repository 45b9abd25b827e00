// A frame of the job screen's map, planned without a display: where the aircraft and the map
// land in the view, the heading, the north indicator, the guidance line, the sprayed distance and
// which segments are sent to GL.

#include <gtest/gtest.h>

#include "apoio/trilhas.h"
#include "screens/job/quadro_trabalho.h"
#include "screens/job/totais_trabalho.h"

namespace aerolavra {
namespace {

class QuadroTrabalho : public ::testing::Test {
protected:
    // A fix of the job being flown; sprayed ones widen the extent as the reading loop does.
    void voar(double leste, double norte, bool pulverizando, const char* trabalho = "7") {
        auto fixo = teste::fixoEm(leste, norte, pulverizando, trabalho);
        if (pulverizando && std::string(trabalho) == "7") {
            extensao.incluir(fixo->ponto());
        }
        ultima = fixo->ponto();
        adicionarLeitura(leituras, std::move(fixo));
    }

    TEntradaQuadro entrada() {
        TEntradaQuadro e;
        e.leituras = &leituras;
        e.extensao = extensao;
        if (!leituras.empty()) {
            e.posicaoAviao = ultima;
        }
        e.largura = 20;
        e.grade = 100;
        e.trabalhoAtual = "7";
        return e;
    }

    // Where a map point lands in the view with the latest plan.
    PontoPlano naVista(pontoMapa p) const {
        return plano.mapa.aplicar(static_cast<double>(p.x) - plano.origem.x, static_cast<double>(p.y) - plano.origem.y);
    }
    PontoPlano aviaoNaVista() const { return plano.mapa.aplicar(plano.aviao.x, plano.aviao.y); }

    TLeitura leituras;
    TExtensao extensao;
    pontoMapa ultima;
    TVisaoTrabalho visao;
    TPlanoQuadro plano;
};

TEST_F(QuadroTrabalho, newJobShowsTheAircraftInTheCentreNorthUp) {
    prepararMapaTrabalho(entrada(), visao, plano);
    EXPECT_EQ(aviaoNaVista().x, 0);
    EXPECT_EQ(aviaoNaVista().y, 0);
    EXPECT_EQ(visao.rumoAtual, 0);
    EXPECT_TRUE(plano.norte);
    EXPECT_EQ(plano.anguloNorte, 0);
    EXPECT_TRUE(plano.segmentos.empty());
    EXPECT_EQ(plano.distanciaAplicada, 0);
    EXPECT_EQ(plano.espacamentoGrade, 100);
    EXPECT_EQ(plano.janela.direita, 250);

    // One fix gives a place but no heading.
    voar(0, 0, true);
    prepararMapaTrabalho(entrada(), visao, plano);
    EXPECT_EQ(visao.rumoAtual, 0);
    EXPECT_NEAR(aviaoNaVista().x, 0, 1e-9);
    EXPECT_NEAR(aviaoNaVista().y, 0, 1e-9);
}

TEST_F(QuadroTrabalho, headingUpTurnsTheMapAndTheNorthIndicatorAboutTheAircraft) {
    for (int i = 0; i <= 20; ++i) {
        voar(i * 12.0, 0, true); // east
    }
    prepararMapaTrabalho(entrada(), visao, plano);
    EXPECT_NEAR(visao.rumoAtual, 90, 1.5);
    EXPECT_NEAR(plano.anguloNorte, visao.rumoAtual, 1e-12);
    EXPECT_NEAR(plano.rumoAviao, visao.rumoAtual, 1e-12);
    EXPECT_NEAR(aviaoNaVista().x, 0, 1e-9);
    EXPECT_NEAR(aviaoNaVista().y, 0, 1e-9);
    // Heading east turned up: a point 100 m east of the aircraft lies 100 pixels above it.
    const PontoPlano leste = naVista({ultima.x + 100, ultima.y});
    EXPECT_NEAR(leste.x, 0, 3);
    EXPECT_NEAR(leste.y, 100, 0.5);

    visao.aviaoUp = false;
    prepararMapaTrabalho(entrada(), visao, plano);
    EXPECT_EQ(plano.anguloNorte, 0);
    EXPECT_NEAR(naVista({ultima.x + 100, ultima.y}).x, 100, 1e-3);

    visao.ocultarNorte = true;
    prepararMapaTrabalho(entrada(), visao, plano);
    EXPECT_FALSE(plano.norte);
}

TEST_F(QuadroTrabalho, panKeepsTheMapStillWhileTheAircraftMovesAcross) {
    for (int i = 0; i <= 10; ++i) {
        voar(0, i * 12.0, true); // north
    }
    prepararMapaTrabalho(entrada(), visao, plano);
    const pontoMapa antes = ultima;
    visao.setaEsquerda();
    prepararMapaTrabalho(entrada(), visao, plano);
    const PontoPlano marco = naVista(antes);
    EXPECT_NEAR(marco.x, 50, 1e-6);
    for (int i = 11; i <= 15; ++i) {
        voar(0, i * 12.0, true);
    }
    prepararMapaTrabalho(entrada(), visao, plano);
    EXPECT_NEAR(naVista(antes).x, marco.x, 1e-6) << "the map did not move";
    EXPECT_NEAR(naVista(antes).y, marco.y, 1e-6);
    EXPECT_NEAR(aviaoNaVista().y - marco.y, 60, 0.5) << "the aircraft moved 60 m on";

    visao.voltarNormal();
    prepararMapaTrabalho(entrada(), visao, plano);
    EXPECT_NEAR(aviaoNaVista().x, 0, 1e-9);
    EXPECT_NEAR(aviaoNaVista().y, 0, 1e-9);
}

TEST_F(QuadroTrabalho, sprayedDistanceGivesTheAreaOfThePlainWidth) {
    for (int i = 0; i <= 250; ++i) {
        voar(0, i * 10.0, true);
    }
    TEntradaQuadro e = entrada();
    e.largura = 50;
    e.overspray = 30; // widens the drawing only
    prepararMapaTrabalho(e, visao, plano);
    EXPECT_NEAR(plano.distanciaAplicada, 2500, 0.5);
    EXPECT_EQ(formatarArea(plano.distanciaAplicada, e.largura), "12,50 ha");
    ASSERT_FALSE(plano.segmentos.empty());
    EXPECT_DOUBLE_EQ(plano.segmentos.front().largura, 65);
}

TEST_F(QuadroTrabalho, guidanceLineRunsFromTheLastKeptFixToTheSelectedPoint) {
    auto alvo = teste::fixoEm(500, 300, true, "3");
    for (int i = 0; i <= 5; ++i) {
        voar(i * 12.0, 0, true);
    }
    TEntradaQuadro e = entrada();
    e.alvoGoto = alvo.get();
    e.linhaGuia = true;
    prepararMapaTrabalho(e, visao, plano);
    ASSERT_TRUE(plano.linhaGuia);
    EXPECT_NEAR(plano.inicioGuia.x, static_cast<double>(ultima.x) - plano.origem.x, 1e-9);
    EXPECT_NEAR(plano.fimGuia.x - plano.inicioGuia.x, alvo->x() - ultima.x, 1e-3);
    EXPECT_NEAR(plano.fimGuia.y - plano.inicioGuia.y, alvo->y() - ultima.y, 1e-3);

    e.linhaGuia = false; // outside go-to mode, or the guidance off
    prepararMapaTrabalho(e, visao, plano);
    EXPECT_FALSE(plano.linhaGuia);

    // Fewer than two kept fixes: the line starts at the point itself, and the map stands on it.
    leituras.clear();
    e = entrada();
    e.alvoGoto = alvo.get();
    e.linhaGuia = true;
    prepararMapaTrabalho(e, visao, plano);
    ASSERT_TRUE(plano.linhaGuia);
    EXPECT_EQ(plano.inicioGuia.x, plano.fimGuia.x);
    EXPECT_EQ(plano.inicioGuia.y, plano.fimGuia.y);
    EXPECT_NEAR(naVista(alvo->ponto()).x, 0, 1e-9);
}

TEST_F(QuadroTrabalho, areaFilterKeepsOnlyTheCurrentJob) {
    for (int i = 0; i <= 10; ++i) {
        voar(i * 12.0, 0, true, "3"); // the earlier job, yellow
    }
    for (int i = 0; i <= 10; ++i) {
        voar(i * 12.0, 400, true); // far enough that no segment joins the two jobs
    }
    prepararMapaTrabalho(entrada(), visao, plano, ModoDesenho::imediato); // every segment, seen or not
    const auto amarelos = [&] {
        return std::count_if(plano.segmentos.begin(), plano.segmentos.end(),
                             [](const SegmentoFaixa& s) { return s.estilo == EstiloSegmento::amareloBorda; });
    };
    EXPECT_EQ(amarelos(), 10);
    TEntradaQuadro e = entrada();
    e.somenteTrabalhoAtual = true;
    prepararMapaTrabalho(e, visao, plano, ModoDesenho::imediato);
    EXPECT_EQ(amarelos(), 0);
    EXPECT_EQ(plano.segmentos.size(), 10u);
}

// At zoom 1 most of a long job lies outside the view and is never sent; the whole-job view, which
// grows with the job, sends it all; the distance always counts the whole job.
TEST_F(QuadroTrabalho, onlySegmentsThatReachTheViewAreSent) {
    const TrilhaCarregada trabalho = teste::trabalhoVaiVem(30000);
    TEntradaQuadro e = entrada();
    e.leituras = &trabalho.leituras;
    e.extensao = trabalho.extensao;
    e.trabalhoAtual = "1";
    prepararMapaTrabalho(e, visao, plano, ModoDesenho::imediato); // the reference sends every segment
    const std::size_t decididos = plano.segmentos.size();
    const double distancia = plano.distanciaAplicada;
    EXPECT_GT(decididos, 29000u);
    prepararMapaTrabalho(e, visao, plano);
    // The view is 500 m across over a field of 2000 m x 1000 m flown again and again.
    EXPECT_LT(plano.segmentos.size(), decididos / 6);
    EXPECT_DOUBLE_EQ(plano.distanciaAplicada, distancia) << "the distance counts the whole job";

    ASSERT_TRUE(
        visao.trabalhoInteiro(e.extensao, e.largura, static_cast<const TGGA&>(*trabalho.leituras.back()).ponto()));
    prepararMapaTrabalho(e, visao, plano);
    // Every swath is in the view; only the far ends of the turns, flown with the valve off past the
    // field, lie beyond its margin.
    const auto faixas = [&] {
        return std::count_if(plano.segmentos.begin(), plano.segmentos.end(),
                             [](const SegmentoFaixa& s) { return s.estilo != EstiloSegmento::percurso; });
    };
    const auto todasFaixas = faixas();
    prepararMapaTrabalho(e, visao, plano, ModoDesenho::imediato);
    EXPECT_EQ(plano.segmentos.size(), decididos);
    EXPECT_EQ(faixas(), todasFaixas);
    EXPECT_DOUBLE_EQ(plano.distanciaAplicada, distancia);

    const double lado = visao.tamanhoVisao;
    e.extensao.xMax += 500; // sprayed further east since

    prepararMapaTrabalho(e, visao, plano);
    EXPECT_NEAR(visao.tamanhoVisao, lado + 500, 1);
}

} // namespace
} // namespace aerolavra
