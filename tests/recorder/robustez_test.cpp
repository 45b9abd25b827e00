#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "apoio/arquivos.h"
#include "apoio/mensagens.h"
#include "gps/sentencas.h"
#include "recorder/leitura_gps.h"
#include "track/arquivo_trabalho.h"
#include "track/cifra.h"
#include "util/texto.h"

// Damaged input must never bring the program down: receiver lines and track-file records are
// mutated at random (fixed seeds, so every run feeds the same texts) and handed to every parser,
// with the checks that hold for any text at all.

namespace {

using namespace aerolavra;

// ---- seeds ---------------------------------------------------------------------------------

// Real receiver lines, as the captures in tests/data/nmea hold them.
const std::vector<std::string> sementesSentenca = {
    "$GPGGA,213121.000,4404.1295864,N,12118.8685453,W,2,07,1.2,1102.537,M,-20.300,M,,0000*5F",    // skytraq-dgps
    "$GPGGA,222449,3349.0337,S,01843.9282,E,1,07,02.31,000115.4,M,0033.3,M,,",                    // hp58534a
    "$GPGGA,132820.60,4134.49821229,N,09345.03351845,W,2,09,1.0,278.020,M,-31.442,M,7.6,0133*7E", // nmea-rtk
    "$GPGGA,,,,,,0,,,,M,,M,,*66",                                                                 // hemi
    "$GPVTG,133.96,T,,,1.93,N,3.57,K,A*74",                                                       // haicom-305N
    "$GPVTG,318.0,T,341.9,M,000.0,N,0000.1,K,A",                                                  // hp58534a
    "$GPZDA,195719,16,04,14,-02,00*63\r",                                                         // signalk-gofree
    "$GPGSA,A,3,26,15,21,27,24,09,18,05,29,,,,1.9,1.3,1.4*3\x1b[H\x1b[J\x1b[H\x1b[J3",            // et-332
};

std::string textoPermitidoNoFiltro() {
    std::string permitidos = "$*,-.0123456789";
    for (char c = 'A'; c <= 'Z'; ++c) {
        permitidos.push_back(c);
    }
    return permitidos;
}

// The plain records of the seed fixes, spraying and not.
std::vector<std::string> registrosPlanos() {
    std::vector<std::string> planos;
    for (const std::string& sentenca : sementesSentenca) {
        if (identificadorSentenca(sentenca) == "$GPGGA") {
            const TGGA fixo(sentenca, false, "");
            planos.push_back(textoRegistro(fixo, false));
            planos.push_back(textoRegistro(fixo, true));
        }
    }
    return planos;
}

// ---- what any parsed text must satisfy ----------------------------------------------------

bool identificadorConhecido(std::string_view id) {
    return id == "$GPGGA" || id == "$GPVTG" || id == "$GPZDA";
}

// The whole receive path and every parser, on one text.
void verificarLinha(std::string_view linha) {
    static const std::string permitidos = textoPermitidoNoFiltro();

    // The filter keeps exactly the characters it allows, in order.
    const std::string filtrada = filtrarSentenca(linha);
    std::string esperada;
    std::copy_if(linha.begin(), linha.end(), std::back_inserter(esperada),
                 [](char c) { return permitidos.find(c) != std::string::npos; });
    EXPECT_EQ(filtrada, esperada);

    for (const std::string_view texto : {std::string_view(filtrada), linha}) {
        const std::string_view id = identificadorSentenca(texto);
        EXPECT_EQ(isApenasUmDollar(texto), std::count(texto.begin(), texto.end(), '$') == 1);
        for (const bool formatoArquivo : {false, true}) {
            if (isQuantidadeVirgulaOk(texto, formatoArquivo)) {
                EXPECT_TRUE(identificadorConhecido(id)) << id;
            }
        }

        const auto mensagem = criarMensagem(texto, false, "17", -21);
        ASSERT_EQ(mensagem != nullptr, identificadorConhecido(id)) << id;
        if (mensagem) {
            teste::verificarMensagem(*mensagem, texto, "17");
        }
        // Each kind on any text, whatever its identifier says.
        teste::verificarMensagem(TGGA(texto, true, "17"), texto, "17");
        teste::verificarMensagem(TVTG(texto, true, "17", 200), texto, "17");
        teste::verificarMensagem(TZDA(texto, true, "17"), texto, "17");
    }

    const std::string plano = descriptografar(linha);
    if (!plano.empty()) {
        EXPECT_EQ(plano.size(), linha.find('#'));
    }
}

// ---- mutation ------------------------------------------------------------------------------

class Mutador {
public:
    explicit Mutador(std::uint32_t semente) : gerador_(semente) {}

