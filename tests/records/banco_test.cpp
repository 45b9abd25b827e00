// The database file: what a new one holds, the views, the job list, compaction and recovery,
// and what survives a crash.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlRecord>

#include <csignal>
#include <map>
#include <random>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

#include "records/banco.h"
#include "records/banco_teste.h"

namespace aerolavra::teste {
namespace {

TEST_F(BancoTeste, newDatabaseHoldsEveryTableAndViewWithTheSeedRows) {
    QStringList objetos;
    QSqlQuery consulta(dm.adoConexao());
    ASSERT_TRUE(consulta.exec("SELECT name FROM sqlite_master WHERE type IN ('table', 'view') ORDER BY name"));
    while (consulta.next()) {
        objetos << consulta.value(0).toString();
    }
    EXPECT_EQ(objetos, QStringList({"Area", "AreaAtivo", "Aviao", "AviaoAtivo", "Cliente", "ClienteAtivo",
                                    "FaseTrabalho", "FaseTrabalhoAtivo", "Hardware", "ListaUltimoTrabalho", "Piloto",
                                    "PilotoAtivo", "TipoVasao", "Trabalho", "TrabalhoAtivo"}));
    EXPECT_EQ(contar("sqlite_master", "type = 'index' AND name IN ('PrefixoIdx', 'Nome')"), 2);

    // The settings of a new installation, as the README lists them.
    const std::vector<std::pair<QString, int>> padroes = {
        {"PortaGPS", 1},       {"VelocidadeGPS", 0}, {"PortaSensor", 1},       {"LogicaSensorInvertida", 0},
        {"AutoConfigurar", 1}, {"Grade", 100},       {"TaxaAtualizacao", 100}, {"RumoMagnetico", 0},
        {"LivreNumero1", 0},   {"LivreNumero2", 1},
    };
    EXPECT_EQ(contar("Hardware"), 1);
    for (const auto& [coluna, esperado] : padroes) {
        EXPECT_EQ(dm.tbHardware.campo(coluna).toInt(), esperado) << coluna.toStdString();
    }

    QStringList tipos;
    for (dm.tbTipoVasao.primeiro(); !dm.tbTipoVasao.fim(); dm.tbTipoVasao.proximo()) {
        tipos << dm.tbTipoVasao.texto("Descricao");
    }
    EXPECT_EQ(tipos, QStringList({"g/ha", "kg/alqueire", "kg/ha", "L/alqueire", "L/ha", "mL/ha"}));
}

TEST_F(BancoTeste, viewsHideRowsMarkedDeletedAndWriteThroughToTheirTables) {
    struct Caso {
        QString tabela, visao, chave;
    };
    const Caso casos[] = {{"Aviao", "AviaoAtivo", "IdAviao"},
                          {"Cliente", "ClienteAtivo", "IdCliente"},
                          {"Area", "AreaAtivo", "IdArea"},
                          {"Piloto", "PilotoAtivo", "IdPiloto"},
                          {"Trabalho", "TrabalhoAtivo", "IdTrabalho"},
                          {"FaseTrabalho", "FaseTrabalhoAtivo", "IdFaseTrabalho"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tabela.toStdString());
        // No mark, an empty mark and "S".
        executar(QStringLiteral("INSERT INTO %1 (%2) VALUES (1)").arg(c.tabela, c.chave));
        executar(QStringLiteral("INSERT INTO %1 (%2, Deletado) VALUES (2, '')").arg(c.tabela, c.chave));
        executar(QStringLiteral("INSERT INTO %1 (%2, Deletado) VALUES (3, 'S')").arg(c.tabela, c.chave));
        EXPECT_EQ(valor(QStringLiteral("SELECT group_concat(%2) FROM %1").arg(c.visao, c.chave)).toString(), "1,2");

        // Appends, edits and deletions through the view land in the table.
        executar(QStringLiteral("INSERT INTO %1 (%2, LivreTexto1) VALUES (4, 'novo')").arg(c.visao, c.chave));
        executar(QStringLiteral("UPDATE %1 SET LivreTexto1 = 'editado' WHERE %2 = 1").arg(c.visao, c.chave));
        executar(QStringLiteral("UPDATE %1 SET Deletado = 'S' WHERE %2 = 2").arg(c.visao, c.chave));
        EXPECT_EQ(contar(c.tabela, QStringLiteral("%1 = 4 AND LivreTexto1 = 'novo'").arg(c.chave)), 1);
        EXPECT_EQ(contar(c.tabela, QStringLiteral("%1 = 1 AND LivreTexto1 = 'editado'").arg(c.chave)), 1);
        EXPECT_EQ(contar(c.tabela), 4); // marking keeps the row
        EXPECT_EQ(valor(QStringLiteral("SELECT group_concat(%2) FROM %1").arg(c.visao, c.chave)).toString(), "1,4");
    }
}

TEST_F(BancoTeste, jobListKeepsTheColumnNamesTheScreensAddress) {
    QSqlQuery consulta(dm.adoConexao());
    ASSERT_TRUE(consulta.exec("SELECT * FROM ListaUltimoTrabalho"));
    QStringList nomes;
    for (int i = 0; i < consulta.record().count(); ++i) {
        nomes << consulta.record().fieldName(i);
    }
    EXPECT_EQ(nomes, QStringList({"T.IdTrabalho", "T.IdArea",    "T.IdAviao", "IdPiloto",      "LarguraFaixa",
                                  "OverSpray",    "Produto",     "Vasao",     "T.IdTipoVasao", "F.IdTrabalho",
                                  "Ultimo",       "C.IdCliente", "Nome",      "A.IdArea",      "A.IdCliente",
                                  "A.Descricao",  "av.IdAviao",  "Prefixo",   "Aviao",         "Tv.IdTipoVasao",
                                  "Tv.Descricao", "Primeiro"}));
}

TEST_F(BancoTeste, jobListSummarisesPhasesAndDropsDeletedJobsOnly) {
    executar("INSERT INTO Cliente (IdCliente, Nome) VALUES (7, 'Fazenda Boa Vista')");
    executar("INSERT INTO Area (IdArea, IdCliente, Descricao) VALUES (3, 7, 'Talhão 12')");
    executar("INSERT INTO Aviao (IdAviao, Prefixo, Aviao) VALUES (2, 'PT-UVA', 'Ipanema')");
    executar("INSERT INTO Trabalho (IdTrabalho, IdArea, IdAviao, IdPiloto, Produto, IdTipoVasao, Vasao, LarguraFaixa) "
             "VALUES (1, 3, 2, 9, 'Fungicida', 1, 30, 18.5), (2, 3, 2, 9, 'Inseticida', 2, 10, 20)");
    executar("INSERT INTO FaseTrabalho (IdFaseTrabalho, IdTrabalho, Data) VALUES "
             "(1, 1, '2026-03-05 08:00:00'), (2, 1, '2026-01-10 17:30:00'), (3, 1, '2026-02-01 06:15:00'), "
             "(4, 2, '2026-04-01 07:00:00')");

    QSqlQuery lista(dm.adoConexao());
    ASSERT_TRUE(lista.exec("SELECT * FROM ListaUltimoTrabalho ORDER BY \"T.IdTrabalho\""));
    ASSERT_TRUE(lista.next());
    const QSqlRecord r = lista.record();
    EXPECT_EQ(r.value("T.IdTrabalho").toInt(), 1);
    EXPECT_EQ(r.value("Primeiro").toString(), "2026-01-10 17:30:00");
    EXPECT_EQ(r.value("Ultimo").toString(), "2026-03-05 08:00:00");
    EXPECT_EQ(r.value("Nome").toString(), "Fazenda Boa Vista");
    EXPECT_EQ(r.value("A.Descricao").toString(), "Talhão 12");
    EXPECT_EQ(r.value("Prefixo").toString(), "PT-UVA");
    EXPECT_EQ(r.value("Tv.Descricao").toString(), "L/ha");
    EXPECT_DOUBLE_EQ(r.value("LarguraFaixa").toDouble(), 18.5);
    ASSERT_TRUE(lista.next());
    EXPECT_EQ(lista.record().value("T.IdTrabalho").toInt(), 2);

    // A deleted job leaves the list while its phases stay; a deleted client does not remove its jobs.
    executar("UPDATE Trabalho SET Deletado = 'S' WHERE IdTrabalho = 2");
    executar("UPDATE Cliente SET Deletado = 'S' WHERE IdCliente = 7");
    EXPECT_EQ(valor("SELECT group_concat(\"T.IdTrabalho\") FROM ListaUltimoTrabalho").toString(), "1");
    EXPECT_EQ(contar("FaseTrabalhoAtivo", "IdTrabalho = 2"), 1);
    EXPECT_EQ(contar("AreaAtivo", "IdCliente = 7"), 1);
}

// Start-up with what earlier runs may have left in the database folder.
class InicioBanco : public BancoTeste {
protected:
    void SetUp() override {
        BancoTeste::SetUp();
        executar("INSERT INTO Cliente (IdCliente, Nome) VALUES (1, 'Cooperativa Sul')");
        dm.desconectar();
    }
    QString banco() const { return caminhoBanco(base()); }
    QString temporario() const { return caminhoBancoTemporario(base()); }
    void reiniciar() {
        dm.iniciar(base());
        QSqlDatabase conexao = dm.adoConexao();
        EXPECT_EQ(verificarIntegridade(conexao), "ok");
        EXPECT_EQ(dm.buscarIdCliente("Cooperativa Sul"), "1");
    }
};

TEST_F(InicioBanco, takesTheCompactedCopyWhenTheDatabaseIsMissing) {
    // What an interrupted delete-then-rename compaction leaves.
    ASSERT_TRUE(QFile::rename(banco(), temporario()));
    reiniciar();
    EXPECT_TRUE(QFile::exists(banco()));
    EXPECT_FALSE(QFile::exists(temporario()));
}

TEST_F(InicioBanco, dropsAnUnfinishedCopyBesideTheDatabase) {
    gravarArquivo(temporario().toStdString(), "SQLite format 3");
    reiniciar();
    EXPECT_FALSE(QFile::exists(temporario()));
}

TEST_F(InicioBanco, goesOnUncompactedWhenTheCopyCannotBeWritten) {
    ASSERT_TRUE(QDir().mkpath(temporario())); // a folder in the copy's place
    gravarArquivo((temporario() + "/dentro").toStdString(), "x");
    EXPECT_FALSE(compactarBanco(base()));
    reiniciar();
}

TEST_F(InicioBanco, compactionGivesBackTheSpaceOfRemovedRows) {
    dm.conectar(base());
    executar("WITH RECURSIVE n(i) AS (SELECT 2 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
             "INSERT INTO Cliente (IdCliente, Nome) SELECT i, printf('%050d', i) FROM n");
    executar("DELETE FROM Cliente WHERE IdCliente > 1");
    dm.desconectar();
    const qint64 antes = QFileInfo(banco()).size();
    EXPECT_TRUE(compactarBanco(base()));
    EXPECT_LT(QFileInfo(banco()).size(), antes);
    reiniciar();
}

TEST_F(InicioBanco, fillsADatabaseLeftWithoutTables) {
    // A crash while a new database was being made leaves an empty file.
    ASSERT_TRUE(QFile::remove(banco()));
    gravarArquivo(banco().toStdString(), "");
    dm.iniciar(base());
    EXPECT_EQ(contar("Hardware"), 1);
    EXPECT_EQ(contar("TipoVasao"), 6);
}

// A copy that is a real database, older than the database beside it (the crash came before its
// rename): the database stays as it is, with its newer rows, and the copy goes. Today's other
// fixture never looks like a database, so a start-up that trusted any copy would pass it.
TEST_F(InicioBanco, aDatabaseCopyBesideThePresentDatabaseIsDroppedNotRenamedOverIt) {
    dm.conectar(base());
    executar("INSERT INTO Cliente (IdCliente, Nome) VALUES (2, 'Fazenda Nova')");
    dm.desconectar();
    // The copy is the database as it was before that row.
    ASSERT_TRUE(QFile::copy(banco(), temporario()));
    {
        QSqlDatabase copia = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("copia"));
        copia.setDatabaseName(temporario());
        ASSERT_TRUE(copia.open());
        ASSERT_TRUE(QSqlQuery(copia).exec(QStringLiteral("DELETE FROM Cliente WHERE IdCliente = 2")));
        copia.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("copia"));
    ASSERT_EQ(lerArquivo(temporario().toStdString()).substr(0, 16), std::string("SQLite format 3\0", 16));

