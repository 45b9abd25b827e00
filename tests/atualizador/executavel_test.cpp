// The installed updater as the program starts it, on a package made with tar and signed with
// the real minisign tool, as the office makes them.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "apoio/arquivos.h"
#include "atualizador/pacotes_teste.h"

extern char** environ;

namespace aerolavra::teste {
namespace {

struct Saida {
    int status = -1;
    std::string texto;
};

// Runs a command through the shell, its output (both streams) kept.
Saida executar(const std::string& comando, const fs::path& pasta) {
    const fs::path saida = pasta / "saida.txt";
    const int estado = std::system((comando + " > '" + saida.string() + "' 2>&1").c_str());
    return {WIFEXITED(estado) ? WEXITSTATUS(estado) : -1, lerArquivo(saida)};
}

std::string aspas(const fs::path& caminho) {
    return "'" + caminho.string() + "'";
}

class AtualizadorInstalado : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(executar("minisign -v", pasta.caminho()).status, 0) << "minisign is missing: run scripts/setup";
        ASSERT_EQ(
            executar("minisign -G -W -p " + aspas(pasta / "escritorio.pub") + " -s " + aspas(pasta / "escritorio.key"),
                     pasta.caminho())
                .status,
            0);
        // Version 1 installed as the build installs it: the updater, the office's key, and a
        // program (a copy of sleep) that the updater must end.
        const fs::path versao1 = raiz / "versoes/1";
        fs::create_directories(versao1 / "bin");
        fs::create_directories(versao1 / "share/aerolavra");
        fs::copy_file(AEROLAVRA_ATUALIZAR, versao1 / "bin/aerolavra-atualizar");
        fs::copy_file("/bin/sleep", versao1 / "bin/aerolavra");
        fs::copy_file(pasta / "escritorio.pub", versao1 / "share/aerolavra/aerolavra.pub");
        gravarArquivo(versao1 / "VERSAO", "1\n");
        fs::create_directory_symlink("versoes/1", raiz / "atual");
        fs::create_directories(home);
    }

    // Version 2 as the office's build tree, packed with tar and signed with minisign.
    fs::path empacotarVersao2() {
        const fs::path arvore = pasta / "arvore";
        fs::create_directories(arvore / "bin");
        fs::create_directories(arvore / "share/aerolavra");
        gravarArquivo(arvore / "VERSAO", "2\n");
        gravarArquivo(arvore / "bin/aerolavra", "#!/bin/sh\necho 2 > \"$AEROLAVRA_HOME/iniciado\"\n");
        fs::permissions(arvore / "bin/aerolavra",
                        fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
        fs::copy_file(pasta / "escritorio.pub", arvore / "share/aerolavra/aerolavra.pub");
        fs::create_directories(pen / "atualizacao");
        const fs::path pacote = pen / "atualizacao/AEROLAVRA-2.ALV";
        EXPECT_EQ(executar("tar -C " + aspas(arvore) + " -cJf " + aspas(pacote) + " .", pasta.caminho()).status, 0);
        const auto assinatura =
            executar("minisign -S -s " + aspas(pasta / "escritorio.key") + " -m " + aspas(pacote) + " -t 'aerolavra 2'",
                     pasta.caminho());
        EXPECT_EQ(assinatura.status, 0) << assinatura.texto;
        return pacote;
    }

    // The updater of version 1, run as the program runs it.
    Saida atualizar(const std::string& argumentos) {
        return executar("env -u AEROLAVRA_UNIDADE -u DISPLAY -u WAYLAND_DISPLAY AEROLAVRA_HOME=" + aspas(home) + " " +
                            aspas(raiz / "versoes/1/bin/aerolavra-atualizar") + " " + argumentos,
                        pasta.caminho());
    }

    PastaTemporaria pasta;
    const fs::path raiz = pasta / "raiz";
    const fs::path pen = pasta / "pen";
    const fs::path home = pasta / "home";
};

TEST_F(AtualizadorInstalado, installsAPackageSignedByMinisignEndsTheProgramAndStartsTheNewVersion) {
    empacotarVersao2();
    pid_t programa = 0;
    char* argumentos[] = {const_cast<char*>("aerolavra"), const_cast<char*>("30"), nullptr};
    ASSERT_EQ(::posix_spawn(&programa, (raiz / "atual/bin/aerolavra").c_str(), nullptr, nullptr, argumentos, environ),
              0);

    const Saida saida = atualizar("1 " + aspas(pen) + " --processo " + std::to_string(programa));
    EXPECT_EQ(saida.status, 0) << saida.texto;
    EXPECT_NE(saida.texto.find("Assinatura conferida: aerolavra 2\n"), std::string::npos) << saida.texto;
    EXPECT_NE(saida.texto.find("Atualização concluída: versão 2.\n"), std::string::npos) << saida.texto;

    int estado = 0;
    EXPECT_EQ(::waitpid(programa, &estado, 0), programa);
    EXPECT_TRUE(WIFSIGNALED(estado) && WTERMSIG(estado) == SIGTERM);
    EXPECT_EQ(fs::read_symlink(raiz / "atual"), "versoes/2");
    EXPECT_EQ(fs::read_symlink(raiz / "anterior"), "versoes/1");

    // The new version was started, with the program's base folder.
    for (int i = 0; i < 250 && !fs::exists(home / "iniciado"); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(lerArquivo(home / "iniciado"), "2\n");

    // And back, by hand.
    const Saida volta = atualizar("--reverter");
    EXPECT_EQ(volta.status, 0) << volta.texto;
    EXPECT_EQ(fs::read_symlink(raiz / "atual"), "versoes/1");
}

TEST_F(AtualizadorInstalado, aChangedPackageIsRefusedWithANoticeAndAFailingStatus) {
    const fs::path pacote = empacotarVersao2();
    std::string bytes = lerArquivo(pacote);
    bytes[bytes.size() / 3] ^= 0x20;
    gravarArquivo(pacote, bytes);

    const Saida saida = atualizar("1 " + aspas(pen));
    EXPECT_EQ(saida.status, 1);
    EXPECT_NE(saida.texto.find("A atualização não foi feita.\nA assinatura não confere: o pacote foi alterado ou não "
                               "foi assinado pelo escritório.\nNada foi alterado.\n"),
              std::string::npos)
        << saida.texto;
    EXPECT_EQ(fs::read_symlink(raiz / "atual"), "versoes/1");
    EXPECT_FALSE(fs::exists(raiz / "versoes/2"));

    EXPECT_EQ(atualizar("1").status, 2);
}

// The test keys write minisign's own formats: minisign itself accepts their signatures, in both
// forms, so the cases signed with them stand for the office's packages.
TEST(ChaveTeste, signaturesMadeInTheTestsAreMinisignsOwn) {
    PastaTemporaria pasta;
    const TChaveTeste chave;
    gravarArquivo(pasta / "chave.pub", chave.arquivoPublico());
    gravarArquivo(pasta / "arquivo", "conteúdo qualquer\n");
    for (const bool preresumida : {true, false}) {
        gravarArquivo(pasta / "arquivo.minisig", chave.assinar(pasta / "arquivo", "comentário", preresumida));
        const Saida saida = executar("minisign -V -p " + aspas(pasta / "chave.pub") + " -m " + aspas(pasta / "arquivo"),
                                     pasta.caminho());
        EXPECT_EQ(saida.status, 0) << saida.texto;
        EXPECT_NE(saida.texto.find("Trusted comment: comentário"), std::string::npos) << saida.texto;
    }
}

} // namespace
} // namespace aerolavra::teste
