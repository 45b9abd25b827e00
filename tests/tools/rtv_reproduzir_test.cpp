// Playing a flight from the command line: the playback rule and the reading loop re-record a
// demonstration flight into a new job's file.

#include <gtest/gtest.h>

#include <filesystem>

#include "apoio/ferramenta.h"
#include "track/arquivo_trabalho.h"
#include "track/cifra.h"
#include "util/texto.h"
#include "voo_demo.h"

namespace aerolavra::teste {
namespace {

namespace fs = std::filesystem;

using ReproduzirRtv = FerramentaRtv;

// The fixes playback hands over: those after a course above 50 km/h, or before any course.
std::vector<std::string> fixosEntregues(const std::vector<std::string>& registros) {
    std::vector<std::string> fixos;
    double velocidade = 51;
    for (const std::string& r : registros) {
        if (r.starts_with("$GPVTG,")) {
            velocidade = textoParaReal(ajustarSeparadorDecimal(dividirTexto(r, ',')[7])).value_or(velocidade);
        } else if (r.starts_with("$GPGGA,") && velocidade > 50) {
            fixos.push_back(r);
        }
    }
    return fixos;
}

TEST_F(ReproduzirRtv, reRecordsADemonstrationFlight) {
    const fs::path voo = pasta_ / "ArquivoVoo1.demo";
    ASSERT_TRUE(demo::gravarArquivoVoo(1, voo.string()));
    const std::vector<std::string> esperados = fixosEntregues(demo::registrosVoo(1));
    // The ground run before take-off and after landing is passed over.
    ASSERT_LT(esperados.size(), demo::epocasVoo(1).size());

    for (const char* porta : {"6", "5"}) {
        SCOPED_TRACE(porta);
        const fs::path saida = pasta_ / ("trabalho" + std::string(porta) + ".rtv");
        const Resultado r =
            executar("reproduzir '" + voo.string() + "' --porta " + porta + " --saida '" + saida.string() + "'");
        ASSERT_EQ(r.status, 0) << r.erro;
        const std::string n = std::to_string(esperados.size());
        EXPECT_NE(r.saida.find("\naceitas\t" + n + "\ngravadas\t" + n + "\n"), std::string::npos) << r.saida;

        // decifrar reads back every fix played, in order; on port 6 with its own flag, on port 5
        // with the valve closed (no sensor).
        const Resultado decifrado = executar("decifrar '" + saida.string() + "'");
        ASSERT_EQ(decifrado.status, 0);
        std::string texto;
        for (std::string fixo : esperados) {
            if (std::string(porta) == "5") {
                fixo.back() = '0';
            }
            texto += fixo + "\n";
        }
        EXPECT_TRUE(decifrado.saida == texto);
        // A job's file of its own, with the flight's header.
        EXPECT_TRUE(lerArquivo(saida).starts_with(demo::cabecalhoVoo().cliente + "\r\n"));
    }
}

TEST_F(ReproduzirRtv, refusesWhatItCannotPlay) {
    const fs::path voo = pasta_ / "voo.rtv";
    {
        TArquivoTrabalho arquivo;
        ASSERT_TRUE(arquivo.criar(voo.string(), {}, {}));
        ASSERT_TRUE(arquivo.gravarRegistro("$GPGGA,,2150.0000,S,04730.0000,W,1,,,,,,,,,,,,,1"));
    }
    const std::string antes = lerArquivo(voo);
    const std::string v = "'" + voo.string() + "'";
    const std::pair<std::string, int> casos[] = {
        {"reproduzir", 2},
        {"reproduzir " + v, 2},                              // no output
        {"reproduzir " + v + " --porta 1 --saida x.rtv", 2}, // not a playback port
        {"reproduzir " + v + " --saida " + v, 2},            // would write over the flight
        {"reproduzir '" + (pasta_ / "nada.rtv").string() + "' --saida x.rtv", 1},
        {"reproduzir '" + pasta_.caminho().string() + "' --saida x.rtv", 1}, // a folder
    };
    for (const auto& [argumentos, status] : casos) {
        SCOPED_TRACE(argumentos);
        EXPECT_EQ(executar(argumentos).status, status);
    }
    EXPECT_EQ(lerArquivo(voo), antes);
}

} // namespace
} // namespace aerolavra::teste
