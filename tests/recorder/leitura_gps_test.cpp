// The reading loop on scripted streams: which fixes are accepted and stored, with which spray
// flag, what the screens are told, and how received text is cut into lines.

#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <stdexcept>
#include <unistd.h>

#include "apoio/arquivos.h"
#include "recorder/leitura_gps.h"
#include "track/cifra.h"

namespace aerolavra::teste {
namespace {

// A fix at the given minutes of latitude south and longitude west (1 minute = 1852 m).
std::string gga(double minutosLat, double minutosLon = 15.5678, int qualidade = 1, int satelites = 8) {
    char linha[128];
    std::snprintf(linha, sizeof linha, "$GPGGA,123519,22%07.4f,S,047%07.4f,W,%d,%02d,0.9,545.4,M,46.9,M,,*47",
                  minutosLat, minutosLon, qualidade, satelites);
    return linha;
}

std::string vtg(double kmh) {
    char linha[96];
    std::snprintf(linha, sizeof linha, "$GPVTG,054.7,T,034.4,M,005.5,N,%05.1f,K*2C", kmh);
    return linha;
}

// Settings and sensor as a test scripts them.
struct FonteTeste : TFonteLeitura {
    std::int32_t intervalo = 1;
    std::int32_t porta = 1;
    std::int32_t rumo = 0;
    std::string id = "7";
    bool fechada = true;
    bool falhar = false; // the settings cannot be read
    std::int32_t intervaloGravacao() override {
        if (falhar) {
            throw std::runtime_error("banco fechado");
        }
        return intervalo;
    }
    std::int32_t portaGPS() override { return porta; }
    std::int32_t rumoMagnetico() override { return rumo; }
    std::string idTrabalho() override { return id; }
    bool lerSensorSpray() override { return fechada; }
};

struct OuvinteTeste : TOuvinteLeitura {
    std::vector<std::string> titulos, sinais, velocidades, graus, sprays, listadas;
    void linhaListada(std::string_view linha) override { listadas.emplace_back(linha); }
    void tituloRecepcao(std::string_view sinal, std::uint32_t) override { titulos.emplace_back(sinal); }
    void sinal(std::string_view sinal, std::uint32_t) override { sinais.emplace_back(sinal); }
    void velocidade(std::string_view texto) override { velocidades.emplace_back(texto); }
    void grauMagnetico(std::string_view texto) override { graus.emplace_back(texto); }
    void spray(std::string_view texto, std::uint32_t cor) override {
        sprays.push_back(std::string(texto) + (cor == corSprayLigado ? " verde" : " vermelho"));
    }
};

class LeituraGPS : public ::testing::Test {
protected:
    void SetUp() override {
        leitura.adicionarOuvinte(&ouvinte);
        ASSERT_TRUE(abrirGravacao(estado, leitura, arquivo(), true, CabecalhoTrabalho{}, DadosFase{}));
    }
    std::string arquivo() const { return (pasta / "trabalho7.rtv").string(); }

    // One line as the receiver sends it.
    void receber(const std::string& linha, bool fechada) {
        fonte.fechada = fechada;
        leitura.acrescentar(linha + "\r\n");
    }
    void receber(const std::string& linha) { receber(linha, fonte.fechada); }

    // The plain records in the file, in order.
    std::vector<std::string> registros() {
        std::vector<std::string> lidos;
        lerRegistros(arquivo(), [&](std::string_view r) { lidos.emplace_back(r); });
        return lidos;
    }
    // The flags ("1" spraying) of the stored records.
    std::string flags() {
        std::string texto;
        for (const std::string& r : registros()) {
            texto += r.back();
        }
        return texto;
    }

