// The menu's "Upgrade" up to starting the updater, on a real database, with a folder standing
// for the pen-drive and the process start recorded.

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <cstdlib>

#include "apoio/dialogos_roteiro.h"
#include "platform/atualizacao.h"
#include "platform/fonte_leitura_banco.h"
#include "records/banco_teste.h"
#include "util/sistema.h"

namespace aerolavra::teste {
namespace {

// The fixture points AEROLAVRA_PENDRIVE at pen() for each test, so the upgrade searches that
// folder. It builds the same reading loop, dialogs and GPS link that atualizarSistema is handed,
// on the database BancoTeste opens.
class Upgrade : public BancoTeste {
protected:
    void SetUp() override {
        BancoTeste::SetUp();
        ::setenv("AEROLAVRA_PENDRIVE", pen().c_str(), 1);
    }
    // Unsetting the variable keeps this test's pen-drive path from reaching later tests run in the
    // same process.
    void TearDown() override { ::unsetenv("AEROLAVRA_PENDRIVE"); }

    std::filesystem::path pen() const { return pasta / "pen"; }

    // Parent folders are made first because a package may sit at any depth, as in
    // "escritorio/dezembro/Aerolavra.alv"; the content written is never checked.
    void noPen(const std::string& caminho) {
        std::filesystem::create_directories((pen() / caminho).parent_path());
        gravarArquivo(pen() / caminho, "conteúdo");
    }

    // The launcher given to atualizarSistema starts nothing. It records the program followed by
    // its arguments in inicios and answers iniciado, so passing false plays an updater that fails
    // to start.
    bool atualizar(bool iniciado = true) {
        return atualizarSistema(dialogos, dm, ligacao, base(),
                                [&](const QString& programa, const QStringList& argumentos) {
                                    inicios.push_back(QStringList{programa} + argumentos);
                                    return iniciado;
                                });
    }

    bool conectado() const { return dm.adoConexao().isOpen(); }

    // Members are built in declaration order, and leitura and ligacao each take members declared
    // above them, so this order must stay.
    TEstadoGravacao estado;
    TFonteLeituraBanco fonte{dm};
    TLeituraGPS leitura{estado, fonte};
    TDialogosRoteiro dialogos;
    TLigacaoGPS ligacao{dm, leitura, dialogos, base()};
    std::vector<QStringList> inicios;
};

// Only the ".alv" file counts, found two folders deep and in lower case. Before the start the wait
// notice opens and closes, and the connection, the settings table and the COM port are all
// released.
TEST_F(Upgrade, aPackageInAnyFolderStartsTheUpdaterWithTheDatabaseAndPortReleased) {
    noPen("trabalhos/trabalho1.rtv");
    noPen("escritorio/dezembro/Aerolavra.alv");

    EXPECT_TRUE(atualizar());
    // The pen-drive argument is the folder path with a trailing slash.
    const QString penDrive = QString::fromStdString(pen().string()) + QStringLiteral("/");
    ASSERT_EQ(inicios.size(), 1u);
    // The expected command is the updater beside the running program, then the version, the
    // pen-drive folder, and "--processo" with this process's id.
    EXPECT_EQ(inicios[0], (QStringList{QCoreApplication::applicationDirPath() + QStringLiteral("/aerolavra-atualizar"),
                                       QString::fromStdString(versaoSistema()), penDrive, QStringLiteral("--processo"),
                                       QString::number(QCoreApplication::applicationPid())}));
    EXPECT_EQ(dialogos.eventos, (std::vector<QString>{QStringLiteral("aguarde"), QStringLiteral("fecharAguarde")}));
    EXPECT_FALSE(conectado());
    EXPECT_FALSE(dm.tbHardware.ativo());
    EXPECT_FALSE(ligacao.vaCom.aberto());
}

// Each case must fail before anything is started or closed. With no folder the notice comes alone;
// with a folder the search runs inside the wait notice, and ".rtv" files in either case, or a
// folder named ALV, do not pass as a package.
TEST_F(Upgrade, eachMissingThingHasItsNoticeAndNothingIsReleased) {
    struct Caso {
        const char* nome;
        std::function<void()> preparar;
        std::vector<QString> eventos;
    };
    const std::vector<Caso> casos = {
        {"no pen-drive", [] {}, {QStringLiteral("aviso: Não foi encontrado o pen-drive")}},
        {"only track files",
         [&] {
             noPen("trabalhos/trabalho1.rtv");
             noPen("TRABALHO2.RTV");
             noPen("ALV/leia.txt");
         },
         {QStringLiteral("aguarde"), QStringLiteral("fecharAguarde"),
          QStringLiteral("aviso: Para realizar uma atualização é necessário ter um arquivo com extensão \"ALV\" no "
                         "pen-drive")}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Clearing the folder and the recorded notices makes each case start from no pen-drive at
        // all.
        std::filesystem::remove_all(pen());
        dialogos.eventos.clear();
        caso.preparar();
        EXPECT_FALSE(atualizar());
        EXPECT_EQ(dialogos.eventos, caso.eventos);
        EXPECT_TRUE(inicios.empty());
        EXPECT_TRUE(conectado());
        EXPECT_TRUE(dm.tbHardware.ativo());
    }
}

// When the launcher answers false, the notice gives the updater's path after a "\r", and the
// connection is reopened: a settings value is read back through it.
TEST_F(Upgrade, anUpdaterThatCannotStartIsToldAndTheDatabaseComesBack) {
    noPen("AEROLAVRA.ALV");
    EXPECT_FALSE(atualizar(false));
    ASSERT_EQ(dialogos.avisos.size(), 1u);
    EXPECT_EQ(dialogos.avisos[0], QStringLiteral("Não foi possível iniciar o atualizador\r") +
                                      QCoreApplication::applicationDirPath() + QStringLiteral("/aerolavra-atualizar"));
    EXPECT_TRUE(conectado());
    EXPECT_TRUE(dm.tbHardware.ativo());
    EXPECT_EQ(dm.configuracaoInteira(QStringLiteral("TaxaAtualizacao")), 100);
}

} // namespace
} // namespace aerolavra::teste