    std::size_t ate(std::size_t limite) { return std::uniform_int_distribution<std::size_t>(0, limite)(gerador_); }
    char byteQualquer() { return static_cast<char>(ate(255)); }

    std::string mutar(std::string texto, const std::vector<std::string>& outros) {
        const std::size_t passos = 1 + ate(3);
        for (std::size_t p = 0; p < passos; ++p) {
            switch (ate(7)) {
            case 0: // a byte changed to any value
                if (!texto.empty()) {
                    texto[ate(texto.size() - 1)] = byteQualquer();
                }
                break;
            case 1: // a byte of any value inserted anywhere
                texto.insert(ate(texto.size()), 1, byteQualquer());
                break;
            case 2: { // the sentence's own punctuation where it does not belong
                static constexpr std::string_view pontuacao = ",,,$$**#.-\r\n";
                texto.insert(ate(texto.size()), 1, pontuacao[ate(pontuacao.size() - 1)]);
                break;
            }
            case 3: // a piece removed
                if (!texto.empty()) {
                    const std::size_t inicio = ate(texto.size() - 1);
                    texto.erase(inicio, 1 + ate(texto.size() - inicio - 1));
                }
                break;
            case 4: // cut short
                texto.resize(ate(texto.size()));
                break;
            case 5: { // two lines glued, as colliding packets leave them
                const std::string& outro = outros[ate(outros.size() - 1)];
                texto.insert(ate(texto.size()), outro.substr(ate(outro.size())));
                break;
            }
            case 6: { // a field filled with digits, points or signs
                static constexpr std::string_view numerico = "0123456789.-+ ";
                const std::size_t posicao = ate(texto.size());
                std::string enchimento(1 + ate(24), '0');
                for (char& c : enchimento) {
                    c = numerico[ate(numerico.size() - 1)];
                }
                texto.insert(posicao, enchimento);
                break;
            }
            default: // an empty field added or taken away
                if (const std::size_t virgula = texto.find(',', ate(texto.size())); virgula != std::string::npos) {
                    if (ate(1) == 0) {
                        texto.erase(virgula, 1);
                    } else {
                        texto.insert(virgula, ",");
                    }
                }
                break;
            }
        }
        return texto;
    }

private:
    std::mt19937 gerador_;
};

constexpr std::uint32_t sementesAleatorias[] = {1, 20260412, 0xA5A5A5A5u};

// ---- tests: received sentences -------------------------------------------------------------

TEST(RobustezSentenca, SentencasMutadasPassamPorTodosOsParsers) {
    std::vector<std::string> todas = sementesSentenca;
    for (const std::string& plano : registrosPlanos()) {
        todas.push_back(criptografar(plano));
    }
    for (const std::uint32_t semente : sementesAleatorias) {
        Mutador mutador(semente);
        for (int i = 0; i < 3000; ++i) {
            const std::string& origem = todas[mutador.ate(todas.size() - 1)];
            const std::string mutante = mutador.mutar(origem, todas);
            SCOPED_TRACE(testing::PrintToString(mutante));
            verificarLinha(mutante);
            if (testing::Test::HasFatalFailure()) {
                return;
            }
        }
    }
}

TEST(RobustezSentenca, CadaCorteECadaByteInseridoPassamPelosParsers) {
    verificarLinha("");
    for (const std::string& sementeOriginal : sementesSentenca) {
        for (std::size_t tamanho = 0; tamanho <= sementeOriginal.size(); ++tamanho) {
            SCOPED_TRACE("cut at " + std::to_string(tamanho) + ": " + sementeOriginal);
            verificarLinha(std::string_view(sementeOriginal).substr(0, tamanho));
        }
        const std::size_t posicoes[] = {0, 1, 7, sementeOriginal.find('*'), sementeOriginal.size()};
        for (std::size_t posicao : posicoes) {
            posicao = std::min(posicao, sementeOriginal.size());
            for (int byte = 0; byte <= 255; ++byte) {
                std::string mutante = sementeOriginal;
                mutante.insert(posicao, 1, static_cast<char>(byte));
                SCOPED_TRACE("byte " + std::to_string(byte) + " at " + std::to_string(posicao));
                verificarLinha(mutante);
            }
        }
    }
}

TEST(RobustezSentenca, LinhasLongasGuardamCamposEPosicao) {
    // The skytraq-dgps fix with its altitude field stretched so that the line has an exact length,
    // either side of the widths of the field table.
    const std::string inicio = "$GPGGA,213121.000,4404.1295864,N,12118.8685453,W,2,07,1.2,";
    const std::string fim = ",M,-20.300,M,,0000*5F";
    for (const std::size_t tamanho : {254u, 255u, 256u, 257u, 65535u, 65536u, 65537u, 70000u}) {
        SCOPED_TRACE("length " + std::to_string(tamanho));
        const std::string linha = inicio + std::string(tamanho - inicio.size() - fim.size(), '7') + fim;
        ASSERT_EQ(linha.size(), tamanho);
        verificarLinha(linha);
        ASSERT_TRUE(isApenasUmDollar(linha) && isQuantidadeVirgulaOk(linha, false));
        const TGGA fixo(linha, false, "17");
        EXPECT_TRUE(fixo.isValida());
        EXPECT_EQ(fixo.campo(9).size(), tamanho - inicio.size() - fim.size());
        EXPECT_EQ(fixo.campo(15), "5F");
        // Hand-checked in tests/gps/capturas_test.cpp: the same fix as received.
        EXPECT_FLOAT_EQ(fixo.x(), -13480465.0f);
        EXPECT_FLOAT_EQ(fixo.y(), 4896928.0f);
    }
    // Nothing but commas, with and without a checksum at the end.
    for (const std::size_t virgulas : {255u, 256u, 65535u, 70000u}) {
        SCOPED_TRACE(std::to_string(virgulas) + " commas");
        verificarLinha(std::string(virgulas, ','));
        verificarLinha("$GPGGA" + std::string(virgulas, ',') + "*7A ");
    }
    verificarLinha(criptografar(std::string(70000, '5')));
    // Random damage to a long line.
    Mutador mutador(sementesAleatorias[0]);
    const std::string longa = inicio + std::string(66000, '1') + fim;
    for (int i = 0; i < 6; ++i) {
        verificarLinha(mutador.mutar(longa, sementesSentenca));
    }
}

// ---- tests: track-file records -------------------------------------------------------------

TEST(RobustezRegistro, CriptografarEDescriptografarDevolvemOTexto) {
    for (const std::string& plano : registrosPlanos()) {
        EXPECT_EQ(descriptografar(criptografar(plano)), plano);
    }
    // Any text of printable characters, longer ones included.
    for (const std::uint32_t semente : sementesAleatorias) {
        Mutador mutador(semente);
        for (int i = 0; i < 1000; ++i) {
            std::string plano(1 + mutador.ate(i < 990 ? 120 : 4000), ' ');
            for (char& c : plano) {
                c = static_cast<char>(' ' + mutador.ate('~' - ' '));
            }
            const std::string linha = criptografar(plano);
            ASSERT_EQ(descriptografar(linha), plano) << testing::PrintToString(plano);
            // One line of the file each: the scrambled text never holds a line break or a "#".
            EXPECT_EQ(linha.find_first_of("\r\n"), std::string::npos);
            EXPECT_EQ(std::count(linha.begin(), linha.end(), '#'), 1);
        }
    }
}

TEST(RobustezRegistro, RegistroCortadoOuComUmByteTrocadoNaoVolta) {
    for (const std::string& plano : registrosPlanos()) {
        SCOPED_TRACE(plano);
        const std::string linha = criptografar(plano);
        for (std::size_t tamanho = 0; tamanho < linha.size(); ++tamanho) {
            EXPECT_EQ(descriptografar(std::string_view(linha).substr(0, tamanho)), "") << "cut at " << tamanho;
        }
        for (std::size_t posicao = 0; posicao < linha.size(); ++posicao) {
            for (int byte = 0; byte <= 255; ++byte) {
                if (static_cast<char>(byte) == linha[posicao]) {
                    continue;
                }
                std::string mutante = linha;
                mutante[posicao] = static_cast<char>(byte);
                EXPECT_EQ(descriptografar(mutante), "") << "byte " << byte << " at " << posicao;
            }
        }
    }
}

TEST(RobustezRegistro, RegistrosMutadosNuncaVoltamComoOOriginal) {
    const std::vector<std::string> planos = registrosPlanos();
    std::vector<std::string> linhas;
    for (const std::string& plano : planos) {
        linhas.push_back(criptografar(plano));
    }
    for (const std::uint32_t semente : sementesAleatorias) {
        Mutador mutador(semente);
        for (int i = 0; i < 3000; ++i) {
            const std::size_t escolhido = mutador.ate(linhas.size() - 1);
            const std::string mutante = mutador.mutar(linhas[escolhido], linhas);
            if (mutante == linhas[escolhido]) {
                continue;
            }
            const std::string plano = descriptografar(mutante);
            if (!plano.empty()) {
                EXPECT_EQ(plano.size(), mutante.find('#'));
            }
            // Damage after the "#" may leave the same sum ("#+0123 " reads as 123); damage up to the
            // "#" never gives the record back.
            const std::size_t cerquilha = linhas[escolhido].find('#');
            if (mutante.compare(0, cerquilha + 1, linhas[escolhido], 0, cerquilha + 1) != 0) {
                EXPECT_NE(plano, planos[escolhido]) << testing::PrintToString(mutante);
            }
        }
    }
}

// A stored record of every valid fix of real captures reads back as the same fix: DGPS fixes with
// 7 and 8 decimals in the west, GPS fixes in the south-east.
TEST(RobustezRegistro, RegistrosDosFixosDasCapturasVoltamComAMesmaPosicao) {
    const std::filesystem::path pasta = std::filesystem::path(AEROLAVRA_DADOS_TESTE) / "nmea";
    int fixos = 0;
    for (const char* nome : {"skytraq-dgps.log", "nmea-rtk.log", "haicom-305N.log", "hp58534a.log"}) {
        std::ifstream arquivo(pasta / nome, std::ios::binary);
        ASSERT_TRUE(arquivo.is_open()) << nome;
        const std::string conteudo{std::istreambuf_iterator<char>(arquivo), std::istreambuf_iterator<char>()};
        std::size_t numero = 0;
        for (std::size_t inicio = 0; inicio < conteudo.size();) {
            const std::size_t fim = std::min(conteudo.find('\n', inicio), conteudo.size());
            const std::string_view bruta = std::string_view(conteudo).substr(inicio, fim - inicio);
            inicio = fim + 1;
            ++numero;
            const std::string linha = filtrarSentenca(bruta);
            if (!isApenasUmDollar(linha) || !isQuantidadeVirgulaOk(linha, false) ||
                identificadorSentenca(linha) != "$GPGGA") {
                continue;
            }
            const TGGA recebido(linha, false, "17");
            if (!recebido.isValida()) {
                continue;
            }
            ++fixos;
            SCOPED_TRACE(std::string(nome) + ":" + std::to_string(numero));
            for (const bool sprayFechado : {false, true}) {
                const std::string plano = textoRegistro(recebido, sprayFechado);
                const std::string devolvido = descriptografar(criptografar(plano));
                ASSERT_EQ(devolvido, plano);
                ASSERT_TRUE(isApenasUmDollar(devolvido));
                ASSERT_TRUE(isQuantidadeVirgulaOk(devolvido, true));
                const auto mensagem = criarMensagem(devolvido, sprayFechado, "17", 0);
                const auto* gravado = dynamic_cast<const TGGA*>(mensagem.get());
                ASSERT_NE(gravado, nullptr);
                EXPECT_TRUE(gravado->isValidaSimples());
                EXPECT_EQ(gravado->sinal(), recebido.sinal());
                EXPECT_EQ(gravado->x(), recebido.x());
                EXPECT_EQ(gravado->y(), recebido.y());
                EXPECT_EQ(gravado->campo(19), sprayFechado ? "0" : "1");
            }
        }
    }
    // 96 + 72 + 67 + 2 valid GGAs, counted apart from this code as in tests/gps/capturas_test.cpp.
    EXPECT_EQ(fixos, 237);
}

TEST(RobustezRegistro, TextoDoRegistroDeUmFixo) {
    const TGGA fixo("$GPGGA,213121.000,4404.1295864,N,12118.8685453,W,2,07,1.2,1102.537,M,-20.300,M,,0000*5F", false,
                    "17");
    EXPECT_EQ(textoRegistro(fixo, false), "$GPGGA,,4404.1295864,N,12118.8685453,W,2,,,,,,,,,,,,,1");
    EXPECT_EQ(textoRegistro(fixo, true), "$GPGGA,,4404.1295864,N,12118.8685453,W,2,,,,,,,,,,,,,0");
}

// ---- tests: number conversions on random text ----------------------------------------------

// A whole number: blanks (codes 0 to 32) around it, an optional sign, digits, within 32 bits.
std::optional<std::int32_t> inteiroEsperado(std::string_view texto) {
    texto = teste::semBrancos(texto);
    bool negativo = false;
    if (!texto.empty() && (texto.front() == '-' || texto.front() == '+')) {
        negativo = texto.front() == '-';
        texto.remove_prefix(1);
    }
    if (texto.empty() || texto.find_first_not_of("0123456789") != std::string_view::npos) {
        return std::nullopt;
    }
    texto.remove_prefix(std::min(texto.find_first_not_of('0'), texto.size()));
    if (texto.size() > 10) {
        return std::nullopt;
    }
    const long long valor = (negativo ? -1 : 1) * (texto.empty() ? 0LL : std::stoll(std::string(texto)));
    if (valor < INT32_MIN || valor > INT32_MAX) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(valor);
}

// A number with no exponent: blanks around it, an optional sign, digits with at most one comma and
// at least one digit; the value is the C library's reading of it with a point.
std::optional<double> realEsperadoSemExpoente(std::string_view texto) {
    texto = teste::semBrancos(texto);
    std::string normalizado(texto);
    std::size_t i = 0;
    if (i < texto.size() && (texto[i] == '-' || texto[i] == '+')) {
        ++i;
    }
    std::size_t digitos = 0;
    bool virgula = false;
    for (; i < texto.size(); ++i) {
        if (texto[i] >= '0' && texto[i] <= '9') {
            ++digitos;
        } else if (texto[i] == ',' && !virgula) {
            virgula = true;
            normalizado[i] = '.';
        } else {
            return std::nullopt;
        }
    }
    if (digitos == 0) {
        return std::nullopt;
    }
    return std::strtod(normalizado.c_str(), nullptr);
}

std::string textoAleatorio(Mutador& mutador, std::string_view alfabeto, std::size_t maximo) {
    std::string texto(mutador.ate(maximo), ' ');
    for (char& c : texto) {
        c = alfabeto[mutador.ate(alfabeto.size() - 1)];
    }
    return texto;
}

TEST(RobustezConversao, TextoParaInteiroERealSeguemARegraEmTextoAleatorio) {
    static constexpr char letras[] = "0123456789000+-,. \t\r\0xeE";
    static constexpr std::string_view alfabeto(letras, sizeof letras - 1);
    for (const std::uint32_t semente : sementesAleatorias) {
        Mutador mutador(semente);
        for (int i = 0; i < 4000; ++i) {
            std::string texto = textoAleatorio(mutador, alfabeto, i % 2 == 0 ? 6 : 14);
            if (i % 50 == 0) {
                texto = std::to_string(static_cast<long long>(INT32_MAX) + static_cast<long long>(mutador.ate(4)) - 2);
                texto.insert(0, mutador.ate(1) == 0 ? "-" : " 000");
            }
            SCOPED_TRACE(testing::PrintToString(texto));

            EXPECT_EQ(textoParaInteiro(texto), inteiroEsperado(texto));

            const auto real = textoParaReal(texto);
            if (real) {
                EXPECT_TRUE(std::isfinite(*real));
            }
            if (texto.find_first_of("eE") == std::string::npos) {
                // The decimal mark is the comma only: a point never converts.
                const auto esperado = realEsperadoSemExpoente(texto);
                EXPECT_EQ(real, esperado);
            }
        }
    }
}

TEST(RobustezConversao, CoordenadaDeTextoAleatorioTemOSinalDoHemisferio) {
    static constexpr std::string_view alfabeto = "0123456789012345678901234567890123456789..,- x";
    static constexpr std::string_view hemisferios[] = {"N", "S", "E", "W", "", "n", "NS"};
    for (const std::uint32_t semente : sementesAleatorias) {
        Mutador mutador(semente);
        for (int i = 0; i < 4000; ++i) {
            const std::string texto = textoAleatorio(mutador, alfabeto, 16);
            const std::string_view ns = hemisferios[mutador.ate(std::size(hemisferios) - 1)];
            const std::string_view ew = hemisferios[mutador.ate(std::size(hemisferios) - 1)];
            const bool isLatitude = mutador.ate(1) == 0;
            SCOPED_TRACE(texto + " " + std::string(ns) + " " + std::string(ew) +
                         (isLatitude ? " latitude" : " longitude"));
            const auto metros = converterCoordenada(ns, ew, texto, isLatitude);
            if (!metros) {
                continue;
            }
            EXPECT_TRUE(std::isfinite(*metros));
            // North and east are positive, south and west negative; a latitude reads only N and S.
            const std::string_view hemisferio = isLatitude ? ns : ew;
            if (hemisferio == (isLatitude ? "N" : "E")) {
                EXPECT_GE(*metros, 0.0);
            } else if (hemisferio == (isLatitude ? "S" : "W")) {
                EXPECT_LE(*metros, 0.0);
            }
        }
    }
}

} // namespace

