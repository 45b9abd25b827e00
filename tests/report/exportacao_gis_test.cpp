// The as-applied export read back with GDAL: the three elements in every format, the places of
// the fixes to 1e-7 degree, and the sprayed ground against areas worked out by hand.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "apoio/arquivos.h"
#include "apoio/caneta.h"
#include "report/exportacao_gis.h"
#include "report/leitura_gis.h"
#include "voo_demo.h"

namespace aerolavra {
namespace {

using teste::Caneta;

constexpr double leste30S = 1608.1047; // metres per minute of arc at 30° S (area tests)
constexpr double norte30S = 1847.5407;

// At 30° S: a pass east, a pass back west 0.005 minute north of it with swaths twice that wide
// (half a swath overlaps), then, after a jump the panel draws nothing across, a short pass apart.
struct Fixture {
    Caneta caneta{-30 * 60, -47 * 60};
    double largura = 2 * 0.005 * norte30S;
    double uniao = 0; // square metres, worked out by hand

    Fixture() {
        caneta.fixo(true).perna(90, 0.195).perna(90, 0.005, false);
        caneta.saltar(0.005, 0).fixo(true).perna(270, 0.195).perna(270, 0.005, false);
        caneta.saltar(0, -0.2).fixo(true).perna(270, 0.05);
        uniao = 1.5 * 0.2 * leste30S * largura + 0.05 * leste30S * largura;
    }
};

TDadosTrabalho dadosDoTrabalho() {
    TDadosTrabalho d;
    d.idTrabalho = 7;
    d.cliente = QStringLiteral("Fazenda São José");
    d.area = QStringLiteral("Talhão 3");
    d.produto = QStringLiteral("Fungicida");
    d.vasao = QStringLiteral("40");
    d.tipoVasao = QStringLiteral("L/ha");
    d.aviao = QStringLiteral("Ipanema");
    d.prefixo = QStringLiteral("PT-ABC");
    d.piloto = QStringLiteral("João");
    d.dac = QStringLiteral("12345");
    d.primeiro = QDateTime(QDate(2024, 3, 5), QTime(8, 0));
    return d;
}

TEST(ExportacaoGis, everyFormatReadsBackWithItsElementsPlacesAndArea) {
    const Fixture fx;
    const TDadosTrabalho dados = dadosDoTrabalho();
    const std::size_t fixos = fx.caneta.lugares().size();
    teste::PastaTemporaria pasta;
    for (const auto& [formato, nome] : {std::pair{FormatoGis::kml, "t.kml"},
                                        std::pair{FormatoGis::geojson, "t.geojson"}, std::pair{FormatoGis::shp, "t"}}) {
        SCOPED_TRACE(nome);
        ParametrosGis p;
        p.largura = fx.largura;
        p.formato = formato;
        p.dados = &dados;
        // Twice: a second export replaces the first.
        for (int vez = 0; vez < 2; ++vez) {
            const ResultadoGis r = exportarGis(const_cast<Caneta&>(fx.caneta).trilha(), p, (pasta / nome).string());
            ASSERT_TRUE(r.sucesso()) << r.erro;
            EXPECT_EQ(r.pontos, fixos);
        }
        const teste::ExportacaoLida lida = teste::lerExportacao(pasta / nome);

        EXPECT_EQ(lida.feicoes.at("percurso"), 1);
        EXPECT_EQ(lida.feicoes.at("faixas"), 1);
        EXPECT_EQ(lida.feicoes.at("ponto"), static_cast<int>(fixos));
        EXPECT_EQ(lida.tipoPercurso, wkbLineString);
        EXPECT_EQ(lida.verticesPercurso, static_cast<int>(fixos));
        ASSERT_TRUE(lida.faixas);
        ASSERT_EQ(lida.tipoFaixas, wkbMultiPolygon);
        EXPECT_EQ(lida.faixas->toMultiPolygon()->getNumGeometries(), 2); // the jump parts them

        // The exact union of the swaths, and the true area beside it.
        EXPECT_NEAR(teste::areaGeografica(*lida.faixas), fx.uniao, fx.uniao * 1e-4);
        EXPECT_NEAR(std::stod(lida.atributosFaixas.at("area_ha")), fx.uniao / 1e4, fx.uniao / 1e4 * 2e-3);
        EXPECT_NEAR(std::stod(lida.atributosFaixas.at("painel_ha")), 0.45 * 1852 * fx.largura / 1e4, 1e-3);

        for (std::size_t i = 0; i < fixos; ++i) {
            const auto& [latitude, longitude] = fx.caneta.lugares()[i];
            const teste::PontoLido& ponto = lida.pontos.at(static_cast<int>(i));
            EXPECT_NEAR(ponto.latitude, latitude, 1e-7) << i;
            EXPECT_NEAR(ponto.longitude, longitude, 1e-7) << i;
            EXPECT_EQ(ponto.pulverizando, fx.caneta.registros()[i].back() == '1') << i;
        }

        for (const auto* a : {&lida.atributosFaixas, &lida.atributosPercurso}) {
            EXPECT_EQ(a->at("cliente"), "Fazenda São José");
            EXPECT_EQ(a->at("area"), "Talhão 3");
            EXPECT_EQ(a->at("piloto"), "João");
            EXPECT_EQ(a->at("tipo_vazao"), "L/ha");
            EXPECT_EQ(a->at("data"), "05/03/2024");
            EXPECT_EQ(std::stoll(a->at("trabalho")), 7);
            EXPECT_NEAR(std::stod(a->at("largura")), fx.largura, 1e-6);
        }
    }
}

// The coverage raster behind the true area against the exact polygon union that GDAL computes,
// on the demonstration job's real flights and on the fixture.
TEST(ExportacaoGis, theTrueAreaAgreesWithTheExactUnion) {
    teste::PastaTemporaria pasta;
    Fixture fx;
    TLeitura voo1 = demo::leiturasVoo(1, "1");
    TLeitura voo2 = demo::leiturasVoo(2, "1");
    const struct {
        const char* nome;
        const TLeitura* trilha;
        double largura;
        double overspray;
    } casos[] = {{"flight 1", &voo1, demo::larguraFaixaVoo, 0},
                 {"flight 2 with overspray", &voo2, demo::larguraFaixaVoo, 15},
                 {"fixture", &fx.caneta.trilha(), fx.largura, 0}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        ParametrosGis p;
        p.largura = caso.largura;
        p.overspray = caso.overspray;
        p.formato = FormatoGis::geojson;
        const ResultadoGis r = exportarGis(*caso.trilha, p, (pasta / "a.geojson").string());
        ASSERT_TRUE(r.sucesso()) << r.erro;
        const teste::ExportacaoLida lida = teste::lerExportacao(pasta / "a.geojson");
        ASSERT_TRUE(lida.faixas);
        const double exata = teste::areaGeografica(*lida.faixas) / 1e4;
        EXPECT_NEAR(r.area.hectaresPulverizados, exata, exata * 0.005);
        EXPECT_GT(r.area.hectaresFaixas, exata * 0.999); // the swaths hold their union
    }
}

TEST(ExportacaoGis, aJobWithoutSprayHasItsPathAndNoGround) {
    Caneta caneta(-30 * 60, -47 * 60);
    caneta.fixo(false).perna(90, 0.1, false);
    teste::PastaTemporaria pasta;
    ParametrosGis p;
    p.largura = 20;
    p.formato = FormatoGis::shp;
    const ResultadoGis r = exportarGis(caneta.trilha(), p, (pasta / "s").string());
    ASSERT_TRUE(r.sucesso()) << r.erro;
    const teste::ExportacaoLida lida = teste::lerExportacao(pasta / "s");
    EXPECT_EQ(lida.feicoes.at("faixas"), 1);
    EXPECT_FALSE(lida.faixas);
    EXPECT_EQ(std::stod(lida.atributosFaixas.at("area_ha")), 0);
    EXPECT_EQ(lida.verticesPercurso, 21);
    EXPECT_FALSE(lida.pontos.at(3).pulverizando);
}

TEST(ExportacaoGis, aDestinationThatCannotBeWrittenIsReportedAndLeavesNothing) {
    Fixture fx;
    teste::PastaTemporaria pasta;
    ParametrosGis p;
    p.largura = 20;
    p.formato = FormatoGis::kml;
    const std::string saida = (pasta / "nao-existe" / "t.kml").string();
    const ResultadoGis r = exportarGis(fx.caneta.trilha(), p, saida);
    EXPECT_FALSE(r.sucesso());
    EXPECT_NE(r.erro.find(saida), std::string::npos) << r.erro;
    EXPECT_TRUE(std::filesystem::is_empty(pasta.caminho()));
}

} // namespace
} // namespace aerolavra
