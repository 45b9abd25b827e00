#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "apoio/arquivos.h"
#include "apoio/mensagens.h"
#include "gps/sentencas.h"

// Real receiver output (tests/data/nmea, described in SOURCES.md) through the receive path: a line
// is filtered, tested for its "$" and its commas, and only then parsed.

namespace {

using namespace aerolavra;

const std::filesystem::path pastaCapturas = std::filesystem::path(AEROLAVRA_DADOS_TESTE) / "nmea";

// The lines as the serial port delivers them: cut at every LF, a CR left in place for the
// filter to drop, and the text after the last LF kept when the file does not end in one.
std::vector<std::string> linhasDaCaptura(const std::string& nome) {
    const std::string conteudo = teste::lerArquivo(pastaCapturas / nome);
    std::vector<std::string> linhas;
    std::size_t inicio = 0;
    for (std::size_t fim; (fim = conteudo.find('\n', inicio)) != std::string::npos; inicio = fim + 1) {
        linhas.push_back(conteudo.substr(inicio, fim - inicio));
    }
    if (inicio < conteudo.size()) {
        linhas.push_back(conteudo.substr(inicio));
    }
    return linhas;
}

// Line `numero` (counted from 1, as an editor shows it) of a capture, filtered.
std::string linhaFiltrada(const std::string& nome, std::size_t numero) {
    const std::vector<std::string> linhas = linhasDaCaptura(nome);
    EXPECT_LE(numero, linhas.size()) << nome;
    return numero <= linhas.size() ? filtrarSentenca(linhas[numero - 1]) : std::string();
}

std::vector<std::string> nomesDasCapturas() {
    std::vector<std::string> nomes;
    std::error_code erro;
    for (const auto& entrada : std::filesystem::directory_iterator(pastaCapturas, erro)) {
        if (entrada.path().extension() == ".log") {
            nomes.push_back(entrada.path().filename().string());
        }
    }
    std::sort(nomes.begin(), nomes.end());
    return nomes;
}

bool linhaAceita(std::string_view linha) {
    return isApenasUmDollar(linha) && isQuantidadeVirgulaOk(linha, false);
}

std::unique_ptr<TGPSMensagem> receber(std::string_view linhaFiltrada) {
    return linhaAceita(linhaFiltrada) ? criarMensagem(linhaFiltrada, false, "42", 0) : nullptr;
}

// ---- every line of every capture ----------------------------------------------------------

class Captura : public testing::TestWithParam<std::string> {};

TEST_P(Captura, CadaLinhaPassaPelosTestesDeLinhaEPeloParserSemFalha) {
    const std::vector<std::string> linhas = linhasDaCaptura(GetParam());
    ASSERT_FALSE(linhas.empty());
    for (std::size_t n = 0; n < linhas.size(); ++n) {
        SCOPED_TRACE(GetParam() + ":" + std::to_string(n + 1));
        const std::string& bruta = linhas[n];
        const std::string filtrada = filtrarSentenca(bruta);

        const bool aceita = linhaAceita(filtrada);
        if (aceita) {
            const std::string_view id = identificadorSentenca(filtrada);
            EXPECT_TRUE(id == "$GPGGA" || id == "$GPVTG" || id == "$GPZDA") << id;
        }
        (void)isQuantidadeVirgulaOk(filtrada, true);
        (void)linhaAceita(bruta);

        // Parsed both ways: what the line tests let through, and any text at all.
        for (const std::string& texto : {filtrada, bruta}) {
            const auto mensagem = criarMensagem(texto, false, "42", 0);
            const std::string_view id = identificadorSentenca(texto);
            EXPECT_EQ(mensagem != nullptr, id == "$GPGGA" || id == "$GPVTG" || id == "$GPZDA");
            if (mensagem) {
                teste::verificarMensagem(*mensagem, texto, "42");
            }
        }
    }
}

std::string nomeDoTeste(const testing::TestParamInfo<std::string>& info) {
    std::string nome = info.param.substr(0, info.param.rfind('.'));
    for (char& c : nome) {
        c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    }
    return nome;
}

INSTANTIATE_TEST_SUITE_P(Nmea, Captura, testing::ValuesIn(nomesDasCapturas()), nomeDoTeste);

// ---- hand-checked fixes ------------------------------------------------------------------

struct FixoConferido {
    const char* arquivo;
    std::size_t linha;
    const char* texto; // the line after filtering
    std::string_view sinal;
    bool valida;
    bool validaSimples;
    float x;
    float y;
};

// Minutes of arc = degrees × 60 + whole minutes + fraction; metres = minutes × 1852, negative to
// the south and west; then the nearest float.
const FixoConferido fixosConferidos[] = {
    // 037°37.2877' E = 2257.2877' × 1852 = 4180496.8204 → 4180496.75
    // 55°41.1956' N = 3341.1956' × 1852 = 6187894.2512 → 6187894.5
    // GPS, 4 decimals, a satellite count without its leading zero.
    {"bu353-glonass.log", 14, "$GPGGA,081412.000,5541.1956,N,03737.2877,E,1,5,4.87,66.2,M,14.5,M,,*6A", sinalGPS, true,
     true, 4180496.75f, 6187894.5f},
    // 122°31.94543' W = 7351.94543' × 1852 = -13615802.93636 → -13615803.0
    // 37°57.92653' N = 2277.92653' × 1852 = 4218719.93356 → 4218720.0
    {"navika-100-fix.log", 9, "$GPGGA,223251.00,3757.92653,N,12231.94543,W,1,05,1.20,9.2,M,-25.1,M,,*6C", sinalGPS,
     true, true, -13615803.0f, 4218720.0f},
    // 121°18.8685453' W = 7278.8685453' × 1852 = -13480464.5458956 → -13480465.0
    // 44°04.1295864' N = 2644.1295864' × 1852 = 4896927.9940128 → 4896928.0
    // DGPS, 7 decimals.
    {"skytraq-dgps.log", 8, "$GPGGA,213121.000,4404.1295864,N,12118.8685453,W,2,07,1.2,1102.537,M,-20.300,M,,0000*5F",
     sinalDGPS, true, true, -13480465.0f, 4896928.0f},
    // 093°45.03351845' W = 5625.03351845' × 1852 = -10417562.0761694 → -10417562.0
    // 41°34.49821229' N = 2494.49821229' × 1852 = 4619810.68916108 → 4619810.5
    // DGPS, 8 decimals.
    {"nmea-rtk.log", 30, "$GPGGA,132820.60,4134.49821229,N,09345.03351845,W,2,09,1.0,278.020,M,-31.442,M,7.6,0133*7E",
     sinalDGPS, true, true, -10417562.0f, 4619810.5f},
    // 018°43.9282' E = 1123.9282' × 1852 = 2081515.0264 → 2081515.0
    // 33°49.0337' S = 2029.0337' × 1852 = -3757770.4124 → -3757770.5
    // Southern hemisphere, no checksum at all.
    {"hp58534a.log", 9, "$GPGGA,222449,3349.0337,S,01843.9282,E,1,07,02.31,000115.4,M,0033.3,M,,", sinalGPS, true, true,
     2081515.0f, -3757770.5f},
    // 153°03.1350' E = 9183.1350' × 1852 = 17007166.02 → 17007166.0
    // 27°12.6547' S = 1632.6547' × 1852 = -3023676.5044 → -3023676.5
    // Three degree digits above 100 east.
    {"haicom-305N.log", 44, "$GPGGA,095305.802,2712.6547,S,15303.1350,E,1,04,21.1,3.0,M,42.2,M,,*75", sinalGPS, true,
     true, 17007166.0f, -3023676.5f},
    // 005°25.7025' E = 325.7025' × 1852 = 603201.03 → 603201.0
    // 53°10.8115' N = 3190.8115' × 1852 = 5909382.898 → 5909383.0
    // A fix reported with 00 satellites: it has a position and passes the stored-record check,
    // but is not a valid received fix.
    {"signalk-gofree-merrimac.log", 11, "$GPGGA,195719,5310.8115,N,00525.7025,E,1,00,1.10,-2,M,,M,,*57", sinalGPS,
     false, true, 603201.0f, 5909383.0f},
    // 071°01.9411707' W = 4261.9411707' × 1852 = -7893115.0481364 → -7893115.0
    // 42°21.8237733' N = 2541.8237733' × 1852 = 4707457.6281516 → 4707457.5
    // The same with 7 decimals.
    {"hemi.log", 683, "$GPGGA,194050.00,4221.8237733,N,07101.9411707,W,1,00,3.3,10.835,M,-33.320,M,,*62", sinalGPS,
     false, true, -7893115.0f, 4707457.5f},
    // 008°06.879600' W = 486.8796' × 1852 = -901701.0192 → -901701.0
    // 50°12.790800' N = 3012.7908' × 1852 = 5579688.5616 → 5579688.5
    // 13 commas (no station field), 6 decimals, and no satellite count: not a valid received fix.
    {"saab-r4.log", 11, "$GPGGA,130711,5012.790800,N,00806.879600,W,2,,,,,,,*6A", sinalDGPS, false, true, -901701.0f,
     5579688.5f},
    // Quality 0 with every other field empty: no position.
    {"hemi.log", 4, "$GPGGA,,,,,,0,,,,M,,M,,*66", semSinal, false, false, 0.0f, 0.0f},
    // An empty quality field, and a checksum that does not match: the line is still taken (checksums
    // are not verified), but an empty quality is no signal.
    {"firefly-II.log", 6, "$GPGGA,005947.00,3715.6616,N,12157.6709,W,,11,0.8,86.0,M,-30.1,M,,*54", semSinal, false,
     false, 0.0f, 0.0f},
};

TEST(CapturasGGA, FixosAceitosDaoAPosicaoConferidaAMao) {
    for (const FixoConferido& caso : fixosConferidos) {
        SCOPED_TRACE(std::string(caso.arquivo) + ":" + std::to_string(caso.linha));
        const std::string linha = linhaFiltrada(caso.arquivo, caso.linha);
        ASSERT_EQ(linha, caso.texto);
        const auto mensagem = receber(linha);
        ASSERT_NE(mensagem, nullptr);
        const auto* gga = dynamic_cast<const TGGA*>(mensagem.get());
        ASSERT_NE(gga, nullptr);
        EXPECT_EQ(gga->sinal(), caso.sinal);
        EXPECT_EQ(gga->isValida(), caso.valida);
        EXPECT_EQ(gga->isValidaSimples(), caso.validaSimples);
        EXPECT_FLOAT_EQ(gga->x(), caso.x);
        EXPECT_FLOAT_EQ(gga->y(), caso.y);
    }
}

TEST(CapturasGGA, SateliteZeroZeroContaComoNenhumSatelite) {
    const auto mensagem = receber(linhaFiltrada("signalk-gofree-merrimac.log", 11));
    const auto* gga = dynamic_cast<const TGGA*>(mensagem.get());
    ASSERT_NE(gga, nullptr);
    EXPECT_EQ(gga->satelites(), "00");
    EXPECT_EQ(gga->numeroSatelites(), 0);
}

TEST(CapturasGGA, QualidadeQuatroNaoTemSinalNemPosicao) {
    // The RTK fixes of this capture come with the GN talker, which the line tests refuse; the same
    // fix under the GP talker is taken, and quality 4 is no signal.
    const std::string recebida = linhaFiltrada("nmea-rtk.log", 218);
    ASSERT_EQ(recebida, "$GNGGA,133859.80,4134.50180205,N,09345.03586649,W,4,19,0.7,280.827,M,-31.442,M,5.8,0002*6D");
    EXPECT_FALSE(linhaAceita(recebida));

    const std::string comoGP = "$GP" + recebida.substr(3);
    const auto mensagem = receber(comoGP);
    const auto* gga = dynamic_cast<const TGGA*>(mensagem.get());
    ASSERT_NE(gga, nullptr);
    EXPECT_EQ(gga->qualidade(), "4");
    EXPECT_EQ(gga->sinal(), semSinal);
    EXPECT_EQ(gga->x(), 0.0f);
    EXPECT_EQ(gga->y(), 0.0f);
    EXPECT_FALSE(gga->isValida());
    EXPECT_FALSE(gga->isValidaSimples());
}

TEST(CapturasGGA, ChecksumErradoNaoImpedeUmFixoValido) {
    // The receiver's line with a quality filled in; its checksum "*54" matches neither text.
    const std::string recebida = linhaFiltrada("firefly-II.log", 6);
    std::string comQualidade = recebida;
    comQualidade.insert(recebida.find(",,11,") + 1, "1");
    ASSERT_EQ(comQualidade, "$GPGGA,005947.00,3715.6616,N,12157.6709,W,1,11,0.8,86.0,M,-30.1,M,,*54");

    const auto mensagem = receber(comQualidade);
    const auto* gga = dynamic_cast<const TGGA*>(mensagem.get());
    ASSERT_NE(gga, nullptr);
    EXPECT_TRUE(gga->isValida());
    // 121°57.6709' W = 7317.6709' × 1852 = -13552326.5068 → -13552327.0
    // 37°15.6616' N = 2235.6616' × 1852 = 4140445.2832 → 4140445.25
    EXPECT_FLOAT_EQ(gga->x(), -13552327.0f);
    EXPECT_FLOAT_EQ(gga->y(), 4140445.25f);
}

// ---- lines the line tests refuse ----------------------------------------------------------

struct LinhaRecusada {
    const char* arquivo;
    std::size_t linha;
    const char* texto; // after filtering
    bool umDollar;
    bool virgulasOk;
};

const LinhaRecusada linhasRecusadas[] = {
    // Only the GP talker is taken, whatever the commas.
    {"quectel-l76k-nmea.log", 26, "$GNGGA,055234.200,4739.71890,N,12219.58362,W,1,14,0.9,76.5,M,-21.6,M,,*4A", true,
     false},
    {"sirfstarv-nmea.log", 12, "$GLGGA,020935.000,4404.1351,N,12118.8556,W,1,02,0.9,1123.9,M,-19.6,M,,0000*48", true,
     false},
    {"nmea-rtk.log", 10, "$GNGGA,132819.60,4134.49795459,N,09345.03431408,W,2,10,0.9,278.161,M,-31.442,M,6.6,0133*6A",
     true, false},
    // Colliding packets: a sentence cut by the next one's "$".
    {"gp-320fw-2019-04-07-coldboot.log", 67,
     "$GPGSV,3,3,12,06,08,270,,16,01,090,,02,16,270,$GPGGA,000410.00,0000.0000,N,00000.0000,E,0,00,0.0,,M,,M,,*58",
     false, false},
    {"isync.log", 54, "$GPGSV,4,1,15,02,11,115,36,0$PTNTA,20160203131539,2,T4,000000066,107,3,0,3*18", false, false},
    {"signalk-gofree-merrimac.log", 28,
     "$SDVLW,$SDVLW,,N,322.0,N,$SDVLW,$SDVLW,,N,322.0,N,2328.9,N,$SDVLW,$SDVLW,,N,322.0,N,$SDVLW,$SDVLW,,N,322.0,N,"
     "2328.9,N,2315.4,N*59",
     false, false},
    // A GGA with the rest of another one glued after its checksum: too many commas.
    {"gp-320fw-2019-04-07-coldboot.log", 48,
     "$GPGGA,235952.00,0000.0000,N,00000.0000,E,0,00,0.0,,M,,M,,*00.0000,N,00000.0000,E,0,00,0.0,,M,,M,,*51", true,
     false},
    // A GGA short of fields, and one with extra empty fields.
    {"gp-320fw-2019-04-07-coldboot.log", 96, "$GPGGA,000429.00,0000.0000,N,00000.0000,E,,,M,,M,,*52", true, false},
    {"gp-320fw-2019-04-07-coldboot.log", 52, "$GPGGA,235955.00,0000.0000,N,00000.0000,E,0,00,0.0,,M,,,,,,,,,,,*1E",
     true, false},
    // Identifiers the system does not parse.
    {"pynmea2-data.log", 3, "$GPR00,A,B,C*29", true, false},
    {"pynmea2-data.log", 4, "", false, false}, // "foobar": nothing survives the filter
    {"signalk-n2kd-183-merrimac.log", 1, "$02MWV,327.6,R,1.89,N*62", true, false},
    {"venus634lp.log", 5, "$ST,V6", true, false}, // "$SkyTraq,Venus6"
};

TEST(CapturasLinhasRecusadas, OutroTalkerDoisDollarsOuVirgulasErradasSaoRecusados) {
    for (const LinhaRecusada& caso : linhasRecusadas) {
        SCOPED_TRACE(std::string(caso.arquivo) + ":" + std::to_string(caso.linha));
        const std::string linha = linhaFiltrada(caso.arquivo, caso.linha);
        ASSERT_EQ(linha, caso.texto);
        EXPECT_EQ(isApenasUmDollar(linha), caso.umDollar);
        EXPECT_EQ(isQuantidadeVirgulaOk(linha, false), caso.virgulasOk);
        EXPECT_EQ(receber(linha), nullptr);
    }
}

TEST(CapturasLinhasRecusadas, UmSegundoDollarRecusaUmGGADeVirgulasCertas) {
    // The two-dollar lines above fail the comma test too; this one fails only the dollar test.
    std::string linha = linhaFiltrada("skytraq-dgps.log", 8);
    ASSERT_TRUE(linhaAceita(linha));
    linha.insert(linha.find("1102.537"), "$");
    EXPECT_TRUE(isQuantidadeVirgulaOk(linha, false));
    EXPECT_FALSE(isApenasUmDollar(linha));
}

// ---- course and speed from real VTGs --------------------------------------------------------

struct VTGConferido {
    const char* arquivo;
    std::size_t linha;
    std::int32_t declinacao;
    const char* verdadeiro;
    const char* magnetico;
    const char* nos;
    const char* kmh;
};

// No magnetic course received: the true course's whole degrees plus the declination, taken round
// the compass, with the fraction kept; every number written with the comma.
const VTGConferido vtgsConferidos[] = {
    // "$GPVTG,133.96,T,,,1.93,N,3.57,K,A*74": old style, no "M". 133 - 21 = 112.
    {"haicom-305N.log", 46, -21, "133,96", "112,96", "1,93", "3,57"},
    // 133 + 250 = 383 → 23.
    {"haicom-305N.log", 46, 250, "133,96", "23,96", "1,93", "3,57"},
    // "$GPVTG,251.34,T,,M,0.58,N,1.07,K,A*37": 251 - 300 = -49 → 311.
    {"signalk-gps.log", 4, -300, "251,34", "311,34", "0,58", "1,07"},
};

TEST(CapturasVTG, RumoMagneticoCalculadoEVelocidadesComVirgula) {
    for (const VTGConferido& caso : vtgsConferidos) {
        SCOPED_TRACE(std::string(caso.arquivo) + ":" + std::to_string(caso.linha) + " declinacao " +
                     std::to_string(caso.declinacao));
        const std::string linha = linhaFiltrada(caso.arquivo, caso.linha);
        ASSERT_TRUE(linhaAceita(linha)) << linha;
        const auto mensagem = criarMensagem(linha, false, "42", caso.declinacao);
        const auto* vtg = dynamic_cast<const TVTG*>(mensagem.get());
        ASSERT_NE(vtg, nullptr);
        EXPECT_TRUE(vtg->isValida());
        EXPECT_EQ(vtg->grauVerdadeiro(), caso.verdadeiro);
        EXPECT_EQ(vtg->grauMagnetico(), caso.magnetico);
        EXPECT_EQ(vtg->velocidadeNos(), caso.nos);
        EXPECT_EQ(vtg->velocidadeKmh(), caso.kmh);
    }
}

// ---- counts per capture -------------------------------------------------------------------

struct Contagem {
    const char* arquivo;
    int aceitas;     // lines that pass both line tests
    int ggasValidas; // of those, GGAs that are valid fixes
};

// Counted apart from this code, by a short python3 script written from the rules alone: each
// line (split at LF) keeps only the characters "$*,-." 0-9 A-Z; it is taken when it holds exactly
// one "$", and the text before its first comma is "$GPGGA" with 13 or 14 commas, "$GPVTG" with 8
// or 9, or "$GPZDA" with 5 or 6; a taken GGA is valid when field 6 is "1" or "2" and field 7 is
// a whole number (optional sign) from 1 to 998.
const Contagem contagens[] = {
    {"hemi.log", 538, 6},                        // mostly quality 0, and fixes with 00 satellites
    {"firefly-II.log", 46, 0},                   // every GGA has an empty quality
    {"signalk-gofree-merrimac.log", 426, 0},     // every GGA has 00 satellites
    {"skytraq-dgps.log", 288, 96},               // DGPS throughout
    {"nmea-rtk.log", 72, 72},                    // the GN lines, quality 4 among them, are refused
    {"sirfstarv-nmea.log", 59, 59},              // GL twins refused
    {"quectel-l76k-nmea.log", 0, 0},             // GN talker only
    {"bu353-glonass.log", 37, 8},                // GN and GP mixed
    {"gp-320fw-2019-04-07-coldboot.log", 27, 2}, // broken and glued lines
    {"saab-r4.log", 36, 0},                      // GGAs of 13 commas, without a satellite count
    {"et-332.log", 57, 19},                      // VTGs of 8 commas; escape codes and text lines
};

TEST(CapturasContagem, LinhasAceitasEFixosValidosPorCaptura) {
    for (const Contagem& caso : contagens) {
        SCOPED_TRACE(caso.arquivo);
        int aceitas = 0;
        int ggasValidas = 0;
        for (const std::string& bruta : linhasDaCaptura(caso.arquivo)) {
            const auto mensagem = receber(filtrarSentenca(bruta));
            if (!mensagem) {
                continue;
            }
            ++aceitas;
            const auto* gga = dynamic_cast<const TGGA*>(mensagem.get());
            ggasValidas += gga != nullptr && gga->isValida() ? 1 : 0;
        }
        EXPECT_EQ(aceitas, caso.aceitas);
        EXPECT_EQ(ggasValidas, caso.ggasValidas);
    }
}

} // namespace
