// The demonstration flights: what a receiver in a spraying aircraft would have given, stored as
// the recorder stores it, and the files the build makes from them.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "apoio/arquivos.h"
#include "gps/sentencas.h"
#include "track/arquivo_trabalho.h"
#include "voo_demo.h"

namespace aerolavra::teste {
namespace {

namespace fs = std::filesystem;
using namespace aerolavra::demo;

// Ground metres between two samples, on a sphere, whatever the map plane does with longitude.
double distancia(const TEpocaVoo& a, const TEpocaVoo& b) {
    const double latitudeMedia = (a.latitude + b.latitude) / 2 / 60 * M_PI / 180;
    const double norte = (b.latitude - a.latitude) * 1852;
    const double leste = (b.longitude - a.longitude) * 1852 * std::cos(latitudeMedia);
    return std::hypot(norte, leste);
}

TEST(VooDemo, isFlownLikeARealSprayingFlight) {
    std::vector<TEpocaVoo> anteriores;
    for (int numero = 1; numero <= quantidadeVoos; ++numero) {
        SCOPED_TRACE(numero);
        const std::vector<TEpocaVoo> voo = epocasVoo(numero);
        ASSERT_GT(voo.size(), 5000u);
        // Near 21°50' S 47°30' W, five samples a second, and no jump the speed cannot explain.
        EXPECT_NEAR(voo.front().latitude, -(21 * 60 + 50), 5);
        EXPECT_NEAR(voo.front().longitude, -(47 * 60 + 30), 5);
        for (std::size_t i = 1; i < voo.size(); ++i) {
            ASSERT_NEAR(voo[i].segundos - voo[i - 1].segundos, 0.2, 1e-6) << i;
            const double limite = std::max(voo[i].velocidadeKmh, voo[i - 1].velocidadeKmh) / 3.6 * 0.2 + 0.5;
            ASSERT_LE(distancia(voo[i - 1], voo[i]), limite) << i;
        }
        // Parked at both ends; above 50 km/h from the take-off roll to the landing roll.
        EXPECT_EQ(voo.front().velocidadeKmh, 0);
        EXPECT_EQ(voo.back().velocidadeKmh, 0);
        const auto decolagem = std::find_if(voo.begin(), voo.end(), [](auto& e) { return e.velocidadeKmh > 50; });
        const auto pouso = std::find_if(voo.rbegin(), voo.rend(), [](auto& e) { return e.velocidadeKmh > 50; });
        ASSERT_NE(decolagem, voo.end());
        for (auto e = decolagem; e != pouso.base(); ++e) {
            ASSERT_GT(e->velocidadeKmh, 50) << (e - voo.begin());
        }
        // The valve opens over the field only, once per pass (twice on the pass over the pond),
        // always in flight, and the passes lie a swath apart.
        int trechos = 0;
        for (std::size_t i = 1; i < voo.size(); ++i) {
            if (voo[i].pulverizando) {
                ASSERT_GT(voo[i].velocidadeKmh, 150) << i;
                ASSERT_LT(voo[i].altitude - 560, 10) << i;
                ASSERT_LT(distancia(voo[i], TEpocaVoo{0, -(21 * 60 + 50), -(47 * 60 + 30)}), 860) << i;
                trechos += voo[i - 1].pulverizando ? 0 : 1;
            }
        }
        EXPECT_EQ(trechos, numero == 1 ? 23 : 22);
        if (!anteriores.empty()) {
            // The second flight takes up the passes next to the last one of the first.
            const auto ultima =
                std::find_if(anteriores.rbegin(), anteriores.rend(), [](auto& e) { return e.pulverizando; });
            const auto primeira = std::find_if(voo.begin(), voo.end(), [](auto& e) { return e.pulverizando; });
            // (a swath across, and at most one sample's travel along the pass).
            EXPECT_GE(distancia(*ultima, *primeira), larguraFaixaVoo - 0.5);
            EXPECT_LE(distancia(*ultima, *primeira), std::hypot(larguraFaixaVoo, 10.5));
            EXPECT_GT(voo.front().segundos, anteriores.back().segundos);
        }
        anteriores = voo;
    }
}

// Every record reads back as the sentence of its kind, with the satellites and the quality the
// receiver gave, the fix stored as the recorder stores it.
TEST(VooDemo, filesHoldTheJobsHeaderAPhaseAndValidRecords) {
    PastaTemporaria pasta;
    for (int numero = 1; numero <= quantidadeVoos; ++numero) {
        SCOPED_TRACE(numero);
        const fs::path arquivo = pasta / nomeArquivoVoo(numero);
        ASSERT_TRUE(gravarArquivoVoo(numero, arquivo.string()));
        const std::string texto = lerArquivo(arquivo);
        EXPECT_TRUE(texto.starts_with("Fazenda Boa Esperan\xE7"
                                      "a\r\nTalh\xE3o 7\r\n"));
        EXPECT_NE(texto.find("\r\n$GDGPS,14/03/2025 "), std::string::npos);

        const std::vector<TEpocaVoo> voo = epocasVoo(numero);
        std::size_t fixos = 0, cursos = 0, datas = 0;
        ASSERT_TRUE(lerRegistros(arquivo.string(), [&](std::string_view r) {
            ASSERT_TRUE(isApenasUmDollar(r) && isQuantidadeVirgulaOk(r, true)) << r;
            const auto mensagem = criarMensagem(r, r.back() != '1', "1", 0);
            ASSERT_NE(mensagem, nullptr) << r;
            if (const auto* gga = dynamic_cast<const TGGA*>(mensagem.get())) {
                ASSERT_TRUE(gga->isValidaSimples() && gga->isLatitudeOk() && gga->isLongitudeOk()) << r;
                EXPECT_EQ(gga->qualidade(), "2");
                EXPECT_EQ(r.back() == '1', voo[fixos].pulverizando);
                ++fixos;
            } else if (const auto* vtg = dynamic_cast<const TVTG*>(mensagem.get())) {
                EXPECT_TRUE(vtg->isValida()) << r;
                ++cursos;
            } else {
                EXPECT_TRUE(mensagem->isValida()) << r;
                ++datas;
            }
        }));
        EXPECT_EQ(fixos, voo.size());
        EXPECT_EQ(cursos, voo.size());
        EXPECT_EQ(datas, (voo.size() + 4) / 5);
    }
    // The receiver's own sentences, before they are stored.
    const TEpocaVoo e = epocasVoo(1)[600];
    const TGGA gga(sentencaGGA(e), true, "1");
    EXPECT_TRUE(gga.isValida());
    EXPECT_GE(gga.numeroSatelites(), 8);
    EXPECT_EQ(sentencaZDA(e).substr(17, 14), "14,03,2025,00,");
}

TEST(VooDemo, theBuildMakesTheSameFiles) {
    PastaTemporaria pasta;
    for (int numero = 1; numero <= quantidadeVoos; ++numero) {
        const fs::path feito = fs::path(AEROLAVRA_VOOS_DEMO) / nomeArquivoVoo(numero);
        ASSERT_TRUE(fs::exists(feito)) << feito;
        ASSERT_TRUE(gravarArquivoVoo(numero, (pasta / "voo").string()));
        EXPECT_TRUE(lerArquivo(feito) == lerArquivo(pasta / "voo")) << feito;
    }
}

} // namespace
} // namespace aerolavra::teste
