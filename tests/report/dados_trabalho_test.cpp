// The start and end of each phase, from what the track file keeps: the receiver's date records
// when there are any, otherwise the phase lines and the file's last write.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "apoio/arquivos.h"
#include "report/dados_trabalho.h"
#include "track/arquivo_trabalho.h"

namespace aerolavra {
namespace {

namespace fs = std::filesystem;

const CabecalhoTrabalho cabecalho{"Cliente", "Sede", "Jo\xE3o", "1", "M", "PP-AER", "Fungicida", "40", "1", "18"};
// One NMEA fix sentence, written once into each phase so every phase has a record.
const std::string fixo = "$GPGGA,,2150.0000,S,04730.0000,W,1,,,,,,,,,,,,,1";

// The phase line as the track file keeps it: the date text, the phase number and a fixed swath
// width.
DadosFase fase(const std::string& data, std::int64_t id) {
    DadosFase f;
    f.data = data;
    f.idFaseTrabalho = id;
    f.larguraFaixa = "18";
    return f;
}

// The file's last write at a given local time.
void gravadoEm(const fs::path& arquivo, const QDateTime& quando) {
    // toSecsSinceEpoch gives UTC seconds for the local time given, and from_sys carries them to
    // the file clock that last_write_time needs.
    const auto segundos = std::chrono::seconds(quando.toSecsSinceEpoch());
    fs::last_write_time(arquivo, std::chrono::file_clock::from_sys(std::chrono::sys_seconds(segundos)));
}

// Phase 3 starts at 08:10:00, the file is closed and continued with phase 4 at 14:20:05; no
// receiver date record is written.
TEST(HorariosFases, comeFromThePhaseLinesAndTheLastWriteWithoutReceiverDates) {
    teste::PastaTemporaria pasta;
    const fs::path trilha = pasta / "trabalho2.rtv";
    {
        TArquivoTrabalho a;
        ASSERT_TRUE(a.criar(trilha.string(), cabecalho, fase("05/03/2012 08:10:00", 3)));
        ASSERT_TRUE(a.gravarRegistro(fixo));
        a.fechar();
        ASSERT_TRUE(a.continuar(trilha.string(), fase("06/03/2012 14:20:05", 4)));
        ASSERT_TRUE(a.gravarRegistro(fixo));
    }
    const QDateTime inicioUltima(QDate(2012, 3, 6), QTime(14, 20, 5));

    // In the first case the last write is 14:20:05 plus 42 min 5 s, giving the end 15:02:10; in
    // the second it falls three days on and no end is expected.
    struct Caso {
        const char* nome;
        QDateTime gravado;
        QString fimUltima;
    } casos[] = {
        {"the last write ends the last phase", inicioUltima.addSecs(42 * 60 + 5), QStringLiteral("15:02:10")},
        {"a file copied days later tells no end", inicioUltima.addDays(3), QString()},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // The write time is set again on each pass, since it alone decides the last phase's end.
        gravadoEm(trilha, caso.gravado);
        // The database knows the first phase only; the second was flown on another panel.
        TDadosTrabalho dados;
        // Only phase 3 is known, so the file's second phase is appended with number 0 and the date
        // of its phase line.
        dados.fases.push_back({3, QDateTime(QDate(2012, 3, 5), QTime(0, 0)), {}, {}});
        preencherHorarios(dados, trilha.string());
        ASSERT_EQ(dados.fases.size(), 2u);
        EXPECT_EQ(dados.fases[0].idFaseTrabalho, 3);
        EXPECT_EQ(dados.fases[0].inicio, QStringLiteral("08:10:00"));
        EXPECT_EQ(dados.fases[0].fim, QString()); // an earlier phase's end is not kept anywhere
        EXPECT_EQ(dados.fases[1].idFaseTrabalho, 0);
        EXPECT_EQ(dados.fases[1].data, inicioUltima);
        EXPECT_EQ(dados.fases[1].inicio, QStringLiteral("14:20:05"));
        EXPECT_EQ(dados.fases[1].fim, caso.fimUltima);
    }
}

// Each phase's start and end come from its first and last $GPZDA record, shown with " UTC"; the
// garbage record is passed over and the record ending in 0 still ends the second phase.
TEST(HorariosFases, comeFromTheReceiverDatesOfEachPhase) {
    teste::PastaTemporaria pasta;
    const fs::path trilha = pasta / "t.rtv";
    {
        TArquivoTrabalho a;
        // Numbered on another panel: the imported job's phases pair by their order.
        ASSERT_TRUE(a.criar(trilha.string(), cabecalho, fase("05/03/2012", 51)));
        ASSERT_TRUE(a.gravarRegistro("$GPZDA,201530.00,05,03,2012,00,00,,,,,,1"));
        ASSERT_TRUE(a.gravarRegistro(fixo));
        ASSERT_TRUE(a.gravarRegistro("$GPZDA,203004.50,05,03,2012,00,00,,,,,,1"));
        a.fechar();
        ASSERT_TRUE(a.continuar(trilha.string(), fase("07/03/2012", 52)));
        ASSERT_TRUE(a.gravarRegistro("$GPZDA,090000.00,07,03,2012,00,00,,,,,,1"));
        ASSERT_TRUE(a.gravarRegistro("garbage#1"));
        ASSERT_TRUE(a.gravarRegistro("$GPZDA,091510.00,07,03,2012,00,00,,,,,,0"));
    }
    TDadosTrabalho dados;
    dados.fases.push_back({1, QDateTime(QDate(2012, 3, 5), QTime(0, 0)), {}, {}});
    dados.fases.push_back({2, QDateTime(QDate(2012, 3, 7), QTime(0, 0)), {}, {}});
    preencherHorarios(dados, trilha.string());
    ASSERT_EQ(dados.fases.size(), 2u);
    // The fraction in 203004.50 is dropped, so the end shows whole seconds.
    EXPECT_EQ(dados.fases[0].inicio, QStringLiteral("20:15:30 UTC"));
    EXPECT_EQ(dados.fases[0].fim, QStringLiteral("20:30:04 UTC"));
    EXPECT_EQ(dados.fases[1].inicio, QStringLiteral("09:00:00 UTC"));
    EXPECT_EQ(dados.fases[1].fim, QStringLiteral("09:15:10 UTC"));
}

// A path that does not exist adds no phase and fills no time, without throwing.
TEST(HorariosFases, aMissingFileLeavesTheDatabasePhasesAlone) {
    TDadosTrabalho dados;
    dados.fases.push_back({1, QDateTime(QDate(2012, 3, 5), QTime(0, 0)), {}, {}});
    preencherHorarios(dados, "/nao/existe.rtv");
    ASSERT_EQ(dados.fases.size(), 1u);
    EXPECT_TRUE(dados.fases[0].inicio.isEmpty());
    EXPECT_TRUE(dados.fases[0].fim.isEmpty());
}

} // namespace
} // namespace aerolavra
