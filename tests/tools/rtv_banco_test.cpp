// The database command of the track tool.

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

#include "apoio/ferramenta.h"
#include "records/banco.h"
#include "records/dm_tabelas.h"
#include "records/processo_gravador.h"

namespace aerolavra::teste {
namespace {

using FerramentaBanco = FerramentaRtv;

// Runs banco on an empty base folder. It must create banco/Projetos.db and print one tab-separated
// line per table and view (kind, name, a count), ending with the integrity result.
TEST_F(FerramentaBanco, createsTheDatabaseAndReportsEveryTableAndView) {
    const std::string base = (pasta_ / "base").string();
    Resultado r = executar("banco --base '" + base + "'");
    EXPECT_EQ(r.status, 0) << r.erro;
    EXPECT_NE(r.saida.find("tabela\tHardware\t1\n"), std::string::npos) << r.saida;
    EXPECT_NE(r.saida.find("tabela\tTipoVasao\t6\n"), std::string::npos);
    EXPECT_NE(r.saida.find("visao\tListaUltimoTrabalho\t0\n"), std::string::npos);
    EXPECT_TRUE(r.saida.ends_with("integridade: ok\n")) << r.saida;
    EXPECT_TRUE(QFile::exists(QString::fromStdString(base + "/banco/Projetos.db")));

    // A second run opens what is there (and compacts it).
    r = executar("banco --base '" + base + "'");
    // The second run must succeed on the file the first one made and report the same Hardware
    // line.
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.saida.find("tabela\tHardware\t1\n"), std::string::npos);
}

// A 4096-byte file of 'x' sits where the database belongs. The command must exit 1, name the file
// as damaged, and leave its bytes untouched.
TEST_F(FerramentaBanco, failsOnAFileThatIsNotADatabase) {
    std::filesystem::create_directories(pasta_ / "base" / "banco");
    gravarArquivo(pasta_ / "base" / "banco" / "Projetos.db", std::string(4096, 'x'));
    const Resultado r = executar("banco --base '" + (pasta_ / "base").string() + "'");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.erro.find("Projetos.db: danificado, não compactado nem alterado"), std::string::npos) << r.erro;
    // The file is left for the operator to look at.
    EXPECT_EQ(lerArquivo(pasta_ / "base" / "banco" / "Projetos.db"), std::string(4096, 'x'));
}

TEST_F(FerramentaBanco, aViewThatCannotBeReadFailsTheCheck) {
    const std::string base = (pasta_ / "base").string();
    ASSERT_EQ(executar("banco --base '" + base + "'").status, 0);
    {
        // A separately named connection is used. The block destroys the QSqlDatabase handle before
        // removeDatabase, so Qt does not find the connection still in use.
        QSqlDatabase banco = QSqlDatabase::addDatabase("QSQLITE", "quebrada");
        banco.setDatabaseName(QString::fromStdString(base + "/banco/Projetos.db"));
        ASSERT_TRUE(banco.open());
        // The view refers to a table that does not exist, so creating it succeeds but reading it
        // cannot.
        ASSERT_TRUE(QSqlQuery(banco).exec("CREATE VIEW Quebrada AS SELECT * FROM NaoExiste"));
        banco.close();
    }
    QSqlDatabase::removeDatabase("quebrada");
    const Resultado r = executar("banco --base '" + base + "'");
    EXPECT_EQ(r.status, 1);
    // The unreadable view shows "erro" in place of its count, and the command exits 1.
    EXPECT_NE(r.saida.find("visao\tQuebrada\terro\n"), std::string::npos) << r.saida;
}

// While the program runs on the folder and posts, the tool neither compacts nor writes: it reads
// through a read-only connection, and every post the program reported is there afterwards.
TEST_F(FerramentaBanco, readsWithoutCompactingWhileAProgramPosts) {
    const QString base = QString::fromStdString((pasta_ / "base").string());
    ProcessoGravador programa(base);
    // The program must have printed ten lines before the first run, so it is already posting.
    ASSERT_TRUE(programa.esperarLinhas(10)) << "the program did not start";
    // The file's inode is kept so the end can show that the database file was not replaced by
    // another.
    const ino_t inode = numeroArquivo(caminhoBanco(base));
    for (int vez = 0; vez < 5; ++vez) {
        SCOPED_TRACE(vez);
        const std::size_t antes = programa.linhas().size();
        const Resultado r = executar("banco --base '" + base.toStdString() + "'");
        EXPECT_EQ(r.status, 0) << r.erro;
        EXPECT_NE(r.saida.find("\nem uso por outro programa: somente leitura, sem compactar\n"), std::string::npos)
            << r.saida;
        EXPECT_NE(r.saida.find("tabela\tCliente\t"), std::string::npos) << r.saida;
        EXPECT_TRUE(r.saida.ends_with("integridade: ok\n")) << r.saida;
        // After each run the program must print at least six more lines, which shows it kept
        // posting while the tool read.
        ASSERT_TRUE(programa.esperarLinhas(antes + 6)) << "the program stopped posting";
    }
    EXPECT_EQ(numeroArquivo(caminhoBanco(base)), inode);
    // Once the program is killed, the file must still pass the integrity check, and each key it
    // reported must be in its table.
    ASSERT_TRUE(programa.matar());

    TdmTabelas dm;
    dm.iniciar(base);
    QSqlDatabase banco = dm.adoConexao();
    EXPECT_EQ(verificarIntegridade(banco), "ok");
    std::size_t faltando = 0;
    std::size_t relatados = 0;
    for (const auto& [tabela, chaves] : programa.relatados()) {
        for (const int chave : chaves) {
            ++relatados;
            QSqlQuery achado(banco);
            // The table name also forms the key column's name. For example, table Cliente with key
            // 7 gives "SELECT count(*) FROM Cliente WHERE IdCliente = 7".
            ASSERT_TRUE(achado.exec(QStringLiteral("SELECT count(*) FROM %1 WHERE Id%1 = %2").arg(tabela).arg(chave)));
            // A key counts as missing when the query yields no row or a count other than 1.
            faltando += achado.next() && achado.value(0).toInt() == 1 ? 0 : 1;
        }
    }
    // More than 30 reported posts keep the check from passing on too little traffic.
    EXPECT_GT(relatados, 30u);
    EXPECT_EQ(faltando, 0u) << "of " << relatados << " reported posts";
}

TEST_F(FerramentaBanco, refusesUnknownOptions) {
    // An unknown option gives status 2, like the other argument errors in these tests.
    EXPECT_EQ(executar("banco --pasta x").status, 2);
}

} // namespace
} // namespace aerolavra::teste
