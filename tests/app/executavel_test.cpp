// The program itself, started as the operator's session starts it: on the display the tests run
// under (xvfb-run), else on Qt's offscreen platform, with a temporary base folder.

#include <QElapsedTimer>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>

#include <gtest/gtest.h>

#include <filesystem>

#include "apoio/arquivos.h"
#include "records/banco.h"
#include "records/dm_tabelas.h"
#include "util/sistema.h"

namespace aerolavra::teste {
namespace {

const QString avisoBanco = QString::fromUtf8("Não foi possível abrir o banco de dados");

class Executavel : public ::testing::Test {
protected:
    QString base() const { return QString::fromStdString(pasta.caminho().string()); }

    void iniciar(const QStringList& argumentos, const QString& pastaBase) {
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert("AEROLAVRA_HOME", pastaBase);
        ambiente.remove("AEROLAVRA_DESENVOLVEDOR");
        ambiente.remove("AEROLAVRA_MEDIR_INICIO");
        if (ambiente.value("DISPLAY").isEmpty() && ambiente.value("WAYLAND_DISPLAY").isEmpty()) {
            ambiente.insert("QT_QPA_PLATFORM", "offscreen");
        } else {
            ambiente.remove("QT_QPA_PLATFORM");
        }
        programa.setProcessEnvironment(ambiente);
        programa.start(AEROLAVRA_EXECUTAVEL, argumentos);
        ASSERT_TRUE(programa.waitForStarted(10000)) << programa.errorString().toStdString();
    }

    // Waits until `condicao` holds while the program runs; false when it ended or time ran out.
    template <typename Condicao> bool aguardar(Condicao condicao, int limite = 20000) {
        QElapsedTimer relogio;
        relogio.start();
        while (relogio.elapsed() < limite) {
            programa.waitForReadyRead(50);
            erro += programa.readAllStandardError();
            if (condicao()) {
                return true;
            }
            if (programa.state() != QProcess::Running) {
                return false;
            }
        }
        return false;
    }

    // SIGTERM, as the session or systemd sends it; the exit status, or -1 when it did not end.
    int terminar() {
        programa.terminate();
        if (!programa.waitForFinished(15000)) {
            programa.kill();
            programa.waitForFinished();
            return -1;
        }
        erro += programa.readAllStandardError();
        return programa.exitStatus() == QProcess::NormalExit ? programa.exitCode() : -1;
    }

    void TearDown() override {
        if (programa.state() != QProcess::NotRunning) {
            programa.kill();
            programa.waitForFinished();
        }
    }

