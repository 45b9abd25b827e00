// Playback of a recorded flight: one line per tick, the skip over slow course records, and a
// played file recorded again through the reading loop into the open job.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "apoio/arquivos.h"
#include "recorder/leitura_gps.h"
#include "recorder/reproducao.h"
#include "track/arquivo_trabalho.h"
#include "track/cifra.h"

namespace aerolavra::teste {
namespace {

namespace fs = std::filesystem;

// A stored fix `i` metres (roughly) north of a place, sprayed on every third.
std::string registro(int i, bool pulverizando) {
    char texto[96];
    std::snprintf(texto, sizeof texto, "$GPGGA,,2150.%04d,S,04730.0000,W,1,,,,,,,,,,,,,%c", 5000 - i,
                  pulverizando ? '1' : '0');
    return texto;
}

// A course record as a playback file carries it, its km/h field as given.
std::string curso(const std::string& kmh) {
    return "$GPVTG,054.7,T,,M,005.5,N," + kmh + ",K,,,,,,1";
}

struct FonteTeste : TFonteLeitura {
    std::int32_t porta = portaSimulacao;
    bool fechada = true;
    std::int32_t intervaloGravacao() override { return 1; }
    std::int32_t portaGPS() override { return porta; }
    std::int32_t rumoMagnetico() override { return 0; }
    std::string idTrabalho() override { return "4"; }
    bool lerSensorSpray() override { return fechada; }
};

class Reproducao : public ::testing::Test {
protected:
    // A playback file: plain lines as they are, the others scrambled as records.
    std::string arquivo(const std::vector<std::string>& registros, const std::vector<std::string>& planas = {}) {
        std::string texto;
        for (const std::string& linha : planas) {
            texto += linha + "\r\n";
        }
        for (const std::string& r : registros) {
            texto += criptografar(r) + "\r\n";
        }
        const fs::path caminho = pasta / "voo.rtv";
        gravarArquivo(caminho, texto);
        return caminho.string();
    }

    // Ticks until the file hands nothing; each tick's line, in order.
    std::vector<std::string> tocar(TReproducao& r) {
        std::vector<std::string> linhas;
        while (const auto linha = r.proximaLinha(0, "4")) {
            linhas.push_back(*linha);
        }
        return linhas;
    }