    PastaTemporaria pasta;
    TEstadoGravacao estado;
    FonteTeste fonte;
    TLeituraGPS leitura{estado, fonte};
    OuvinteTeste ouvinte;
};

TEST_F(LeituraGPS, storesEveryAcceptedFixAtIntervalOne) {
    receber(vtg(60));
    for (int i = 0; i < 5; ++i) {
        receber(gga(30.1 + i * 0.01), i % 2 == 0);
    }
    EXPECT_EQ(estado.leituras.size(), 5u);
    const auto lidos = registros();
    ASSERT_EQ(lidos.size(), 5u);
    EXPECT_EQ(lidos[0], "$GPGGA,,2230.1000,S,04715.5678,W,1,,,,,,,,,,,,,0");
    EXPECT_EQ(lidos[1], "$GPGGA,,2230.1100,S,04715.5678,W,1,,,,,,,,,,,,,1");
    EXPECT_EQ(flags(), "01010");
    // The stored fixes carry the job and the valve state they were taken with.
    EXPECT_EQ(estado.leituras[1]->idTrabalho(), "7");
    EXPECT_FALSE(estado.leituras[1]->sprayFechado());
    EXPECT_EQ(estado.ultimaLeitura, estado.leituras.back().get());
    EXPECT_EQ(leitura.leiturasGravadas(), 5u);
}

// Scripted streams at speed: which fixes are stored for an interval and the valve at each fix
// ('f' closed, 'a' open). The counter counts every fix, and a change of the valve stores the
// next accepted fix whatever the counter says.
TEST_F(LeituraGPS, storingRuleFollowsTheIntervalAndEveryValveChange) {
    struct Caso {
        std::int32_t intervalo;
        std::string valvula;  // one letter per fix
        std::string gravados; // 'x' where a fix is stored
        std::string flagsEsperadas;
    };
    const Caso casos[] = {
        {1, "ffff", "xxxx", "0000"},
        {2, "ffffff", "x.x.x.", "000"},      // the first fix differs from the initial "open" state
        {4, "aaaaaaaaa", "...x...x.", "11"}, // no change: the counter alone
        {4, "ffffffffff", "x...x...x.", "000"},
        {4, "ffaaaffaff", "x.x..x.xx.", "01010"},
        {0, "ffaa", "....", ""}, // an interval below 1 stores nothing
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << "intervalo " << c.intervalo << " " << c.valvula);
        TEstadoGravacao e;
        FonteTeste f;
        f.intervalo = c.intervalo;
        TLeituraGPS l(e, f);
        const std::string caminho = (pasta / "caso.rtv").string();
        ASSERT_TRUE(abrirGravacao(e, l, caminho, true, {}, {}));
        l.acrescentar(vtg(60) + "\n");
        std::string gravados;
        for (std::size_t i = 0; i < c.valvula.size(); ++i) {
            f.fechada = c.valvula[i] == 'f';
            const std::size_t antes = e.leituras.size();
            l.acrescentar(gga(30 + 0.001 * i) + "\n");
            gravados += e.leituras.size() > antes ? 'x' : '.';
        }
        EXPECT_EQ(gravados, c.gravados);
        std::string lidas;
        lerRegistros(caminho, [&](std::string_view r) { lidas += r.back(); });
        EXPECT_EQ(lidas, c.flagsEsperadas);
        EXPECT_EQ(l.leiturasAceitas(), c.valvula.size()); // accepted whether stored or not
    }
}

// Slow fixes are rejected but still counted: when the counter passes a multiple of the interval
// among them, the next accepted fixes wait for the next multiple.
TEST_F(LeituraGPS, aMultiplePassedAmongRejectedFixesStoresNothingUntilTheNext) {
    fonte.intervalo = 4;
    fonte.fechada = false; // spraying from the start, as the state before the job: no change
    std::string gravados;
    const auto fixo = [&](double kmh) {
        receber(vtg(kmh));
        const std::size_t antes = estado.leituras.size();
        const auto aceitas = leitura.leiturasAceitas();
        receber(gga(30.0 + 0.001 * static_cast<double>(gravados.size())));
        gravados += estado.leituras.size() > antes ? 'x' : leitura.leiturasAceitas() > aceitas ? '.' : 'r';
    };
    for (const double kmh : {60.0, 60.0, 60.0, 60.0, 60.0, 60.0, 10.0, 10.0, 10.0, 60.0, 60.0, 60.0, 60.0}) {
        fixo(kmh);
    }
    // Counter:               1  2  3  4  1  2  3  4  5  6  7  8  9
    EXPECT_EQ(gravados, std::string("...x..rrr..x."));
    EXPECT_EQ(flags(), "11");
}

// The speed falls to 0 on a course sentence without its km/h and when the job screen opens: the
// first fix after opening is taken at any speed, the second slow one is not.
TEST_F(LeituraGPS, speedFallsToZeroOnAnEmptyKmhFieldAndWhenTheJobOpens) {
    receber(vtg(60));
    receber(gga(30.0));
    receber(gga(30.1));
    EXPECT_EQ(leitura.leiturasAceitas(), 2u);
    receber("$GPVTG,054.7,T,034.4,M,005.5,N,,K*2C");
    EXPECT_EQ(estado.velocidadeAtual, 0.0);
    receber(gga(30.2));
    EXPECT_EQ(leitura.leiturasAceitas(), 2u);

    receber(vtg(60));
    ASSERT_TRUE(abrirGravacao(estado, leitura, arquivo(), false, CabecalhoTrabalho{}, DadosFase{}));
    EXPECT_EQ(estado.velocidadeAtual, 0.0);
    receber(gga(30.3));
    receber(gga(30.4));
    EXPECT_EQ(leitura.leiturasAceitas(), 3u);
}

// A coordinate that does not read as degrees and minutes would put the fix at (0, 0); it is not
// taken, so it neither moves the aircraft, nor is stored, nor pins the sprayed extent there.
TEST_F(LeituraGPS, aFixWhoseCoordinatesDoNotConvertIsNeitherAcceptedNorStored) {
    receber(vtg(60));
    for (const char* posicao :
         {",,S,,W,", ",2230.0X00,S,04715.5678,W,", ",NAN,S,NAN,W,", ",1E999,S,1E999,W,", ",2230.1000,S,4715.5678,W,"}) {
        SCOPED_TRACE(posicao);
        receber(std::string("$GPGGA,123519") + posicao + "1,08,0.9,545.4,M,46.9,M,,*47", false);
        EXPECT_EQ(ouvinte.sinais.back(), "GPS");
    }
    EXPECT_EQ(leitura.leiturasAceitas(), 0u);
    EXPECT_EQ(estado.ultimaLeitura, nullptr);
    EXPECT_TRUE(estado.extensao.primeiraLeitura);
    EXPECT_TRUE(registros().empty());

    receber(gga(30.0), false);
    const TGGA esperado(gga(30.0), false, "7");
    EXPECT_EQ(registros().size(), 1u);
    EXPECT_EQ(estado.extensao.xMin, esperado.x());
    EXPECT_EQ(estado.extensao.yMax, esperado.y());
}

TEST_F(LeituraGPS, slowFixesAreRejectedExceptTheFirstAfterOpening) {
    receber(gga(30.0)); // at speed 0: the first fix is taken
    struct Passo {
        double kmh;
        bool aceito;
    };
    for (const Passo p : {Passo{50.0, false}, Passo{50.1, true}, Passo{10.0, false}, Passo{120.0, true}}) {
        SCOPED_TRACE(p.kmh);
        const auto antes = leitura.leiturasAceitas();
        receber(vtg(p.kmh));
        receber(gga(30.2));
        EXPECT_EQ(leitura.leiturasAceitas() - antes, p.aceito ? 1u : 0u);
    }
    EXPECT_EQ(estado.leituras.size(), 3u);
    // Rejected fixes still show their signal.
    EXPECT_EQ(ouvinte.sinais.size(), 5u);
    EXPECT_EQ(ouvinte.velocidades.back(), "Velocidade: 005,5 Kt");
    EXPECT_EQ(ouvinte.graus.back(), "Grau Magn\xE9tico: 034.4\xB0");

    // A fix without signal is shown in red words and never taken.
    receber(gga(30.3, 15.5678, 0));
    EXPECT_EQ(ouvinte.sinais.back(), "Sem Sinal");
    EXPECT_EQ(estado.leituras.size(), 3u);
}

TEST_F(LeituraGPS, playbackTakesRecordLinesWithoutSpeedOrSatellites) {
    estado.simulando = true;
    TGGA origem(gga(30.0, 15.0, 1, 0), true, "7");
    const std::string registro = textoRegistro(origem, false); // satellites and everything else empty
    receber(registro);
    receber(registro);
    EXPECT_EQ(leitura.leiturasAceitas(), 2u);
    receber(gga(30.0)); // a live sentence does not have the record's commas
    EXPECT_EQ(leitura.leiturasAceitas(), 2u);
    EXPECT_EQ(registros().size(), 2u);
}

TEST_F(LeituraGPS, recordedFilePortTakesTheFlagFromTheLine) {
    estado.simulando = true;
    fonte.porta = 6;
    TGGA origem(gga(30.0), true, "7");
    // Only "1" is spraying: any other flag is not.
    for (const auto& [flag, sensor] : {std::pair{'1', true}, std::pair{'0', false}, std::pair{'1', false},
                                       std::pair{'2', false}, std::pair{'1', false}, std::pair{'X', false}}) {
        std::string linha = textoRegistro(origem, true);
        linha.back() = flag;
        receber(linha, sensor);
    }
    EXPECT_EQ(flags(), "101010");
    EXPECT_EQ(ouvinte.sprays, (std::vector<std::string>{"Spray On verde", "Spray Off vermelho", "Spray On verde",
                                                        "Spray Off vermelho", "Spray On verde", "Spray Off vermelho"}));
}

TEST_F(LeituraGPS, sprayedExtentIgnoresJumpsOfAKilometreOrMore) {
    receber(vtg(60));
    const double metro = 1.0 / 1852; // minutes of latitude
    receber(gga(30.0), false);
    const TGGA primeiro(gga(30.0), false, "7");
    receber(gga(30.0 + 1200 * metro), false); // 1200 m north: a jump
    const TExtensao& e = estado.extensao;
    EXPECT_DOUBLE_EQ(e.yMin, primeiro.y());
    EXPECT_DOUBLE_EQ(e.yMax, primeiro.y());
    receber(gga(30.0 + 100 * metro), false); // 100 m from the first
    EXPECT_NEAR(e.yMax - e.yMin, 100, 0.5);
    EXPECT_DOUBLE_EQ(e.xMin, e.xMax);
    // Fixes flown without spraying do not widen it.
    receber(gga(30.0 + 500 * metro), true);
    EXPECT_NEAR(e.yMax - e.yMin, 100, 0.5);
}

// Flying east and then west past the start: both sides of the extent move, and north-south stays.
TEST_F(LeituraGPS, sprayedExtentFollowsAnEastWestFlight) {
    receber(vtg(60));
    const double metro = 1.0 / 1852; // minutes of longitude
    const double inicio = 15.5678;
    // West longitudes: fewer minutes is further east.
    for (const double leste : {0.0, 150.0, 300.0, 100.0, -200.0, -50.0}) {
        receber(gga(30.0, inicio - leste * metro), false);
    }
    const TGGA maisLeste(gga(30.0, inicio - 300 * metro), false, "7");
    const TGGA maisOeste(gga(30.0, inicio + 200 * metro), false, "7");
    const TExtensao& e = estado.extensao;
    EXPECT_DOUBLE_EQ(e.xMax, maisLeste.x());
    EXPECT_DOUBLE_EQ(e.xMin, maisOeste.x());
    EXPECT_NEAR(e.xMax - e.xMin, 500, 0.5);
    EXPECT_DOUBLE_EQ(e.yMin, e.yMax);
    EXPECT_DOUBLE_EQ(e.yMin, maisLeste.y());
}

TEST_F(LeituraGPS, cutsReceivedTextIntoLinesWhateverThePieces) {
    receber(vtg(60));
    const std::string linha = gga(30.0);
    leitura.acrescentar(linha.substr(0, 10));
    leitura.acrescentar(linha.substr(10, 20));
    EXPECT_EQ(leitura.leiturasAceitas(), 0u); // waits for the line break
    EXPECT_EQ(leitura.pendente(), linha.substr(0, 30));
    leitura.acrescentar(linha.substr(30) + "\r");
    EXPECT_EQ(leitura.leiturasAceitas(), 1u);
    leitura.acrescentar("\n" + linha + "\n" + linha + "\r\n" + linha.substr(0, 5));
    EXPECT_EQ(leitura.leiturasAceitas(), 3u);
    EXPECT_EQ(leitura.pendente(), linha.substr(0, 5));
    // A CR LF is one break, also when its LF comes in the next piece; a lone CR is one too.
    EXPECT_EQ(leitura.linhasLidas(), 4u);
    leitura.acrescentar(linha.substr(5) + "\r");
    leitura.acrescentar("\n" + linha + "\r");
    leitura.acrescentar(linha + "\r\n");
    EXPECT_EQ(leitura.linhasLidas(), 7u);
    EXPECT_EQ(leitura.leiturasAceitas(), 6u);
}

// A line too long to be a sentence is dropped up to its break whatever the pieces: a fix at its
// tail is never taken as a line of its own, and the line after it always is.
TEST_F(LeituraGPS, anOverLongLineIsDroppedToItsBreakHoweverTheBytesArrive) {
    receber(vtg(60));
    const std::string longa = std::string(5000, '7') + gga(30.0) + "\r\n" + gga(30.1) + "\r\n";
    for (const std::size_t pedaco :
         {longa.size(), std::size_t{1}, std::size_t{100}, std::size_t{4097}, std::size_t{5000}, std::size_t{5001}}) {
        SCOPED_TRACE(pedaco);
        const auto aceitas = leitura.leiturasAceitas();
        const auto linhas = leitura.linhasLidas();
        for (std::size_t i = 0; i < longa.size(); i += pedaco) {
            leitura.acrescentar(std::string_view(longa).substr(i, pedaco));
            ASSERT_LE(leitura.pendente().size(), TLeituraGPS::limiteLinhaPendente);
        }
        EXPECT_EQ(leitura.leiturasAceitas() - aceitas, 1u);
        EXPECT_EQ(leitura.linhasLidas() - linhas, 2u);
        EXPECT_EQ(estado.ultimaLeitura->latitude(), "2230.1000");
    }
}

TEST_F(LeituraGPS, filtersLinesAndListsTheLatest25) {
    receber("   abc xyz  ");                                  // nothing left after the filter: not listed
    receber("  $GPVTG,054.7,T,034.4,M,005.5,N,060.0,K*2c  "); // lower case and blanks go
    ASSERT_EQ(ouvinte.listadas.size(), 1u);
    EXPECT_EQ(ouvinte.listadas[0], "$GPVTG,054.7,T,034.4,M,005.5,N,060.0,K*2");
    EXPECT_DOUBLE_EQ(estado.velocidadeAtual, 60.0);
    for (int i = 0; i < 30; ++i) {
        receber("$GPXXX," + std::to_string(i));
    }
    ASSERT_EQ(leitura.ultimas().size(), 25u);
    EXPECT_EQ(leitura.ultimas().front(), "$GPXXX,5");
    EXPECT_EQ(leitura.ultimas().back(), "$GPXXX,29");
}

TEST_F(LeituraGPS, withRecordingStoppedFixesAreCountedAndShownOnly) {
    estado.gravacaoParada = true;
    const auto contador = estado.contadorLeituras;
    receber(vtg(60));
    receber(gga(30.0), false);
    receber(gga(30.1), false);
    EXPECT_EQ(estado.contadorLeituras, contador + 2);
    EXPECT_EQ(ouvinte.titulos, (std::vector<std::string>{"GPS", "GPS"}));
    EXPECT_TRUE(ouvinte.sinais.empty());
    EXPECT_TRUE(ouvinte.sprays.empty());
    EXPECT_TRUE(ouvinte.velocidades.empty());
    EXPECT_TRUE(estado.leituras.empty());
    EXPECT_TRUE(registros().empty());
}

TEST_F(LeituraGPS, receiverDateReplacesTheDateOnlyWhenItReads) {
    const TDataHora inicial = estado.dataGPS;
    for (const char* incompleta : {"$GPZDA,201530.00,,07,2002,00,00*60", "$GPZDA,201530.00,04,,2002,00,00*60",
                                   "$GPZDA,201530.00,04,07,,00,00*60"}) {
        receber(incompleta);
        EXPECT_FALSE(estado.dataRecebida) << incompleta;
        EXPECT_EQ(estado.dataGPS, inicial) << incompleta;
    }
    receber("$GPZDA,201530.00,04,07,2002,00,00*60");
    EXPECT_TRUE(estado.dataRecebida);
    EXPECT_EQ(estado.dataGPS, (TDataHora{2002, 7, 4, 0, 0, 0}));
    receber("$GPZDA,201530.00,31,02,2003,00,00*60"); // no such day
    EXPECT_EQ(estado.dataGPS, (TDataHora{2002, 7, 4, 0, 0, 0}));
}

// The records of one run of the loop reach the disk before it hands control back: one flush per
// run that stored something, after its last record, and none for a run that stored nothing.
TEST_F(LeituraGPS, eachRunFlushesItsRecordsToTheDiskOnce) {
    std::vector<std::size_t> registrosAoSincronizar;
    estado.arquivoTrabalho.definirSincronizacao([&](int descritor) {
        registrosAoSincronizar.push_back(registros().size());
        return ::fdatasync(descritor);
    });
    leitura.acrescentar(vtg(60) + "\r\n" + gga(30.0) + "\r\n" + gga(30.1) + "\r\n" + gga(30.2) + "\r\n");
    EXPECT_EQ(registrosAoSincronizar, (std::vector<std::size_t>{3}));
    leitura.acrescentar(vtg(60) + "\r\n" + gga(30.3).substr(0, 20));
    EXPECT_EQ(registrosAoSincronizar, (std::vector<std::size_t>{3}));
    leitura.acrescentar(gga(30.3).substr(20) + "\r\n");
    receber(gga(30.4));
    EXPECT_EQ(registrosAoSincronizar, (std::vector<std::size_t>{3, 4, 5}));
}

TEST_F(LeituraGPS, linesArrivingWhileEventsRunAreTakenByTheSameRun) {
    receber(vtg(60));
    int chamadas = 0;
    leitura.definirProcessarEventos([&] {
        if (chamadas++ == 0) {
            leitura.acrescentar(gga(30.5) + "\r\n"); // the receive handler, while the loop is busy
        }
    });
    receber(gga(30.0));
    EXPECT_EQ(leitura.leiturasAceitas(), 2u);
    EXPECT_EQ(registros().size(), 2u);
    EXPECT_TRUE(leitura.pendente().empty());
}

TEST_F(LeituraGPS, jobScreenClosingWhileEventsRunStoresNothingMore) {
    receber(vtg(60));
    leitura.definirProcessarEventos([&] { estado.encerrarGravacao(); });
    receber(gga(30.0));
    EXPECT_EQ(leitura.leiturasAceitas(), 1u);
    EXPECT_TRUE(estado.leituras.empty());
    EXPECT_EQ(estado.ultimaLeitura, nullptr);
    EXPECT_TRUE(registros().empty());
}

TEST_F(LeituraGPS, aLineWhoseSettingsCannotBeReadIsDroppedAndTheLoopGoesOn) {
    receber(vtg(60));
    fonte.falhar = true;
    receber(gga(30.0));
    EXPECT_TRUE(estado.leituras.empty());
    fonte.falhar = false;
    receber(gga(30.1));
    EXPECT_EQ(estado.leituras.size(), 1u);
    EXPECT_TRUE(leitura.pendente().empty());
}

TEST_F(LeituraGPS, textThatNeverEndsItsLineIsNotHeldWithoutBound) {
    receber(vtg(60));
    std::string lixo(1 << 20, '7');
    for (int i = 0; i < 4; ++i) {
        leitura.acrescentar(lixo);
        EXPECT_LE(leitura.pendente().size(), TLeituraGPS::limiteLinhaPendente);
    }
    // The next whole line after a break is taken as usual.
    leitura.acrescentar("\r\n" + gga(30.0) + "\r\n");
    EXPECT_EQ(leitura.leiturasAceitas(), 1u);
}

} // namespace
} // namespace aerolavra::teste
