// The database command of the track tool.

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

#include "apoio/ferramenta.h"

namespace aerolavra::teste {
namespace {

using FerramentaBanco = FerramentaRtv;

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
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.saida.find("tabela\tHardware\t1\n"), std::string::npos);
}

TEST_F(FerramentaBanco, failsOnAFileThatIsNotADatabase) {
    std::filesystem::create_directories(pasta_ / "base" / "banco");
    gravarArquivo(pasta_ / "base" / "banco" / "Projetos.db", std::string(4096, 'x'));
    const Resultado r = executar("banco --base '" + (pasta_ / "base").string() + "'");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.erro.find("Projetos.db"), std::string::npos) << r.erro;
    // The file is left for the operator to look at.
    EXPECT_EQ(lerArquivo(pasta_ / "base" / "banco" / "Projetos.db"), std::string(4096, 'x'));
}

TEST_F(FerramentaBanco, aViewThatCannotBeReadFailsTheCheck) {
    const std::string base = (pasta_ / "base").string();
    ASSERT_EQ(executar("banco --base '" + base + "'").status, 0);
    {
        QSqlDatabase banco = QSqlDatabase::addDatabase("QSQLITE", "quebrada");
        banco.setDatabaseName(QString::fromStdString(base + "/banco/Projetos.db"));
        ASSERT_TRUE(banco.open());
        ASSERT_TRUE(QSqlQuery(banco).exec("CREATE VIEW Quebrada AS SELECT * FROM NaoExiste"));
        banco.close();
    }
    QSqlDatabase::removeDatabase("quebrada");
    const Resultado r = executar("banco --base '" + base + "'");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.saida.find("visao\tQuebrada\terro\n"), std::string::npos) << r.saida;
}

TEST_F(FerramentaBanco, refusesUnknownOptions) {
    EXPECT_EQ(executar("banco --pasta x").status, 2);
}

} // namespace
} // namespace aerolavra::teste