    PastaTemporaria pasta;
};

// A job's own file of header, phase and 100 records is played line by line in full: 111 ticks,
// and through the reading loop into a new job the 100 fixes are recorded again, with the valve
// from the sensor on port 5 and from each record's own flag on port 6.
TEST_F(Reproducao, aRecordedJobIsPlayedLineByLineAndRecordedAgain) {
    std::vector<std::string> registros;
    for (int i = 0; i < 100; ++i) {
        registros.push_back(registro(i, i % 3 == 0));
    }
    const std::string origem = (pasta / "trabalho3.rtv").string();
    {
        TArquivoTrabalho original;
        ASSERT_TRUE(original.criar(
            origem,
            CabecalhoTrabalho{"Fazenda", "Talhão", "Piloto", "123", "Avião", "PP-AER", "Produto", "40", "1", "18"},
            DadosFase{"01/03/2025 10:00:00", 0, "pc", "2025.03.01", 1, "18"}));
        for (const std::string& r : registros) {
            ASSERT_TRUE(original.gravarRegistro(r));
        }
    }

    struct Caso {
        std::int32_t porta;
        bool sensorFechado;
        bool flagsDoArquivo; // else every record takes the sensor's state
    };
    for (const Caso c : {Caso{portaSimulacao, true, false}, Caso{portaSimulacaoComSpray, false, true}}) {
        SCOPED_TRACE(c.porta);
        TEstadoGravacao estado;
        FonteTeste fonte;
        fonte.porta = c.porta;
        fonte.fechada = c.sensorFechado;
        TLeituraGPS leitura(estado, fonte);
        const std::string destino = (pasta / ("trabalho4-" + std::to_string(c.porta) + ".rtv")).string();
        ASSERT_TRUE(abrirGravacao(estado, leitura, destino, true, CabecalhoTrabalho{}, DadosFase{}));
        estado.simulando = true;

        TReproducao reproducao;
        ASSERT_TRUE(reproducao.abrir(origem));
        EXPECT_EQ(reproducao.velocidadeSimulacao(), 0);
        int ticks = 0;
        int vazias = 0;
        while (const auto linha = reproducao.proximaLinha(0, "4")) {
            ++ticks;
            vazias += linha->empty() ? 1 : 0;
            leitura.acrescentar(*linha + "\r\n");
        }
        EXPECT_EQ(ticks, 111);
        EXPECT_EQ(vazias, 11);
        EXPECT_EQ(leitura.leiturasGravadas(), 100u);
        estado.encerrarGravacao();

        std::vector<std::string> gravados;
        ASSERT_TRUE(lerRegistros(destino, [&](std::string_view r) { gravados.emplace_back(r); }));
        ASSERT_EQ(gravados.size(), registros.size());
        for (std::size_t i = 0; i < gravados.size(); ++i) {
            std::string esperado = registros[i];
            if (!c.flagsDoArquivo) {
                esperado.back() = c.sensorFechado ? '0' : '1';
            }
            EXPECT_EQ(gravados[i], esperado) << i;
        }
    }
}

// A course record of 50 km/h or less skips, within the same tick, every line up to the next
// course record faster than that, which is the one handed over; the tick after starts afresh.
TEST_F(Reproducao, aSlowCourseSkipsToTheNextFastOneInOneTick) {
    std::vector<std::string> registros{registro(0, true), curso("030.0")};
    for (int i = 1; i <= 50; ++i) {
        registros.push_back(registro(i, true));
    }
    registros.push_back(curso("120.0"));
    registros.push_back(registro(51, true));

    TReproducao r;
    ASSERT_TRUE(r.abrir(arquivo(registros)));
    EXPECT_EQ(r.proximaLinha(0, "4"), registro(0, true));
    EXPECT_EQ(r.proximaLinha(0, "4"), curso("120.0"));
    EXPECT_EQ(r.velocidadeSimulacao(), 120.0);
    EXPECT_EQ(r.proximaLinha(0, "4"), registro(51, true));
    EXPECT_EQ(r.velocidadeSimulacao(), 51.0);
    EXPECT_EQ(r.proximaLinha(0, "4"), std::nullopt);
}

// What each course record does to the speed, and so to the skip. A speed that is not a number
// keeps the one before it: at the start of a tick that lets the record through, in a skip the
// skip goes on.
TEST_F(Reproducao, courseRecordsSetTheSpeedAndOddOnesKeepThePreviousOne) {
    struct Caso {
        const char* nome;
        std::vector<std::string> registros;
        std::vector<std::string> entregues;
        double velocidadeFinal;
    };
    const std::string a = registro(1, true);
    const std::string b = registro(2, false);
    const Caso casos[] = {
        {"exactly 50 is slow", {curso("050.0"), a, curso("050.1"), b}, {curso("050.1"), b}, 51},
        {"an empty speed is 0", {curso(""), a, curso("60"), b}, {curso("60"), b}, 51},
        {"no number at the start of a tick", {curso("abc"), a}, {curso("abc"), a}, 51},
        {"no number inside a skip", {curso("30"), a, curso("1x"), b, curso("80"), a}, {curso("80"), a}, 51},
        {"the file ends inside a skip", {a, curso("12.5"), b}, {a}, 12.5},
        {"a received sentence is no speed record",
         {"$GPVTG,054.7,T,,M,005.5,N,010.2,K", a},
         {"$GPVTG,054.7,T,,M,005.5,N,010.2,K", a},
         51},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TReproducao r;
        ASSERT_TRUE(r.abrir(arquivo(c.registros)));
        EXPECT_EQ(tocar(r), c.entregues);
        EXPECT_EQ(r.velocidadeSimulacao(), c.velocidadeFinal);
        // Once the file has ended every tick hands nothing and changes nothing.
        EXPECT_EQ(r.proximaLinha(0, "4"), std::nullopt);
        EXPECT_EQ(r.velocidadeSimulacao(), c.velocidadeFinal);
    }
}

TEST_F(Reproducao, eachTickHandsOneWholeLine) {
    // Plain and damaged lines hand their tick as empty text; a record whose text unscrambles to
    // a line break of its own still hands one line.
    const std::string comQuebra = "$GPGGA,,2150.0000,S,\n04730.0000,W,1,,,,,,,,,,,,,1";
    ASSERT_EQ(descriptografar(criptografar(comQuebra)), comQuebra);
    const std::string danificado = criptografar(registro(3, true)).replace(4, 1, "X");
    TReproducao r;
    ASSERT_TRUE(r.abrir(arquivo({comQuebra}, {"Fazenda #2", "$GDGPS,01/03/2025,0,pc", danificado})));
    EXPECT_EQ(tocar(r), (std::vector<std::string>{"", "", "", "$GPGGA,,2150.0000,S,04730.0000,W,1,,,,,,,,,,,,,1"}));
}

TEST_F(Reproducao, aFlightThatCannotBeReadDoesNotStart) {
    TReproducao r;
    EXPECT_FALSE(r.abrir((pasta / "ausente.demo").string()));
    EXPECT_FALSE(r.abrir(pasta.caminho().string())); // a folder
    EXPECT_FALSE(r.aberto());
    EXPECT_EQ(r.proximaLinha(0, "4"), std::nullopt); // a tick after a failed start does nothing
    r.fechar();

    ASSERT_TRUE(r.abrir(arquivo({registro(0, true)})));
    r.fechar();
    EXPECT_FALSE(r.aberto());
    EXPECT_EQ(r.proximaLinha(0, "4"), std::nullopt);
}

TEST_F(Reproducao, demonstrationFlightsLieBesideTheTrackFiles) {
    ::setenv("AEROLAVRA_HOME", pasta.caminho().c_str(), 1);
    EXPECT_EQ(caminhoArquivoDemonstracao(1), (pasta / "trabalhos" / "ArquivoVoo1.demo").string());
    EXPECT_EQ(caminhoArquivoDemonstracao(2), (pasta / "trabalhos" / "ArquivoVoo2.demo").string());
    ::unsetenv("AEROLAVRA_HOME");
}

} // namespace
} // namespace aerolavra::teste
