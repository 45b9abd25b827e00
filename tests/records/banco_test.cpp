// The database file: what a new one holds, the views, the job list, compaction and recovery,
// what survives a crash, one program at a time, and a damaged file.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlRecord>

#include <functional>
#include <map>
#include <random>
#include <set>

#include "records/banco.h"
#include "records/banco_teste.h"
#include "records/processo_gravador.h"
#include "records/trava_banco.h"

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

// Every post the recorder reported before it was killed is in the database afterwards, whatever
// the moment of the kill: during start-up and compaction, between posts or inside one.
TEST_F(BancoTeste, everyReportedPostSurvivesAKill) {
    dm.desconectar();
    std::mt19937 sorteio(20261212);
    std::map<QString, std::set<int>> relatados; // table -> keys
    for (int rodada = 0; rodada < 8; ++rodada) {
        SCOPED_TRACE(rodada);
        ProcessoGravador gravador(base());
        // The first rounds kill during start-up and compaction; the others after some posts.
        if (rodada >= 2) {
            gravador.esperarLinhas(std::uniform_int_distribution<std::size_t>(2, 80)(sorteio));
        }
        ::usleep(std::uniform_int_distribution<useconds_t>(0, 3000)(sorteio));
        ASSERT_TRUE(gravador.matar()) << "the recorder ended by itself";
        for (const auto& [tabela, chaves] : gravador.relatados()) {
            relatados[tabela].insert(chaves.begin(), chaves.end());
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

// One program at a time on a base folder: a second one refuses to start, with the notice, and
// touches nothing; when the first ends in any way, the folder is free again.
TEST_F(BancoTeste, aSecondProgramOnTheSameFolderRefusesToStart) {
    executar("INSERT INTO Cliente (IdCliente, Nome) VALUES (1, 'Cooperativa Sul')");
    const QString aviso = QString::fromUtf8("O Aerolavra já está aberto nesta pasta.\n") + base();
    {
        // This process holds the folder: another program is refused.
        ProcessoGravador segundo(base(), 3);
        EXPECT_EQ(segundo.esperar(), 3);
        const std::vector<std::string> linhas = segundo.linhas();
        ASSERT_GE(linhas.size(), 3u);
        EXPECT_EQ(linhas[0], "recusado");
        EXPECT_EQ(QString::fromStdString(linhas[1] + "\n" + linhas[2]), aviso);
        EXPECT_EQ(contar("Cliente"), 1);
    }

    // Another program holds it: this one is refused, and its database file is not replaced.
    dm.desconectar();
    ProcessoGravador primeiro(base());
    ASSERT_TRUE(primeiro.esperarLinhas(4)) << "the first program did not start";
    const ino_t inode = numeroArquivo(caminhoBanco(base()));
    EXPECT_TRUE(TTravaBanco(base()).emUso());
    try {
        dm.iniciar(base());
        ADD_FAILURE() << "started beside another program";
    } catch (const ErroBancoEmUso& erro) {
        EXPECT_EQ(erro.aviso(), aviso);
    }
    EXPECT_THROW(compactarBanco(base()), ErroBancoEmUso);
    EXPECT_EQ(numeroArquivo(caminhoBanco(base())), inode);

    // A kill lets the folder go.
    ASSERT_TRUE(primeiro.matar());
    dm.iniciar(base());
    EXPECT_GT(contar("Cliente"), 1);
}

// A page header damaged so that SQLite reads past part of a table: the quick check sees it,
// a compaction would copy only the rows it can read.
class BancoDanificado : public BancoTeste {
protected:
    void SetUp() override {
        BancoTeste::SetUp();
        executar("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
                 "INSERT INTO Cliente (IdCliente, Nome) SELECT i, printf('Cliente %04d', i) FROM n");
        dm.desconectar();
        original = lerArquivo(banco());
        // The first leaf page of a table with many cells: the clients. Its cell count halved.
        const std::size_t pagina =
            (static_cast<unsigned char>(original[16]) << 8) | static_cast<unsigned char>(original[17]);
        for (std::size_t inicio = pagina; inicio + pagina <= original.size(); inicio += pagina) {
            const auto celulas = (static_cast<unsigned char>(original[inicio + 3]) << 8) |
                                 static_cast<unsigned char>(original[inicio + 4]);
            if (original[inicio] == 0x0D && celulas >= 50) {
                posicao = inicio + 3;
                break;
            }
        }
        ASSERT_GT(posicao, 0u);
        danificado = original;
        danificado[posicao] = 0;
        danificado[posicao + 1] = 10;
        gravarArquivo(banco(), danificado);
    }
    std::filesystem::path banco() const { return caminhoBanco(base()).toStdString(); }

    std::string original;
    std::string danificado;
    std::size_t posicao = 0;
};

TEST_F(BancoDanificado, isNeverCompactedLeftByteForByteAndReported) {
    try {
        dm.iniciar(base());
        ADD_FAILURE() << "a damaged database started as sound";
    } catch (const ErroBancoDanificado& erro) {
        EXPECT_EQ(erro.aviso(),
                  QString::fromUtf8("O banco de dados está danificado e não foi alterado.\n") + caminhoBanco(base()));
        EXPECT_FALSE(erro.problemas().isEmpty());
        EXPECT_NE(erro.problemas(), "ok");
    }
    EXPECT_TRUE(lerArquivo(banco()) == danificado) << "the damaged database was changed";
    EXPECT_EQ(QDir(pastaBanco(base())).entryList(QDir::Files), QStringList({"Projetos.db", "Projetos.trava"}));

    // Left as it was, the two bytes repaired give every row back.
    gravarArquivo(banco(), original);
    dm.iniciar(base());
    EXPECT_EQ(contar("Cliente"), 2000);
}

// What an interrupted compaction leaves beside the database, and which file start-up keeps: the
// copy carries a client of its own, so the test can tell whether it became the database.
TEST_F(InicioBanco, aCopyIsDroppedOnlyBesideASoundDatabaseWithTables) {
    struct Caso {
        const char* nome;
        std::function<void(const QString&)> banco; // what is left in the database's place
        bool copiaSa;
        bool tomaCopia;
    };
    const auto semTabelas = [](const QString& caminho) {
        QFile::remove(caminho);
        {
            QSqlDatabase vazio = QSqlDatabase::addDatabase("QSQLITE", "sem-tabelas");
            vazio.setDatabaseName(caminho);
            ASSERT_TRUE(vazio.open());
            ASSERT_TRUE(QSqlQuery(vazio).exec("PRAGMA user_version = 7"));
            vazio.close();
        }
        QSqlDatabase::removeDatabase("sem-tabelas");
    };
    const std::string lixo(4096, 'x');
    const Caso casos[] = {
        {"empty database", [](const QString& c) { gravarArquivo(c.toStdString(), ""); }, true, true},
        {"database without tables", semTabelas, true, true},
        {"damaged database", [&](const QString& c) { gravarArquivo(c.toStdString(), lixo); }, true, true},
        {"sound database", [](const QString&) {}, true, false},
        {"empty database, unfinished copy", [](const QString& c) { gravarArquivo(c.toStdString(), ""); }, false, false},
    };
    const std::string guardado = lerArquivo(banco().toStdString());
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        gravarArquivo(banco().toStdString(), guardado);
        QFile::remove(temporario());
        QFile::remove(pastaBanco(base()) + "/ProjetosDanificado.db");
        if (c.copiaSa) {
            dm.conectar(base());
            executar(QStringLiteral("VACUUM INTO '%1'").arg(temporario()));
            dm.desconectar();
            QSqlDatabase copia = QSqlDatabase::addDatabase("QSQLITE", "copia");
            copia.setDatabaseName(temporario());
            ASSERT_TRUE(copia.open());
            ASSERT_TRUE(QSqlQuery(copia).exec("INSERT INTO Cliente (IdCliente, Nome) VALUES (2, 'Da Cópia')"));
            copia.close();
        } else {
            gravarArquivo(temporario().toStdString(), "SQLite format 3" + std::string(1, '\0') + "meio");
        }
        QSqlDatabase::removeDatabase("copia");
        c.banco(banco());

        dm.iniciar(base());
        QSqlDatabase conexao = dm.adoConexao();
        EXPECT_EQ(verificarIntegridade(conexao), "ok");
        EXPECT_EQ(dm.buscarIdCliente("Da Cópia"), c.tomaCopia ? "2" : "");
        if (c.tomaCopia || std::string(c.nome) == "sound database") {
            EXPECT_FALSE(QFile::exists(temporario()));
        }
        if (!c.tomaCopia && !c.copiaSa) {
            EXPECT_EQ(contar("Hardware"), 1); // a new database, the copy not taken
        }
        // A damaged database is replaced, never lost.
        const QString posto = pastaBanco(base()) + "/ProjetosDanificado.db";
        EXPECT_EQ(QFile::exists(posto), std::string(c.nome) == "damaged database");
        if (QFile::exists(posto)) {
            EXPECT_TRUE(lerArquivo(posto.toStdString()) == lixo) << "the damaged database was changed";
        }
        dm.desconectar();
    }
}

} // namespace
} // namespace aerolavra::teste