// ---- tests: the reading loop ----------------------------------------------------------------

// Settings and sensor that change at random under the loop.
struct FonteAleatoria : TFonteLeitura {
    explicit FonteAleatoria(Mutador& m) : mutador(m) {}
    Mutador& mutador;
    std::int32_t intervaloGravacao() override { return static_cast<std::int32_t>(mutador.ate(6)) - 1; }
    std::int32_t portaGPS() override { return mutador.ate(3) == 0 ? 6 : 1; }
    std::int32_t rumoMagnetico() override { return static_cast<std::int32_t>(mutador.ate(720)) - 360; }
    std::string idTrabalho() override { return std::to_string(mutador.ate(99)); }
    bool lerSensorSpray() override { return mutador.ate(1) == 0; }
};

// Mutated sentences and records, random bytes and endless lines, in pieces of any size, with
// the settings, the valve and playback changing under the loop: it never fails, holds at most
// one bounded partial line, and every record it writes reads back as a fix.
TEST(RobustezLeitura, FluxosMutadosEAleatoriosPassamPeloLaco) {
    std::vector<std::string> todas = sementesSentenca;
    for (const std::string& plano : registrosPlanos()) {
        todas.push_back(plano);
    }
    const teste::PastaTemporaria pasta;
    const std::string arquivo = (pasta / "trabalho1.rtv").string();
    for (const std::uint32_t semente : sementesAleatorias) {
        Mutador mutador(semente);
        FonteAleatoria fonte(mutador);
        TEstadoGravacao estado;
        TLeituraGPS leitura(estado, fonte);
        leitura.definirProcessarEventos([&] {
            if (mutador.ate(200) == 0) {
                leitura.acrescentar(todas[mutador.ate(todas.size() - 1)] + "\r\n"); // arrives while busy
            }
        });
        ASSERT_TRUE(abrirGravacao(estado, leitura, arquivo, true, {}, {}));
        std::string fluxo;
        for (int i = 0; i < 6000; ++i) {
            switch (mutador.ate(9)) {
            case 0: // any bytes
                for (std::size_t n = mutador.ate(300); n > 0; --n) {
                    fluxo += static_cast<char>(mutador.ate(255));
                }
                break;
            case 1: // a line far longer than any sentence
                fluxo.append(mutador.ate(20000), static_cast<char>('0' + mutador.ate(9)));
                break;
            default:
                fluxo += mutador.mutar(todas[mutador.ate(todas.size() - 1)], todas);
                break;
            }
            static constexpr std::string_view quebras[] = {"\r\n", "\n", "\r", ""};
            fluxo += quebras[mutador.ate(3)];
            estado.simulando = mutador.ate(4) == 0;
            estado.aceitarProximaLeitura = mutador.ate(8) == 0;
            // Handed over in pieces of any size.
            while (!fluxo.empty() && mutador.ate(1) == 0) {
                const std::size_t pedaco = std::min(fluxo.size(), 1 + mutador.ate(400));
                leitura.acrescentar(std::string_view(fluxo).substr(0, pedaco));
                fluxo.erase(0, pedaco);
                ASSERT_LE(leitura.pendente().size(), TLeituraGPS::limiteLinhaPendente + 400);
                ASSERT_LE(leitura.ultimas().size(), TLeituraGPS::quantidadeUltimas);
            }
        }
        leitura.acrescentar(fluxo + "\n");
        std::size_t registros = 0;
        lerRegistros(arquivo, [&](std::string_view plano) {
            ++registros;
            EXPECT_EQ(std::count(plano.begin(), plano.end(), ','), 19) << plano;
            EXPECT_TRUE(TGGA(plano, false, "").isLatitudeOk()) << plano;
        });
        EXPECT_EQ(registros, leitura.leiturasGravadas());
        EXPECT_EQ(estado.leituras.size(), leitura.leiturasGravadas());
        EXPECT_GT(leitura.leiturasGravadas(), 0u);
        estado.encerrarGravacao();
    }
}