    PastaTemporaria pasta;
    QProcess programa;
    QByteArray erro;
};

TEST_F(Executavel, versaoPrintsTheVersionAndShowsNothing) {
    iniciar({"versao"}, base());
    ASSERT_TRUE(programa.waitForFinished(15000));
    EXPECT_EQ(programa.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(programa.exitCode(), 0);
    EXPECT_EQ(programa.readAllStandardOutput().toStdString(), versaoSistema() + "\n");
    // Nothing started: no database was made.
    EXPECT_FALSE(std::filesystem::exists(pasta / "banco"));
}

// A column of the settings row, read on a connection of its own while the program runs.
QVariant configuracao(const QString& pastaBase, const QString& coluna) {
    QVariant valor;
    {
        QSqlDatabase conexao = QSqlDatabase::addDatabase("QSQLITE", "leitura");
        conexao.setDatabaseName(caminhoBanco(pastaBase));
        conexao.setConnectOptions("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=1000");
        if (conexao.open()) {
            QSqlQuery consulta(conexao);
            if (consulta.exec("SELECT " + coluna + " FROM Hardware") && consulta.next()) {
                valor = consulta.value(0);
            }
        }
    }
    QSqlDatabase::removeDatabase("leitura");
    return valor;
}

TEST_F(Executavel, startsOnAFreshBaseFolderShowsTheMenuAndEndsCleanlyOnSigterm) {
    // The receiver's port leads nowhere: its notice is shown and the program stays up.
    std::filesystem::create_directories(pasta / "dispositivos");
    std::filesystem::create_symlink(pasta / "sem-receptor", pasta / "dispositivos" / "COM1");
    const auto banco = pasta / "banco" / "Projetos.db";
    // "versao" only in small letters: any other argument runs the program.
    iniciar({"VERSAO"}, base());
    ASSERT_TRUE(aguardar([&] { return configuracao(base(), "PortaGPS").toInt() == 1; })) << erro.toStdString();
    QThread::msleep(1000);
    ASSERT_EQ(programa.state(), QProcess::Running) << erro.toStdString();
    EXPECT_EQ(programa.readAllStandardOutput().toStdString(), "");
    EXPECT_EQ(terminar(), 0) << erro.toStdString();

    // Started again on settings the menu repairs: it repairs them, so it was shown.
    {
        TdmTabelas dm;
        dm.conectar(base());
        QSqlQuery consulta(dm.adoConexao());
        ASSERT_TRUE(consulta.exec("UPDATE Hardware SET TaxaAtualizacao = 50, LivreNumero2 = 0"));
    }
    iniciar({}, base());
    EXPECT_TRUE(aguardar([&] { return configuracao(base(), "TaxaAtualizacao").toInt() == 100; })) << erro.toStdString();
    EXPECT_EQ(configuracao(base(), "LivreNumero2").toInt(), 1);
    EXPECT_EQ(terminar(), 0) << erro.toStdString();

    TdmTabelas dm;
    dm.conectar(base());
    QSqlDatabase conexao = dm.adoConexao();
    EXPECT_EQ(verificarIntegridade(conexao), "ok");
    EXPECT_FALSE(std::filesystem::exists(pasta / "banco" / "Projetos.db-journal"));
    EXPECT_TRUE(std::filesystem::exists(banco));
}

// A database as a crash of the disk leaves it: the first page, with the list of tables, scribbled.
std::string bancoDanificado(const std::filesystem::path& pastaModelo) {
    {
        TdmTabelas dm;
        dm.conectar(QString::fromStdString(pastaModelo.string()));
    }
    std::string bytes = lerArquivo(pastaModelo / "banco" / "Projetos.db");
    for (std::size_t i = 100; i < 4096 && i < bytes.size(); ++i) {
        bytes[i] = static_cast<char>(0xA5 ^ (i * 7));
    }
    return bytes;
}

TEST_F(Executavel, aDatabaseThatCannotBeOpenedEndsStartUpAndIsLeftAsItWas) {
    PastaTemporaria modelo;
    const struct {
        const char* nome;
        std::string conteudo;
    } casos[] = {
        {"not a database", std::string(8192, '\x5a')},
        {"first page damaged", bancoDanificado(modelo.caminho())},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        PastaTemporaria pastaBase;
        std::filesystem::create_directories(pastaBase / "banco");
        const auto banco = pastaBase / "banco" / "Projetos.db";
        gravarArquivo(banco, c.conteudo);
        erro.clear();
        iniciar({}, QString::fromStdString(pastaBase.caminho().string()));
        // The notice waits for the operator, and says what and where on standard error too.
        ASSERT_TRUE(aguardar([&] { return QString::fromUtf8(erro).contains(avisoBanco); })) << erro.toStdString();
        EXPECT_TRUE(QString::fromUtf8(erro).contains(QString::fromStdString(banco.string()))) << erro.toStdString();
        QThread::msleep(300);
        EXPECT_EQ(programa.state(), QProcess::Running);
        EXPECT_EQ(terminar(), 1);
        EXPECT_EQ(lerArquivo(banco), c.conteudo);
        std::filesystem::remove(banco);
        std::filesystem::remove(pastaBase / "banco" / "Projetos.trava"); // the program's hold on the folder
        EXPECT_TRUE(std::filesystem::is_empty(pastaBase / "banco")) << "nothing left beside it";
    }
}

TEST_F(Executavel, aSecondProgramOnTheSameBaseFolderRefusesToStart) {
    iniciar({}, base());
    ASSERT_TRUE(aguardar([&] { return configuracao(base(), "PortaGPS").isValid(); })) << erro.toStdString();

    QProcess segundo;
    segundo.setProcessEnvironment(programa.processEnvironment());
    segundo.start(AEROLAVRA_EXECUTAVEL, {});
    ASSERT_TRUE(segundo.waitForStarted(10000));
    QByteArray erroSegundo;
    QElapsedTimer relogio;
    relogio.start();
    while (!QString::fromUtf8(erroSegundo).contains(QString::fromUtf8(textoBancoEmUso)) && relogio.elapsed() < 20000 &&
           segundo.state() == QProcess::Running) {
        segundo.waitForReadyRead(50);
        erroSegundo += segundo.readAllStandardError();
    }
    EXPECT_TRUE(QString::fromUtf8(erroSegundo).contains(QString::fromUtf8(textoBancoEmUso)))
        << erroSegundo.toStdString();
    segundo.terminate();
    ASSERT_TRUE(segundo.waitForFinished(15000));
    EXPECT_EQ(segundo.exitCode(), 1);

    // The first goes on, its database whole.
    EXPECT_EQ(programa.state(), QProcess::Running);
    EXPECT_EQ(terminar(), 0) << erro.toStdString();
}

TEST_F(Executavel, aBaseFolderThatCannotBeWrittenEndsStartUp) {
    // Where the base folder should be there is a file: nothing can be made under it.
    gravarArquivo(pasta / "arquivo", "x");
    iniciar({}, QString::fromStdString((pasta / "arquivo").string()));
    ASSERT_TRUE(aguardar([&] { return QString::fromUtf8(erro).contains(avisoBanco); })) << erro.toStdString();
    EXPECT_TRUE(erro.contains("arquivo/banco/Projetos.db")) << erro.toStdString();
    EXPECT_EQ(terminar(), 1);
    EXPECT_EQ(lerArquivo(pasta / "arquivo"), "x");
}

} // namespace
} // namespace aerolavra::teste
