/*
 * Checks the system helpers: case-blind masks, listing files and folders of a pen-drive tree,
 * creating one folder level, and running a program with or without waiting. It also covers the
 * developer flag and whether a display exists. Tests that change the environment or working
 * directory put them back. The developer-flag cases run in fresh processes so the first call is
 * really the first.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "apoio/arquivos.h"
#include "util/sistema.h"

using namespace aerolavra;
namespace fs = std::filesystem;

namespace {

void criarScript(const fs::path& caminho, const std::string& corpo) {
    teste::gravarArquivo(caminho, "#!/bin/sh\n" + corpo);
    fs::permissions(caminho, fs::perms::owner_all);
}

// Waits up to five seconds for a file to appear.
bool aparece(const fs::path& caminho) {
    // Polls every 10 ms, 500 times at most; the last exists call still answers true if the file
    // came during the final wait.
    for (int i = 0; i < 500 && !fs::exists(caminho); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return fs::exists(caminho);
}

} // namespace

TEST(Sistema, masksMatchWithoutRegardToCase) {
    struct Caso {
        const char* mascara;
        const char* nome;
        bool combina;
    };
    // "*" matches any run including none and "?" exactly one character. The whole name must match,
    // so "trabalho1.rtv.bak" fails "*.RTV" and "xaxxbx" fails "*a*b".
    const Caso casos[] = {
        {"*.RTV", "TRABALHO1.RTV", true},
        {"*.RTV", "trabalho1.rtv", true},
        {"*.rtv", "Trabalho1.Rtv", true},
        {"*.RTV", "trabalho1.rtv.bak", false},
        {"*.RTV", "trabalho1rtv", false},
        {"*.ALV", "pacote.alv", true},
        {"?.rtv", "a.rtv", true},
        {"?.rtv", "ab.rtv", false},
        {"*", "", true},
        {"*a*b", "xaxxb", true},
        {"*a*b", "xaxxbx", false},
        {"a*", "b", false},
        {"", "", true},
        {"", "a", false},
        {"trabalho*.rtv", "TRABALHO57.RTV", true},
    };
    for (const auto& caso : casos) {
        EXPECT_EQ(mascaraCombina(caso.mascara, caso.nome), caso.combina) << caso.mascara << " " << caso.nome;
    }
}

// A pen-drive as the import finds it: track files in either case, in the root and in folders
// of folders, other files beside them, and a link back to the root that must not be followed.
class PenDrive : public ::testing::Test {
protected:
    void SetUp() override {
        // "b" is made before "a", so creation order cannot account for the sorted order the
        // listing is expected to give.
        for (const char* pasta : {"b", "a", "a/sub", "vazia"}) {
            fs::create_directory(raiz / pasta);
        }
        for (const char* arquivo : {"trabalho2.rtv", "TRABALHO1.RTV", "notas.txt", "b/x.Rtv", "a/TRABALHO3.RTV",
                                    "a/trabalho3.rtv.bak", "a/sub/y.rtv"}) {
            teste::gravarArquivo(raiz / arquivo, "1");
        }
        fs::create_directory_symlink(raiz.caminho(), raiz / "a/volta");
    }

    teste::PastaTemporaria raiz;
    std::string base = raiz.caminho().string() + "/";
};

TEST_F(PenDrive, filesOfAFolderComeBeforeThoseOfItsSubFolders) {
    std::vector<std::string> lista{"antes"};
    int mensagens = 0;
    // "antes" stays first, so the list is appended to, not cleared. Within a folder names follow
    // byte order, upper case first, so "TRABALHO1.RTV" precedes "trabalho2.rtv". A folder's files
    // come before its subfolders, which are visited in name order.
    listarArquivos("*.RTV", base, true, lista, [&] { ++mensagens; });
    const std::vector<std::string> esperado{
        "antes",
        base + "TRABALHO1.RTV",
        base + "trabalho2.rtv",
        base + "a/TRABALHO3.RTV",
        base + "a/sub/y.rtv",
        base + "b/x.Rtv",
    };
    EXPECT_EQ(lista, esperado);
    EXPECT_EQ(mensagens, 4); // once before each of a, a/sub, b and vazia

    std::vector<std::string> semBarra;
    // A base without the trailing slash gives the same paths, with the slash put in.
    listarArquivos("*.rtv", raiz.caminho().string(), true, semBarra);
    EXPECT_EQ(semBarra, std::vector<std::string>(esperado.begin() + 1, esperado.end()));

    std::vector<std::string> soRaiz;
    listarArquivos("*.rtv", base, false, soRaiz);
    EXPECT_EQ(soRaiz, (std::vector<std::string>{base + "TRABALHO1.RTV", base + "trabalho2.rtv"}));

    std::vector<std::string> tudo;
    // With "*" and no recursion the subfolder and the link match too, in byte order:
    // "TRABALHO3.RTV" comes before "sub" because upper-case letters sort lower.
    listarArquivos("*", base + "a/", false, tudo);
    EXPECT_EQ(tudo, (std::vector<std::string>{base + "a/TRABALHO3.RTV", base + "a/sub", base + "a/trabalho3.rtv.bak",
                                              base + "a/volta"}));

    std::vector<std::string> nada;
    listarArquivos("*.RTV", base + "falta/", true, nada);
    listarArquivos("*", "", false, nada); // no pen-drive found is not the root folder
    listarPastas("", nada);
    EXPECT_TRUE(nada.empty());
}

TEST_F(PenDrive, foldersIncludeDotAndDotDotButNotFilesOrLinks) {
    std::vector<std::string> pastas;
    listarPastas(base + "a/", pastas);
    EXPECT_EQ(pastas, (std::vector<std::string>{".", "..", "sub"}));
}

TEST(Sistema, garantirPastaCreatesOneLevelOnly) {
    teste::PastaTemporaria pasta;
    const std::string nova = (pasta / "trabalhos").string();
    int mensagens = 0;
    // The callback runs once, when the folder is made. The later calls find it already there and
    // still return true, with or without a trailing slash.
    EXPECT_TRUE(garantirPasta(nova, [&] { ++mensagens; }));
    EXPECT_TRUE(fs::is_directory(nova));
    EXPECT_EQ(mensagens, 1);
    EXPECT_TRUE(garantirPasta(nova));
    EXPECT_TRUE(garantirPasta(nova + "/"));

    // Only the last level is created: with "x" missing the call fails and leaves no "x" behind,
    // and a regular file in the way fails too.
    EXPECT_FALSE(garantirPasta((pasta / "x/y").string()));
    EXPECT_FALSE(fs::exists(pasta / "x"));

    teste::gravarArquivo(pasta / "arquivo", "");
    EXPECT_FALSE(garantirPasta((pasta / "arquivo").string()));
}

TEST(Sistema, executarEsperarWaitsInTheProgramsFolderAndSaysWhetherItStarted) {
    teste::PastaTemporaria pasta;
    fs::create_directory(pasta / "bin");
    const fs::path script = pasta / "bin/registrar";
    // The 0.2 s sleep means the output can be read right after the call only if the call waited.
    // The script records its working directory, then each argument on its own line, then exits
    // with 3.
    criarScript(script, "sleep 0.2\npwd > saida\nfor a in \"$@\"; do echo \"$a\" >> saida; done\nexit 3\n");

    // Started and waited for: its exit status does not matter.
    EXPECT_TRUE(executarEsperar(script.string(), {"um", "dois tres", "\"aspas\" $HOME"}));
    // The arguments come back exactly as given, quotes, blanks and "$HOME" included, so nothing on
    // the way splits or expands them.
    EXPECT_EQ(teste::lerArquivo(pasta / "bin/saida"), (pasta / "bin").string() + "\num\ndois tres\n\"aspas\" $HOME\n");

    // A relative path still names the same program after the move into its folder.
    fs::remove(pasta / "bin/saida");
    const fs::path antes = fs::current_path();
    fs::current_path(pasta.caminho());
    const bool relativo = executarEsperar("bin/registrar");
    // The working directory is restored before any check, so the rest of the test and later tests
    // run from the original one.
    fs::current_path(antes);
    EXPECT_TRUE(relativo);
    EXPECT_EQ(teste::lerArquivo(pasta / "bin/saida"), (pasta / "bin").string() + "\n");

    // Bare names are found on the search path; "false" exits with 1 and still counts as started.
    EXPECT_TRUE(executarEsperar("true"));
    EXPECT_TRUE(executarEsperar("false"));

    teste::gravarArquivo(pasta / "bin/semPermissao", "#!/bin/sh\n");
    EXPECT_FALSE(executarEsperar((pasta / "bin/semPermissao").string()));
    EXPECT_FALSE(executarEsperar((pasta / "bin/falta").string()));
    EXPECT_FALSE(executarEsperar("aerolavra-programa-que-nao-existe"));
    EXPECT_FALSE(executarEsperar(""));
}

TEST(Sistema, executarProgramaDoesNotWaitAndLeavesNoChildBehind) {
    teste::PastaTemporaria pasta;
    const fs::path script = pasta / "esperar";
    // Runs until the test lets it go: a caller that waited would never return.
    criarScript(script, "while [ ! -e \"$1/siga\" ]; do sleep 0.01; done\necho ok > \"$1/feito\"\n");

    int mensagens = 0;
    // The script blocks until "siga" exists, so a true return here shows the call did not wait.
    // During the call the callback ran twice.
    EXPECT_TRUE(executarPrograma(script.string(), {pasta.caminho().string()}, [&] { ++mensagens; }));
    EXPECT_EQ(mensagens, 2);
    teste::gravarArquivo(pasta / "siga", "");
    EXPECT_TRUE(aparece(pasta / "feito"));
    // The program is not our child, so nothing of ours is left to reap.
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);

    EXPECT_FALSE(executarPrograma((pasta / "falta").string()));
    EXPECT_FALSE(executarPrograma("aerolavra-programa-que-nao-existe"));
}

// Each case runs in a fresh process, where the flag has not been computed yet.
TEST(Sistema, developerModeIsOneAtTheFirstCallAndNeverChanges) {
    // The threadsafe style runs each body in a newly started copy of the test program, not a fork
    // of this one. The flag is therefore still uncomputed when the body's first call is made.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Caso {
        const char* valor;
        int modo;
    };
    // Only the exact text "1" turns the mode on; "0", empty, "sim" and unset all give 0.
    for (const Caso caso : {Caso{"1", 1}, Caso{"0", 0}, Caso{"", 0}, Caso{"sim", 0}, Caso{nullptr, 0}}) {
        // The variable is flipped after the first call. The body exits with the first answer, 1 or
        // 0, when the second call agrees, and with 2 if it changed. Example: for "1" the first
        // call is true, the variable becomes "0", the second call is still true, and the exit code
        // is 1.
        EXPECT_EXIT(
            {
                if (caso.valor != nullptr) {
                    ::setenv("AEROLAVRA_DESENVOLVEDOR", caso.valor, 1);
                } else {
                    ::unsetenv("AEROLAVRA_DESENVOLVEDOR");
                }
                const bool primeiro = modoDesenvolvedor();
                ::setenv("AEROLAVRA_DESENVOLVEDOR", primeiro ? "0" : "1", 1);
                std::exit(modoDesenvolvedor() == primeiro ? (primeiro ? 1 : 0) : 2);
            },
            ::testing::ExitedWithCode(caso.modo), "")
            << (caso.valor != nullptr ? caso.valor : "(unset)");
    }
}

// A variable set but empty names no display; a Qt platform counts only for the tools.
TEST(Sistema, aDisplayIsANonEmptyDisplayVariable) {
    // The three variables are saved first and restored, set or unset as they were, at the end,
    // because each case overwrites them for the whole process.
    std::vector<std::pair<std::string, std::optional<std::string>>> guardados;
    for (const char* nome : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char* valor = std::getenv(nome);
        guardados.emplace_back(nome, valor != nullptr ? std::optional<std::string>(valor) : std::nullopt);
    }
    struct Caso {
        const char* display;
        const char* wayland;
        const char* plataforma;
        bool tela;
        bool telaFerramentas;
    };
    // DISPLAY or WAYLAND_DISPLAY counts when non-empty. temTela(true) also counts QT_QPA_PLATFORM,
    // so "offscreen" alone gives a display only to the tools, and an empty platform counts for
    // neither.
    const Caso casos[] = {
        {nullptr, nullptr, nullptr, false, false},
        {":0", nullptr, nullptr, true, true},
        {"", nullptr, nullptr, false, false},
        {nullptr, "wayland-0", nullptr, true, true},
        {"", "", "", false, false},
        {nullptr, nullptr, "offscreen", false, true},
        {":99", nullptr, "offscreen", true, true},
    };
    const auto definir = [](const char* nome, const char* valor) {
        if (valor != nullptr) {
            ::setenv(nome, valor, 1);
        } else {
            ::unsetenv(nome);
        }
    };
    for (const Caso& c : casos) {
        definir("DISPLAY", c.display);
        definir("WAYLAND_DISPLAY", c.wayland);
        definir("QT_QPA_PLATFORM", c.plataforma);
        SCOPED_TRACE(std::string(c.display ? c.display : "-") + " " + (c.wayland ? c.wayland : "-") + " " +
                     (c.plataforma ? c.plataforma : "-"));
        EXPECT_EQ(temTela(), c.tela);
        EXPECT_EQ(temTela(true), c.telaFerramentas);
    }
    for (const auto& [nome, valor] : guardados) {
        definir(nome.c_str(), valor ? valor->c_str() : nullptr);
    }
}
