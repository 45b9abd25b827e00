// Recording from the command line: real receiver output through the program's reading loop into
// a track file, and a feeder that switches the valve between lines.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <sstream>
#include <thread>

#include "apoio/ferramenta.h"
#include "apoio/leitura_falha.h"
#include "apoio/processo.h"
#include "gps/sentencas.h"
#include "track/arquivo_trabalho.h"

namespace aerolavra::teste {
namespace {

namespace fs = std::filesystem;

using GravarRtv = FerramentaRtv;

std::vector<std::string> registrosDe(const fs::path& arquivo) {
    std::vector<std::string> registros;
    lerRegistros(arquivo.string(), [&](std::string_view r) { registros.emplace_back(r); });
    return registros;
}

// Each real capture with a course sentence at 60 km/h put before every fix, so that the speed
// rule lets every valid fix through. The expected counts of valid fixes were made apart from
// this code, from the line rules alone.
TEST_F(GravarRtv, realCapturesStoreOneRecordPerAcceptedFixAtIntervalOne) {
    const std::pair<const char*, std::size_t> capturas[] = {
        {"skytraq-dgps.log", 96}, {"nmea-rtk.log", 72}, {"sirfstarv-nmea.log", 59},
        {"et-332.log", 19},       {"hemi.log", 6},      {"bu353-glonass.log", 8},
    };
    for (const auto& [nome, validas] : capturas) {
        SCOPED_TRACE(nome);
        std::istringstream captura(lerArquivo(fs::path(AEROLAVRA_DADOS_TESTE) / "nmea" / nome));
        std::string entrada;
        std::vector<std::string> fixos; // the position fields of every GGA, in order
        for (std::string linha; std::getline(captura, linha);) {
            if (linha.find("$GPGGA") != std::string::npos) {
                entrada += "$GPVTG,054.7,T,034.4,M,032.4,N,060.0,K*2C\r\n";
                const TGGA gga(linha.substr(linha.find("$GPGGA")), true, "3");
                fixos.push_back(textoRegistro(gga, true));
            }
            entrada += linha + "\n";
        }
        const fs::path arquivo = pasta_ / "trabalho3.rtv";
        const Resultado r = executar("gravar '" + arquivo.string() + "' --intervalo 1", entrada);
        ASSERT_EQ(r.status, 0) << r.erro;
        const auto registros = registrosDe(arquivo);
        EXPECT_EQ(registros.size(), validas);
        EXPECT_NE(r.saida.find("aceitas\t" + std::to_string(validas) + "\ngravadas\t" + std::to_string(validas) + "\n"),
                  std::string::npos)
            << r.saida;
        // Every record is a fix of the capture, in order, with its latitude, hemispheres,
        // longitude and quality as received ("0": the valve reads closed without a sensor).
        auto proximo = fixos.begin();
        for (const std::string& registro : registros) {
            proximo = std::find(proximo, fixos.end(), registro);
            ASSERT_NE(proximo, fixos.end()) << registro;
            ++proximo;
        }
        // And the track tool reads them back.
        const Resultado decifrado = executar("decifrar '" + arquivo.string() + "'");
        std::string esperado;
        for (const std::string& registro : registros) {
            esperado += registro + "\n";
        }
        EXPECT_EQ(decifrado.saida, esperado);
    }
}

// The valve is sampled for every sentence as it arrives: a feeder that waits for each record
// and flips the sensor file in between gets its flags in the file.
TEST_F(GravarRtv, aPacedFeederSwitchesTheSprayBetweenLines) {
    const fs::path arquivo = pasta_ / "trabalho9.rtv";
    const fs::path sensor = pasta_ / "sensor";
    gravarArquivo(sensor, "0x70"); // closed
    const std::string comando = std::string("'") + AEROLAVRA_RTV + "' gravar '" + arquivo.string() +
                                "' --sensor-arquivo '" + sensor.string() + "' > '" + (pasta_ / "saida").string() + "'";
    FILE* ferramenta = ::popen(comando.c_str(), "w");
    ASSERT_NE(ferramenta, nullptr);
    std::fputs("$GPVTG,054.7,T,034.4,M,032.4,N,060.0,K*2C\r\n", ferramenta);
    const std::string estados[] = {"0x70", "0x78", "120", "0x70", "0x78"}; // 0x78 and 120: spraying
    for (std::size_t i = 0; i < std::size(estados); ++i) {
        gravarArquivo(sensor, estados[i]);
        std::fprintf(ferramenta, "$GPGGA,123519,2230.%04zu,S,04715.5678,W,1,08,0.9,545.4,M,46.9,M,,*47\r\n", 1000 + i);
        std::fflush(ferramenta);
        const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (registrosDe(arquivo).size() < i + 1 && std::chrono::steady_clock::now() < limite) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    EXPECT_EQ(::pclose(ferramenta), 0);
    std::string flags;
    for (const std::string& registro : registrosDe(arquivo)) {
        flags += registro.back();
    }
    EXPECT_EQ(flags, "01101");
}

TEST_F(GravarRtv, continuingKeepsEveryRecordAndAddsAPhase) {
    const fs::path arquivo = pasta_ / "trabalho4.rtv";
    const std::string voo = "$GPVTG,054.7,T,034.4,M,032.4,N,060.0,K*2C\r\n"
                            "$GPGGA,123519,2230.1234,S,04715.5678,W,1,08,0.9,545.4,M,46.9,M,,*47\r\n";
    ASSERT_EQ(executar("gravar '" + arquivo.string() + "' --novo --cliente 'São João' --largura 18", voo).status, 0);
    ASSERT_EQ(executar("gravar '" + arquivo.string() + "' --continuar", voo).status, 0);
    const std::string texto = lerArquivo(arquivo);
    EXPECT_TRUE(texto.starts_with("S\xE3o Jo\xE3o\r\n")) << texto.substr(0, 20); // the header in Windows-1252
    std::size_t fases = 0;
    for (std::size_t p = texto.find("$GDGPS,"); p != std::string::npos; p = texto.find("$GDGPS,", p + 1)) {
        ++fases;
    }
    EXPECT_EQ(fases, 2u);
    EXPECT_EQ(registrosDe(arquivo).size(), 2u);
}

// A flight of `fixos` fixes at speed, one stored each.
std::string voo(int fixos) {
    std::string texto = "$GPVTG,054.7,T,034.4,M,032.4,N,060.0,K*2C\r\n";
    char linha[96];
    for (int i = 0; i < fixos; ++i) {
        std::snprintf(linha, sizeof linha, "$GPGGA,123519,2230.%04d,S,04715.5678,W,1,08,0.9,545.4,M,46.9,M,,*47\r\n",
                      1000 + i);
        texto += linha;
    }
    return texto;
}

// Records that cannot be written (a file-size limit here, a full disk in the field) are counted
// and reported, and the command fails: the limit's signal used to end it without a word, and a
// full disk let it exit 0.
TEST_F(GravarRtv, recordsThatCannotBeWrittenAreReportedAndFailTheCommand) {
    const fs::path arquivo = pasta_ / "trabalho5.rtv";
    gravarArquivo(pasta_ / "voo", voo(400));
    const auto r = executarRtv(pasta_.caminho(), {"gravar", arquivo.string()}, pasta_ / "voo", 8192);
    EXPECT_EQ(r.status, 1);
    const std::size_t gravados = registrosDe(arquivo).size();
    ASSERT_GT(gravados, 0u);
    ASSERT_LT(gravados, 400u);
    const std::string perdidos = std::to_string(400 - gravados);
    EXPECT_EQ(r.saida,
              "linhas\t401\naceitas\t400\ngravadas\t" + std::to_string(gravados) + "\nperdidas\t" + perdidos + "\n");
    EXPECT_EQ(r.erro,
              "aerolavra-rtv: " + perdidos + " registros não puderam ser gravados em " + arquivo.string() + "\n");
}

// Standard input that fails partway: the fixes before the failure are recorded, the cut line is
// not taken for a whole one, and the command fails.
TEST_F(GravarRtv, aReadErrorPartwayKeepsWhatCameBeforeAndFails) {
    const fs::path arquivo = pasta_ / "trabalho6.rtv";
    const std::string texto = voo(3);
    const int entrada = descritorQueFalhaDepois(texto.substr(0, texto.size() - 20));
    ASSERT_GE(entrada, 0);
    const auto r = executarRtv(pasta_.caminho(), {"gravar", arquivo.string()}, entrada);
    ::close(entrada);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(registrosDe(arquivo).size(), 2u);
    EXPECT_EQ(std::count(r.erro.begin(), r.erro.end(), '\n'), 1) << r.erro;
    EXPECT_EQ(r.erro.rfind("aerolavra-rtv: erro ao ler a entrada padr", 0), 0u) << r.erro;
}

TEST_F(GravarRtv, refusesBadArguments) {
    for (const char* argumentos : {"gravar", "gravar --novo", "gravar x.rtv --intervalo dois", "gravar x.rtv --zzz"}) {
        SCOPED_TRACE(argumentos);
        EXPECT_EQ(executar(argumentos).status, 2);
    }
}

} // namespace
} // namespace aerolavra::teste
