/*
 * Checks that carregarTrilha reads a track file made of a fixed header followed by one scrambled
 * record per line. For each intact, valid fix it should keep the spray state and the job id. The
 * extent should come only from sprayed fixes that lie within 1000 m of the last fix that counted.
 * The fixture writes the header and the records, scrambled with criptografar, into a temporary
 * folder and loads the file back. Expected extents are recomputed by parsing the same plain
 * records through TGGA.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "apoio/arquivos.h"
#include "apoio/trilhas.h"
#include "track/carregamento.h"
#include "track/cifra.h"

using namespace aerolavra;

namespace {

// Every file written here starts with these lines. The records come after the last CRLF, each
// ended by CRLF as well.
constexpr const char* cabecalho = "Fazenda #2\r\nTalh\xE3o 7\r\nJo\xE3o\r\n12345\r\nIpanema\r\nPT-ABC\r\n"
                                  "Inseticida\r\n20\r\n1\r\n18\r\n$GDGPS,12/12/2026,2,maquina-1,2026.12.12,"
                                  "2026.12.12,3,18\r\n";

class CarregarTrilha : public ::testing::Test {
protected:
    // Each call overwrites the same trabalho57.rtv, so one test can load several tracks in turn.
    // The job id passed is always "57".
    std::optional<TrilhaCarregada> carregar(const std::vector<std::string>& registros) {
        std::string conteudo = cabecalho;
        for (const std::string& r : registros) {
            conteudo += criptografar(r) + "\r\n";
        }
        teste::gravarArquivo(pasta_ / "trabalho57.rtv", conteudo);
        return carregarTrilha((pasta_ / "trabalho57.rtv").string(), "57");
    }

    // Parses the plain record the way a loaded fix is parsed, with spray open and no job id. The
    // expected corners then come from the same coordinate conversion instead of hand-worked
    // numbers.
    static pontoMapa ponto(const std::string& registro) { return TGGA(registro, false, "").ponto(); }

    teste::PastaTemporaria pasta_;
};

// Exact equality: the extent corners must be the coordinates of actual fixes, not values derived
// from them.
void esperarExtensao(const TExtensao& e, double xMin, double xMax, double yMin, double yMax) {
    EXPECT_EQ(e.xMin, xMin);
    EXPECT_EQ(e.xMax, xMax);
    EXPECT_EQ(e.yMin, yMin);
    EXPECT_EQ(e.yMax, yMax);
}

} // namespace

TEST_F(CarregarTrilha, loadsEveryValidFixWithItsSprayStateAndTheBoxOfTheSprayedOnes) {
    std::vector<std::string> registros;
    // A 10 by 10 grid: i % 10 steps x by 80 m and i / 10 steps y by 50 m. Record 0, at (0, 0), is
    // the lower corner and record 99, at (720, 450), is the upper one.
    for (int i = 0; i < 100; ++i) {
        registros.push_back(teste::registroEm((i % 10) * 80.0, (i / 10) * 50.0, true));
    }
    const auto trilha = carregar(registros);
    ASSERT_TRUE(trilha);
    ASSERT_EQ(trilha->leituras.size(), 100u);
    // Readings are held through a base pointer. The first must be a TGGA carrying the id given to
    // the loader and the plain record as its sentence.
    const auto* primeiro = dynamic_cast<const TGGA*>(trilha->leituras[0].get());
    ASSERT_NE(primeiro, nullptr);
    EXPECT_EQ(primeiro->idTrabalho(), "57");
    EXPECT_FALSE(primeiro->sprayFechado());
    EXPECT_EQ(primeiro->sentenca(), registros[0]);
    const pontoMapa a = ponto(registros[0]);
    const pontoMapa b = ponto(registros[99]); // 720 m east, 450 m north
    esperarExtensao(trilha->extensao, a.x, b.x, a.y, b.y);
}

TEST_F(CarregarTrilha, skipsWhatIsNotAnIntactValidFixAndKeepsWhatFollows) {
    const std::string sprayFechado = teste::registroEm(300, 0, false);
    std::string danificado = criptografar(teste::registroEm(900, 900, true));
    // One scrambled character is changed, so the checksum no longer matches and the line
    // unscrambles to nothing.
    danificado[12] = static_cast<char>(danificado[12] + 1);
    std::string conteudo = std::string(cabecalho) + criptografar(teste::registroEm(0, 0, true)) + "\r\n" + danificado +
                           "\r\n" + criptografar(sprayFechado) + "\r\n";
    for (const std::string& recusado : {
             teste::registroEm(600, 600, true, '0'),                           // quality 0: no fix
             teste::registroEm(600, 600, true, '6'),                           // quality 6: no fix either
             std::string("$GPZDA,201530.00,04,07,2002,00,00,,,,,,1"),          // a date record
             std::string("$GPVTG,054.7,T,,M,005.5,N,010.2,K,,,,,,1"),          // a speed record
             std::string("$GPGGA,,2230.1234,S,04715.5678,W,1,,,,,,,,,,,,1"),   // 18 commas
             std::string("$GPGGA,,2230.1234,S,$4715.5678,W,1,,,,,,,,,,,,,1"),  // two "$"
             std::string("$GPGGA,,2230.1234,s,04715.5678,W,1,,,,,,,,,,,,,1"),  // hemisphere "s"
             std::string("$GPGGA,,22300.1234,S,04715.5678,W,1,,,,,,,,,,,,,1"), // latitude past 9999
             // coordinates with no degrees and minutes to read: they would load at (0, 0)
             std::string("$GPGGA,,,S,,W,1,,,,,,,,,,,,,1"),
             std::string("$GPGGA,,2230.1X34,S,04715.5678,W,1,,,,,,,,,,,,,1"),
             std::string("$GPGGA,,NAN,S,NAN,W,1,,,,,,,,,,,,,1"),
             std::string("$GPGGA,,2230.1234,S,1E999,W,1,,,,,,,,,,,,,1"),
         }) {
        // Each refused record is scrambled correctly, so it is turned down by the parsing, not by
        // the cipher.
        conteudo += criptografar(recusado) + "\r\n";
    }
    conteudo += criptografar(teste::registroEm(40, 30, true)) + "\r\n";
    teste::gravarArquivo(pasta_ / "t.rtv", conteudo);

    const auto trilha = carregarTrilha((pasta_ / "t.rtv").string(), "8");
    ASSERT_TRUE(trilha);
    // Only (0, 0), the closed-spray fix and (40, 30) remain, which shows that loading goes on past
    // every skipped line.
    ASSERT_EQ(trilha->leituras.size(), 3u);
    EXPECT_FALSE(trilha->leituras[0]->sprayFechado());
    EXPECT_TRUE(trilha->leituras[1]->sprayFechado());
    EXPECT_EQ(trilha->leituras[1]->sentenca(), sprayFechado);
    EXPECT_FALSE(trilha->leituras[2]->sprayFechado());
    // The fix 300 m east was not spraying: it leaves the extent alone.
    const pontoMapa a = ponto(teste::registroEm(0, 0, true));
    const pontoMapa b = ponto(teste::registroEm(40, 30, true));
    esperarExtensao(trilha->extensao, a.x, b.x, a.y, b.y);
}

TEST_F(CarregarTrilha, aSprayedFixAKilometreOrMoreAwayIsLoadedButLeavesTheExtentAlone) {
    // Distances count from the last fix that widened the extent, not from the last one loaded.
    // (1500, 0) is 1500 m from (0, 0) and is left out. (0, 999) is 999 m away and counts. (0,
    // 2000) is 1001 m from (0, 999) and is left out. (-500, 1400) is about 641 m from (0, 999) and
    // counts.
    const auto trilha = carregar({
        teste::registroEm(0, 0, true),
        teste::registroEm(1500, 0, true), // a jump: loaded, not in the extent
        teste::registroEm(0, 999, true),  // within 1000 m of the first: widens it
        teste::registroEm(0, 2000, true), // 1001 m from the last that counted: left out
        teste::registroEm(-500, 1400, true),
    });
    ASSERT_TRUE(trilha);
    EXPECT_EQ(trilha->leituras.size(), 5u);
    const pontoMapa a = ponto(teste::registroEm(0, 0, true));
    const pontoMapa b = ponto(teste::registroEm(0, 999, true));
    const pontoMapa c = ponto(teste::registroEm(-500, 1400, true));
    // x runs from -500 to 0 and y from 0 to 1400. b lies inside that box, so the test only checks
    // that it moved north.
    esperarExtensao(trilha->extensao, c.x, a.x, a.y, c.y);
    EXPECT_GT(b.y, a.y);
}

TEST_F(CarregarTrilha, aFileWithoutRecordsLoadsEmptyAndAMissingFileOrAFolderNotAtAll) {
    const auto vazia = carregar({});
    ASSERT_TRUE(vazia);
    EXPECT_TRUE(vazia->leituras.empty());
    esperarExtensao(vazia->extensao, 0, 0, 0, 0);

    // Fixes that were not spraying are loaded, yet the extent stays all zero, the same as for a
    // file with no records.
    const auto naoPulverizada = carregar({teste::registroEm(10, 10, false), teste::registroEm(20, 10, false)});
    ASSERT_TRUE(naoPulverizada);
    EXPECT_EQ(naoPulverizada->leituras.size(), 2u);
    esperarExtensao(naoPulverizada->extensao, 0, 0, 0, 0);

    // A file that cannot be opened gives no track at all.
    EXPECT_FALSE(carregarTrilha((pasta_ / "trabalho999.rtv").string(), "999"));
    // A folder opens, but every read of it fails: no track, not an empty one.
    std::filesystem::create_directory(pasta_ / "trabalho58.rtv");
    EXPECT_FALSE(carregarTrilha((pasta_ / "trabalho58.rtv").string(), "58"));
}