    reiniciar();
    EXPECT_EQ(valor("SELECT Nome FROM Cliente WHERE IdCliente = 2").toString(), "Fazenda Nova");
    EXPECT_FALSE(QFile::exists(temporario()));
}

// With the database missing, a copy that is no database (cut short, or any other file of that
// name) is not renamed into its place: a new database is made instead.
TEST_F(InicioBanco, aCopyThatIsNoDatabaseNeverTakesTheMissingDatabasesPlace) {
    ASSERT_TRUE(QFile::remove(banco()));
    const std::string lixo = "Projetos " + std::string(4096, 'x');
    gravarArquivo(temporario().toStdString(), lixo);
    dm.iniciar(base());
    QSqlDatabase conexao = dm.adoConexao();
    EXPECT_EQ(verificarIntegridade(conexao), "ok");
    EXPECT_EQ(contar("Hardware"), 1);
    EXPECT_EQ(contar("Cliente"), 0);
    EXPECT_NE(lerArquivo(banco().toStdString()), lixo);
}

// Every post the recorder reported before it was killed is in the database afterwards, whatever
// the moment of the kill: during start-up and compaction, between posts or inside one.
TEST_F(BancoTeste, everyReportedPostSurvivesAKill) {
    dm.desconectar();
    std::mt19937 sorteio(20261212);
    std::map<QString, std::set<int>> relatados; // table -> keys
    for (int rodada = 0; rodada < 8; ++rodada) {
        SCOPED_TRACE(rodada);
        int tubo[2];
        ASSERT_EQ(::pipe(tubo), 0);
        const pid_t filho = ::fork();
        ASSERT_GE(filho, 0);
        if (filho == 0) {
            ::dup2(tubo[1], STDOUT_FILENO);
            ::close(tubo[0]);
            ::execl(AEROLAVRA_GRAVADOR_BANCO, "gravador_banco", base().toLocal8Bit().constData(), nullptr);
            ::_exit(127);
        }
        ::close(tubo[1]);
        FILE* saida = ::fdopen(tubo[0], "r");
        // The first rounds kill during start-up and compaction; the others after some posts.
        const int linhasAntes = rodada < 2 ? 0 : std::uniform_int_distribution<int>(2, 80)(sorteio);
        std::vector<std::string> linhas;
        char linha[128];
        while (static_cast<int>(linhas.size()) < linhasAntes && std::fgets(linha, sizeof linha, saida) != nullptr) {
            linhas.emplace_back(linha);
        }
        ::usleep(std::uniform_int_distribution<useconds_t>(0, 3000)(sorteio));
        ::kill(filho, SIGKILL);
        int estado = 0;
        ::waitpid(filho, &estado, 0);
        ASSERT_TRUE(WIFSIGNALED(estado)) << "the recorder ended by itself";
        // What it wrote before dying is still in the pipe.
        while (std::fgets(linha, sizeof linha, saida) != nullptr) {
            linhas.emplace_back(linha);
        }
        std::fclose(saida);
        for (const std::string& texto : linhas) {
            const QStringList partes = QString::fromStdString(texto).trimmed().split(' ');
            if (partes.size() == 2) {
                relatados[partes[0]].insert(partes[1].toInt());
            }
        }

        dm.iniciar(base());
        QSqlDatabase conexao = dm.adoConexao();
        EXPECT_EQ(verificarIntegridade(conexao), "ok");
        for (const auto& [tabela, chaves] : relatados) {
            const QString chave = "Id" + tabela;
            for (const int id : chaves) {
                EXPECT_EQ(contar(tabela, QStringLiteral("%1 = %2").arg(chave).arg(id)), 1)
                    << tabela.toStdString() << " " << id;
            }
        }
        dm.desconectar();
    }
    EXPECT_GT(relatados["Cliente"].size(), 10u);
}

} // namespace
} // namespace aerolavra::teste
