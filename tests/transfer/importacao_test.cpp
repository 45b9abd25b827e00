// Import of track files: each becomes a job with its phase, its records found or created, and its
// file in the jobs folder; whole or not at all, and the other files go on.

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlQuery>

#include "transfer/importacao.h"
#include "transfer/transferencia_teste.h"

namespace aerolavra::teste {
namespace {

using Importacao = TransferenciaTeste;

constexpr const char* dataZDA = "$GPZDA,201530.00,04,07,2002,00,00,,,,,,1";

TEST_F(Importacao, aFileBecomesAJobWithItsPhaseAndItsTrackFile) {
    // The client and its area are known here; the pilot and the aircraft are not.
    executar("INSERT INTO Cliente (IdCliente, Nome) VALUES (3, 'Fazenda São José')");
    executar("INSERT INTO Area (IdArea, IdCliente, Descricao) VALUES (8, 3, 'Sede Norte')");
    executar("INSERT INTO Trabalho (IdTrabalho) VALUES (40)");
    const fs::path arquivo = pasta / "pendrive" / "voo.rtv";
    fs::create_directories(arquivo.parent_path());
    // A date record that is no calendar day is passed over for the next one.
    gravarTrilha(arquivo, cabecalho(), 30, {"$GPZDA,201530.00,31,02,2002,00,00,,,,,,1", dataZDA});

    const TRelatorioImportacao r = importarArquivos(dm, {arquivo.string()});
    ASSERT_TRUE(r.sucesso()) << r.arquivos.at(0).erro;
    EXPECT_EQ(r.arquivos[0].idTrabalho, 41);

    EXPECT_EQ(contar("Cliente"), 1);
    EXPECT_EQ(contar("Area"), 1);
    EXPECT_EQ(valor("SELECT Nome || '/' || DAC FROM Piloto").toString(), QStringLiteral("Maria Lúcia/88120"));
    EXPECT_EQ(valor("SELECT Aviao || '/' || Prefixo FROM Aviao").toString(), QStringLiteral("Monomotor/PR-TST"));
    EXPECT_EQ(valor("SELECT IdArea || '/' || IdAviao || '/' || IdPiloto || '/' || Produto || '/' || Vasao || '/' ||"
                    " IdTipoVasao || '/' || LarguraFaixa FROM Trabalho WHERE IdTrabalho = 41")
                  .toString(),
              QStringLiteral("8/1/1/Herbicida/30/2/18.5"));
    EXPECT_EQ(valor("SELECT IdFaseTrabalho || '/' || IdTrabalho || '/' || Idaviao || '/' || IdPiloto || '/' || Data"
                    " FROM FaseTrabalho")
                  .toString(),
              QStringLiteral("1/41/1/1/2002-07-04 00:00:00"));
    EXPECT_EQ(lerArquivo(trabalhos() / "trabalho41.rtv"), lerArquivo(arquivo));
    EXPECT_EQ(arquivosEm(trabalhos()), std::set<std::string>{"trabalho41.rtv"});
    // The screens find the new job and its phase.
    EXPECT_EQ(dm.tbTrabalho.campo("IdTrabalho").toInt(), 41);
    EXPECT_EQ(dm.tbFaseTrabalho.quantidade(), 1);
}

TEST_F(Importacao, withoutADateTodayIsTheDateAndTheSameFileTwiceMakesTwoJobs) {
    const fs::path arquivo = pasta / "voo.rtv";
    gravarTrilha(arquivo, cabecalho(), 10);
    const QDate hoje = QDate::currentDate();
    const TRelatorioImportacao r = importarArquivos(dm, {arquivo.string(), arquivo.string()});
    ASSERT_TRUE(r.sucesso());
    EXPECT_EQ(r.arquivos[0].idTrabalho, 1);
    EXPECT_EQ(r.arquivos[1].idTrabalho, 2);
    EXPECT_EQ(contar("Trabalho"), 2);
    EXPECT_EQ(contar("Cliente"), 1); // the second job reuses what the first created
    EXPECT_EQ(contar("Piloto"), 1);
    EXPECT_EQ(contar("FaseTrabalho", QStringLiteral("date(Data) = '%1'").arg(hoje.toString(Qt::ISODate))), 2);
    EXPECT_EQ(lerArquivo(trabalhos() / "trabalho1.rtv"), lerArquivo(arquivo));
    EXPECT_EQ(lerArquivo(trabalhos() / "trabalho2.rtv"), lerArquivo(arquivo));
}

TEST_F(Importacao, trackFilesInEveryFolderOfThePenDriveAreOffered) {
    const fs::path pen = pasta / "pendrive";
    fs::create_directories(pen / "sub" / "fundo");
    fs::create_directories(pen / "pasta.rtv"); // a folder is no file
    for (const char* nome : {"b.RTV", "a.rtv", "sub/c.Rtv", "sub/fundo/d.rtv", "e.txt", "sub/f.rtv.bak"}) {
        gravarArquivo(pen / nome, "x");
    }
    const std::vector<std::string> esperado{(pen / "a.rtv").string(), (pen / "b.RTV").string(),
                                            (pen / "sub" / "c.Rtv").string(),
                                            (pen / "sub" / "fundo" / "d.rtv").string()};
    EXPECT_EQ(listarArquivosImportacao(pen.string()), esperado);
}

// Files that are no track files, each reported with its reason while the good one imports.
TEST_F(Importacao, badFilesAreReportedWhileTheOthersImport) {
    const fs::path pen = pasta / "pendrive";
    fs::create_directories(pen / "pasta.rtv");
    gravarTrilha(pen / "bom.rtv", cabecalho(), 10);
    gravarArquivo(pen / "curto.rtv", "Cliente\r\nArea\r\nPiloto\r\n");
    {
        // 50 MB without a line break: read in constant memory and refused.
        std::ofstream longo(pen / "longo.rtv", std::ios::binary);
        const std::string bloco(1 << 20, 'x');
        for (int i = 0; i < 50; ++i) {
            longo << bloco;
        }
    }
    CabecalhoTrabalho torto = cabecalho();
    torto.larguraFaixa = "dezoito";
    gravarTrilha(pen / "torto.rtv", torto, 3);

    struct Caso {
        const char* arquivo;
        const char* motivo;
    };
    const Caso casos[] = {
        {"ausente.rtv", "não foi possível abrir"},
        {"pasta.rtv", "não foi possível ler"},
        {"curto.rtv", "menos de 10 linhas"},
        {"longo.rtv", "linha longa demais"},
        {"bom.rtv", nullptr},
        {"torto.rtv", "largura da faixa \"dezoito\""},
    };
    std::vector<std::string> arquivos;
    for (const Caso& c : casos) {
        arquivos.push_back((pen / c.arquivo).string());
    }
    const TRelatorioImportacao r = importarArquivos(dm, arquivos);
    EXPECT_FALSE(r.sucesso());
    ASSERT_EQ(r.arquivos.size(), std::size(casos));
    for (std::size_t i = 0; i < std::size(casos); ++i) {
        SCOPED_TRACE(casos[i].arquivo);
        if (casos[i].motivo == nullptr) {
            EXPECT_TRUE(r.arquivos[i].importado()) << r.arquivos[i].erro;
        } else {
            EXPECT_NE(r.arquivos[i].erro.find(casos[i].motivo), std::string::npos) << r.arquivos[i].erro;
            EXPECT_EQ(r.arquivos[i].idTrabalho, 0);
        }
    }
    EXPECT_EQ(contar("Trabalho"), 1);
    EXPECT_EQ(contar("Cliente"), 1);
    EXPECT_EQ(arquivosEm(trabalhos()), std::set<std::string>{"trabalho1.rtv"});
    EXPECT_EQ(avisoFalhaImportacao(r.arquivos[2]), QStringLiteral("Falha na comunicação com o pen-drive\ncurto.rtv"));
}

// The database fails after the job was written (a statement refused, or the commit itself): the
// job, the records it created and its track file are all gone, and the next import is whole.
TEST_F(Importacao, aDatabaseFailureMidwayLeavesNeitherTheJobNorItsFile) {
    const fs::path arquivo = pasta / "voo.rtv";
    gravarTrilha(arquivo, cabecalho(), 10);
    const auto nadaFicou = [&] {
        EXPECT_EQ(contar("Trabalho"), 0);
        EXPECT_EQ(contar("FaseTrabalho"), 0);
        EXPECT_EQ(contar("Cliente"), 0);
        EXPECT_EQ(contar("Aviao"), 0);
        EXPECT_TRUE(arquivosEm(trabalhos()).empty());
        EXPECT_EQ(dm.tbTrabalho.quantidade(), 0);
    };

    executar("CREATE TRIGGER recusa BEFORE INSERT ON FaseTrabalho BEGIN SELECT RAISE(ABORT, 'disco cheio'); END");
    TRelatorioImportacao r = importarArquivos(dm, {arquivo.string()});
    EXPECT_NE(r.arquivos.at(0).erro.find("disco cheio"), std::string::npos) << r.arquivos[0].erro;
    nadaFicou();
    executar("DROP TRIGGER recusa");

    // Another program reading the database keeps the commit from taking place.
    executar("PRAGMA busy_timeout = 0");
    {
        QSqlDatabase leitor = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("leitor"));
        leitor.setDatabaseName(base() + "/banco/Projetos.db");
        ASSERT_TRUE(leitor.open());
        QSqlQuery leitura(leitor);
        ASSERT_TRUE(leitura.exec("BEGIN"));
        ASSERT_TRUE(leitura.exec("SELECT count(*) FROM Trabalho") && leitura.next());
        r = importarArquivos(dm, {arquivo.string()});
        EXPECT_FALSE(r.sucesso());
        EXPECT_NE(r.arquivos.at(0).erro.find("banco de dados"), std::string::npos) << r.arquivos[0].erro;
        EXPECT_TRUE(arquivosEm(trabalhos()).empty());
        leitura.finish();
        ASSERT_TRUE(leitura.exec("ROLLBACK"));
        leitor.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("leitor"));
    nadaFicou();

    r = importarArquivos(dm, {arquivo.string()});
    ASSERT_TRUE(r.sucesso()) << r.arquivos.at(0).erro;
    EXPECT_EQ(r.arquivos[0].idTrabalho, 1);
    EXPECT_EQ(arquivosEm(trabalhos()), std::set<std::string>{"trabalho1.rtv"});
}

} // namespace
} // namespace aerolavra::teste
