// The updater's work on a real installed root in a temporary folder: packages made here entry by
// entry and signed with throw-away keys in minisign's formats.

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "apoio/arquivos.h"
#include "assinatura.h"
#include "atualizador.h"
#include "atualizador/pacotes_teste.h"
#include "util/pastas.h"

extern char** environ;

namespace aerolavra::teste {
namespace {

class Atualizacao : public ::testing::Test {
protected:
    // Each test starts from the same root. The loops that try many cases call prepararRaiz again
    // themselves, once per case.
    void SetUp() override { prepararRaiz(); }

    // A root with version 1 installed and current, and an empty pen-drive.
    void prepararRaiz() {
        // Both trees are removed first so that a case can rebuild the root inside a loop without
        // anything left over from the case before.
        fs::remove_all(raiz);
        fs::remove_all(pen);
        fs::create_directories(raiz / "versoes");
        fs::create_directories(pen);
        materializar(raiz / "versoes/1", versao1);
        // The link is relative ("versoes/1"), and alvo reads it back as written. That is why the
        // tests compare against "versoes/N" and not against full paths.
        fs::create_directory_symlink("versoes/1", raiz / "atual");
        // Steps reported by an earlier run in the same test are dropped, so passos.back() always
        // belongs to the last run.
        passos.clear();
    }

    // Writes each item under `pasta`. Parent folders are created for every item, so the list need
    // not name a folder before its files. Fifo and device items fall to the default branch and are
    // not made here.
    static void materializar(const fs::path& pasta, const std::vector<TItem>& itens) {
        fs::create_directories(pasta);
        for (const TItem& item : itens) {
            const fs::path caminho = pasta / item.nome;
            fs::create_directories(caminho.parent_path());
            switch (item.tipo) {
            case TItem::pasta:
                fs::create_directories(caminho);
                break;
            case TItem::arquivo:
                gravarArquivo(caminho, item.conteudo);
                // The mode replaces the file's permissions as a whole. An item's mode is therefore
                // the full set it gets, not bits added to the defaults.
                fs::permissions(caminho, static_cast<fs::perms>(item.modo));
                break;
            case TItem::link:
                fs::create_symlink(item.conteudo, caminho);
                break;
            case TItem::linkDuro:
                // The hard link's target is taken inside the same folder, so "./x" links to a file
                // the same tree already holds.
                fs::create_hard_link(pasta / item.conteudo, caminho);
                break;
            default:
                break;
            }
        }
    }

    // The package on the pen-drive, signed with `chave` unless there is none.
    fs::path pacoteNoPen(const std::vector<TItem>& itens, const TChaveTeste* chave, const std::string& pasta = "a/b",
                         bool preresumida = true) {
        // The package is always named AEROLAVRA.ALV. The default "a/b" places it two folders deep,
        // and an empty `pasta` places it at the pen-drive's top.
        fs::create_directories(pen / pasta);
        const fs::path pacote = pen / pasta / "AEROLAVRA.ALV";
        gravarPacote(pacote, itens);
        if (chave != nullptr) {
            // The signature lies beside the package, with ".minisig" added to its name.
            // `preresumida` goes straight to assinar; the first test calls the false form
            // minisign's older one.
            gravarArquivo(pacote.string() + ".minisig", chave->assinar(pacote, "aerolavra", preresumida));
        }
        return pacote;
    }

    TAtualizador atualizador() {
        // The public key is read through the "atual" link, so the key used is the one shipped in
        // the version that is current when the updater is built.
        TAtualizador resultado(TInstalacao(raiz.string()), (raiz / "atual/share/aerolavra/aerolavra.pub").string());
        // Every step the updater reports is collected in passos. The first test checks the final
        // message.
        resultado.relatar = [this](const std::string& passo) { passos.push_back(passo); };
        return resultado;
    }

    // "1" is the version the caller says is installed, which matches what prepararRaiz sets up.
    std::string instalar() { return atualizador().instalar(pen.string(), "1"); }

    std::string alvo(const char* link) const {
        std::error_code erro;
        // With an error_code, a missing link gives an empty path instead of throwing. The kill
        // test relies on this when "anterior" does not exist yet.
        return fs::read_symlink(raiz / link, erro).string();
    }

    // The root as it stands, without the lock file every run leaves.
    std::map<std::string, std::string> retratoRaiz() const {
        auto retrato = retratoArvore(raiz);
        // Every run leaves the lock file, even one that is refused. Without this erase, the before
        // and after snapshots of a refused install would never match.
        retrato.erase(".atualizacao.trava");
        return retrato;
    }

    std::vector<std::string> nomesEm(const fs::path& pasta) const {
        std::vector<std::string> nomes;
        for (const auto& entrada : fs::directory_iterator(pasta)) {
            nomes.push_back(entrada.path().filename().string());
        }
        // directory_iterator gives no order, so the names are sorted before they are compared with
        // fixed lists.
        std::sort(nomes.begin(), nomes.end());
        return nomes;
    }

    // Declaration order matters here. `pasta` must come before raiz and pen, which are built from
    // it, and chave before versao1 and versao2, which embed its public key file.
    PastaTemporaria pasta;
    const fs::path raiz = pasta / "raiz";
    const fs::path pen = pasta / "pen";
    TChaveTeste chave;
    const std::vector<TItem> versao1 = arvoreVersao("1", chave.arquivoPublico());
    const std::vector<TItem> versao2 = arvoreVersao("2", chave.arquivoPublico());
    std::vector<std::string> passos;
};

TEST_F(Atualizacao, installsASignedPackageFromAnyFolderAndKeepsThePreviousVersion) {
    const auto antes1 = retratoArvore(raiz / "versoes/1");
    // The package sits two folders deep, under a folder name the updater cannot know in advance.
    pacoteNoPen(versao2, &chave, "pacotes/dezembro");

    EXPECT_EQ(instalar(), "2");
    EXPECT_EQ(alvo("atual"), "versoes/2");
    EXPECT_EQ(alvo("anterior"), "versoes/1");
    EXPECT_EQ(retratoArvore(raiz / "versoes/2"), retratoEsperado(versao2));
    // The previous version must stay exactly as it was, byte for byte, after the switch.
    EXPECT_EQ(retratoArvore(raiz / "versoes/1"), antes1);
    EXPECT_EQ(lerArquivo(raiz / "atual/share/aerolavra/programas/aerolavra"), "#!/bin/sh\necho 2\n");
    EXPECT_EQ(nomesEm(raiz / "versoes"), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(passos.back(), "Versão 2 instalada; a versão 1 fica guardada como anterior.");

    // The next one, signed in minisign's older form: only the current and previous versions stay,
    // and an old one holding the data of a program that ran without its base folder.
    fs::remove_all(pen / "pacotes");
    // A folder "0" holding a track file is put among the versions. After version 3 is installed,
    // folder 1 is pruned while 0 is kept, giving {"0","2","3"}.
    materializar(raiz / "versoes/0", {{TItem::arquivo, "bin/trabalhos/trabalho1.rtv", "voo"}});
    const auto versao3 = arvoreVersao("3", chave.arquivoPublico());
    // An empty folder puts the package at the pen-drive's top, and false selects the older
    // signature form.
    pacoteNoPen(versao3, &chave, "", false);
    EXPECT_EQ(instalar(), "3");
    EXPECT_EQ(alvo("atual"), "versoes/3");
    EXPECT_EQ(alvo("anterior"), "versoes/2");
    EXPECT_EQ(retratoArvore(raiz / "versoes/3"), retratoEsperado(versao3));
    EXPECT_EQ(nomesEm(raiz / "versoes"), (std::vector<std::string>{"0", "2", "3"}));
}

TEST_F(Atualizacao, refusedPackagesChangeNothingAndWriteNothingOutside) {
    const TChaveTeste outraChave;
    // com appends extra items to a copy of the tree, and sem removes every item with exactly the
    // given name.
    const auto com = [&](std::vector<TItem> itens, const std::vector<TItem>& extras) {
        itens.insert(itens.end(), extras.begin(), extras.end());
        return itens;
    };
    const auto sem = [&](std::vector<TItem> itens, const std::string& nome) {
        std::erase_if(itens, [&](const TItem& item) { return item.nome == nome; });
        return itens;
    };
    // No refused package may create anything here, or under any of the root paths checked at the
    // end of each case.
    const fs::path fora = pasta / "fora";
    struct Caso {
        const char* nome;
        std::function<void()> preparar;
        const char* motivo;
    };
    const std::vector<Caso> casos = {
        {"one changed byte",
         [&] {
             const fs::path pacote = pacoteNoPen(versao2, &chave);
             std::string bytes = lerArquivo(pacote);
             // Flips the lowest bit of the middle byte after signing, so the signature no longer
             // matches the package.
             bytes[bytes.size() / 2] ^= 0x01;
             gravarArquivo(pacote, bytes);
         },
         "A assinatura não confere"},
        {"no signature", [&] { pacoteNoPen(versao2, nullptr); }, "O pacote não tem assinatura"},
        {"another key", [&] { pacoteNoPen(versao2, &outraChave); }, "O pacote foi assinado com outra chave"},
        {"a changed trusted comment",
         [&] {
             const fs::path pacote = pacoteNoPen(versao2, &chave);
             std::string assinatura = lerArquivo(pacote.string() + ".minisig");
             // 26 is the length of "trusted comment: aerolavra" (17 + 9). Only the last letter
             // changes, and the rest of the signature file stays as it was.
             assinatura.replace(assinatura.find("trusted comment: aerolavra"), 26, "trusted comment: aerolavrx");
             gravarArquivo(pacote.string() + ".minisig", assinatura);
         },
         "A assinatura não confere"},
        {"not a signature file", [&] { gravarArquivo(pacoteNoPen(versao2, nullptr).string() + ".minisig", "lixo\n"); },
         "O arquivo de assinatura do pacote não é válido"},
        {"an entry ../x",
         [&] {
             pacoteNoPen(com(versao2, {{TItem::arquivo, "../x", "x"}}), &chave);
         },
         "\"../x\" (caminho com \"..\")"},
        {"an entry a/../../x",
         [&] {
             pacoteNoPen(com(versao2, {{TItem::arquivo, "bin/../../x", "x"}}), &chave);
         },
         "caminho com \"..\""},
        {"an absolute entry",
         [&] {
             // An absolute path pointing at `fora`. If it were honoured, the file would appear
             // outside the root, which the loop checks.
             pacoteNoPen(com(versao2, {{TItem::arquivo, (fora / "x").string(), "x"}}), &chave);
         },
         "caminho absoluto"},
        {"a link to /etc",
         [&] {
             pacoteNoPen(com(versao2, {{TItem::link, "./etc", "/etc"}}), &chave);
         },
         "link para fora do pacote: /etc"},
        {"a link climbing out",
         [&] {
             pacoteNoPen(com(versao2, {{TItem::link, "./lib/sobe", "../../fora"}}), &chave);
         },
         "link para fora do pacote"},
        {"a link that climbs after descending",
         [&] {
             pacoteNoPen(com(versao2, {{TItem::link, "./volta", "lib/../../fora"}}), &chave);
         },
         "link com \"..\" depois de uma pasta"},
        {"an entry written through a link",
         [&] {
             // The link comes first, then a file whose path goes through it, so writing the file
             // would land in the link's target.
             pacoteNoPen(com(versao2, {{TItem::link, "./atalho", "share"}, {TItem::arquivo, "./atalho/x", "x"}}),
                         &chave);
         },
         "escrito através de um link"},
        {"a hard link to /etc/passwd",
         [&] {
             pacoteNoPen(com(versao2, {{TItem::linkDuro, "./senhas", "/etc/passwd"}}), &chave);
         },
         "caminho absoluto"},
        {"a hard link to a file not in the package",
         [&] {
             pacoteNoPen(com(versao2, {{TItem::linkDuro, "./y", "./nao-ha"}}), &chave);
         },
         "link para um arquivo que não está no pacote"},
        {"a pipe",
         [&] {
             pacoteNoPen(com(versao2, {{TItem::fifo, "./fila", ""}}), &chave);
         },
         "arquivo especial"},
        {"a device",
         [&] {
             pacoteNoPen(com(versao2, {{TItem::dispositivo, "./nulo", ""}}), &chave);
         },
         "arquivo especial"},
        {"an entry given twice",
         [&] {
             // The tree already has "./bin/aerolavra". Given again without the "./", the name must
             // still count as the same item.
             pacoteNoPen(com(versao2, {{TItem::arquivo, "bin/aerolavra", "outro"}}), &chave);
         },
         "item repetido"},
        {"no version", [&] { pacoteNoPen(sem(versao2, "./VERSAO"), &chave); }, "falta o arquivo VERSAO"},
        {"a version that is a path",
         [&] {
             auto itens = sem(versao2, "./VERSAO");
             itens.push_back({TItem::arquivo, "./VERSAO", "../1\n"});
             pacoteNoPen(itens, &chave);
         },
         "A versão informada pelo pacote não é válida: \"../1\""},
        {"no program", [&] { pacoteNoPen(sem(versao2, "./bin/aerolavra"), &chave); }, "não contém o programa"},
        {"the version already installed", [&] { pacoteNoPen(versao1, &chave); }, "A versão 1 já está instalada."},
        {"a damaged package",
         [&] {
             // The random content is signed only after the archive has been cut 200 bytes short.
             // The signature checks out, so the damage must be found while unpacking.
             const fs::path pacote = pen / "AEROLAVRA.ALV";
             std::string ruido(100000, '\0');
             randombytes_buf(ruido.data(), ruido.size());
             gravarPacote(pacote, com(versao2, {{TItem::arquivo, "./grande", ruido}}));
             std::string bytes = lerArquivo(pacote);
             gravarArquivo(pacote, bytes.substr(0, bytes.size() - 200));
             gravarArquivo(pacote.string() + ".minisig", chave.assinar(pacote, "aerolavra"));
         },
         "O pacote está danificado"},
        {"two packages",
         [&] {
             // One valid package in each of two folders. Two packages on the pen-drive are refused
             // even though each is valid on its own.
             pacoteNoPen(versao2, &chave, "a");
             pacoteNoPen(versao2, &chave, "b");
         },
         "Há mais de um pacote de atualização no pen-drive"},
        {"no package", [] {}, "Não há pacote de atualização (arquivo com extensão \"ALV\") no pen-drive."},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Each case rebuilds the root and removes `fora` before preparing its own pen-drive, so no
        // case sees what another one left.
        prepararRaiz();
        fs::remove_all(fora);
        caso.preparar();
        // The snapshot is taken after preparing, so only what instalar changes is compared.
        const auto antes = retratoRaiz();
        try {
            instalar();
            ADD_FAILURE() << "installed";
        } catch (const ErroAtualizacao& erro) {
            // The message only has to contain the reason, so the wording around it (such as an
            // entry's name) is free.
            EXPECT_NE(std::string(erro.what()).find(caso.motivo), std::string::npos) << erro.what();
        }
        EXPECT_EQ(retratoRaiz(), antes);
        // symlink_status makes a dangling link count as existing too.
        EXPECT_FALSE(fs::exists(fs::symlink_status(fora)));
        EXPECT_FALSE(fs::exists(fs::symlink_status(raiz / "x")));
        EXPECT_FALSE(fs::exists(fs::symlink_status(raiz / "versoes/x")));
        EXPECT_FALSE(fs::exists(fs::symlink_status(raiz / "fora")));
    }
}

TEST_F(Atualizacao, aKillAtAnyStepLeavesACompleteOldOrNewVersion) {
    // `ponto` is a name passed to pontoDeTeste, and `vez` is the occurrence at which the child
    // dies. For example, {"item", 6} dies at the sixth item unpacked.
    struct Caso {
        const char* ponto;
        int vez;
        bool versao2Antiga; // an older, different copy of version 2 lies in versoes/
    };
    const Caso casos[] = {
        {"inicio", 1, false},       {"copiado", 1, false},
        {"verificado", 1, false},   {"item", 1, false},
        {"item", 6, false},         {"desempacotado", 1, false},
        {"afastado", 1, true},      {"antes-de-renomear", 1, false},
        {"renomeado", 1, false},    {"renomeado", 1, true},
        {"link-criado", 1, false},  {"link-trocado", 1, false},
        {"anterior", 1, false},     {"link-criado", 2, false},
        {"link-trocado", 2, false}, {"trocado", 1, false},
        {"podado", 1, false},
    };
    const auto esperado1 = retratoEsperado(versao1);
    const auto esperado2 = retratoEsperado(versao2);
    for (const Caso& caso : casos) {
        SCOPED_TRACE(std::string(caso.ponto) + " #" + std::to_string(caso.vez) + (caso.versao2Antiga ? " old 2" : ""));
        prepararRaiz();
        if (caso.versao2Antiga) {
            materializar(raiz / "versoes/2", arvoreVersao("2-velha", chave.arquivoPublico()));
        }
        pacoteNoPen(versao2, &chave);

        // The updater runs in a forked child, so SIGKILL ends only that child. The parent then
        // inspects the files the child left behind.
        const pid_t filho = ::fork();
        ASSERT_GE(filho, 0);
        if (filho == 0) {
            TAtualizador morre = atualizador();
            int vezes = 0;
            morre.pontoDeTeste = [&](std::string_view ponto) {
                // The counter lives in the child alone. It raises the kill only on the chosen
                // occurrence of the chosen point.
                if (ponto == caso.ponto && ++vezes == caso.vez) {
                    ::raise(SIGKILL);
                }
            };
            // Errors are swallowed. If the point is never reached, the child exits with 3, and the
            // signal assertion below fails and shows that status.
            try {
                morre.instalar(pen.string(), "1");
            } catch (...) {
            }
            ::_exit(3); // the point was never reached
        }
        int estado = 0;
        ASSERT_EQ(::waitpid(filho, &estado, 0), filho);
        ASSERT_TRUE(WIFSIGNALED(estado) && WTERMSIG(estado) == SIGKILL) << "status " << estado;

        const std::string atual = alvo("atual");
        // Whatever the step at which the child died, "atual" names one of the two versions, and
        // that version is complete.
        ASSERT_TRUE(atual == "versoes/1" || atual == "versoes/2") << atual;
        EXPECT_EQ(retratoArvore(raiz / atual), atual == "versoes/1" ? esperado1 : esperado2);
        const std::string anterior = alvo("anterior");
        // A previous-version link may be missing, depending on where the child died. When it
        // exists, it must lead to an intact version 1.
        if (!anterior.empty()) {
            EXPECT_EQ(anterior, "versoes/1");
            EXPECT_EQ(retratoArvore(raiz / anterior), esperado1);
        }

        // The next run clears what was left and ends with version 2 in place.
        try {
            instalar();
        } catch (const ErroAtualizacao& erro) {
            EXPECT_EQ(atual, "versoes/2");
            EXPECT_STREQ(erro.what(), "A versão 2 já está instalada.");
        }
        EXPECT_EQ(alvo("atual"), "versoes/2");
        // The trailing slash makes the snapshot follow the link into the version's folder.
        EXPECT_EQ(retratoArvore(raiz / "atual/"), esperado2);
        for (const std::string& nome : nomesEm(raiz / "versoes")) {
            // Names starting with '.' would be leftovers from the interrupted run; the next run
            // must have cleared them.
            EXPECT_FALSE(nome.starts_with('.')) << nome;
        }
        EXPECT_FALSE(fs::exists(fs::symlink_status(raiz / "atual.novo")));
        EXPECT_FALSE(fs::exists(fs::symlink_status(raiz / "anterior.novo")));
    }
}

TEST_F(Atualizacao, revertsToThePreviousVersionAndBack) {
    EXPECT_THROW(
        {
            try {
                // With no previous version, reverting throws this message and leaves "atual"
                // pointing where it did.
                atualizador().reverter();
            } catch (const ErroAtualizacao& erro) {
                EXPECT_STREQ(erro.what(), "Não há versão anterior para onde voltar.");
                throw;
            }
        },
        ErroAtualizacao);
    EXPECT_EQ(alvo("atual"), "versoes/1");

    pacoteNoPen(versao2, &chave);
    instalar();
    // Reverting swaps the two links: "atual" goes to 1 and "anterior" to 2, so reverting again
    // comes back to 2.
    EXPECT_EQ(atualizador().reverter(), "1");
    EXPECT_EQ(alvo("atual"), "versoes/1");
    EXPECT_EQ(alvo("anterior"), "versoes/2");
    EXPECT_EQ(retratoArvore(raiz / "atual/"), retratoEsperado(versao1));
    EXPECT_EQ(atualizador().reverter(), "2");
    EXPECT_EQ(alvo("atual"), "versoes/2");
    EXPECT_EQ(alvo("anterior"), "versoes/1");
}

// Processes standing for the running program: copies of sleep, so that their executable lies
// where the program's would.
class EncerramentoPrograma : public Atualizacao {
protected:
    void SetUp() override {
        Atualizacao::SetUp();
        // A copy of sleep takes the program's place, so the running process's executable path lies
        // inside version 1's folder.
        fs::remove(raiz / "versoes/1/bin/aerolavra");
        fs::copy_file("/bin/sleep", raiz / "versoes/1/bin/aerolavra");
    }
    void TearDown() override {
        // Children still running are killed and reaped. Those already reaped are no longer listed,
        // because sinalDoFim removes them.
        for (const pid_t processo : processos_) {
            ::kill(processo, SIGKILL);
            ::waitpid(processo, nullptr, 0);
        }
    }

    pid_t iniciar(const fs::path& programa, bool ignorarTermino = false) {
        const pid_t filho = ::fork();
        if (filho == 0) {
            // A signal set to ignored stays ignored across exec, so the sleep copy also ignores
            // SIGTERM.
            if (ignorarTermino) {
                ::signal(SIGTERM, SIG_IGN); // kept across exec
            }
            ::execl(programa.c_str(), "aerolavra", "30", nullptr);
            ::_exit(127);
        }
        // Until the exec has happened the child is still this test's executable.
        for (int i = 0; i < 500 && TAtualizador::executavelDoProcesso(filho) != fs::canonical(programa).string(); ++i) {
            ::usleep(2000);
        }
        // The loop above waits at most 500 × 2 ms = 1 s for the exec to take place. Canonical is
        // used because "atual" is a link, so the path resolves to versoes/1/bin/aerolavra.
        processos_.push_back(filho);
        return filho;
    }

    // How the process ended: the signal that ended it, 0 while it runs.
    int sinalDoFim(pid_t processo) {
        int estado = 0;
        // WNOHANG returns at once. A process that has not ended reports 0 and stays listed for
        // TearDown. A normal exit reports -1.
        if (::waitpid(processo, &estado, WNOHANG) != processo) {
            return 0;
        }
        std::erase(processos_, processo);
        return WIFSIGNALED(estado) ? WTERMSIG(estado) : -1;
    }

    TAtualizador atualizadorRegistrado() {
        TAtualizador resultado = atualizador();
        // Starting the program is only recorded, and the program must be started with no
        // arguments.
        resultado.iniciarPrograma = [this](const std::string& programa, const std::vector<std::string>& argumentos) {
            iniciados.push_back(programa);
            EXPECT_TRUE(argumentos.empty());
            return true;
        };
        // Service-manager commands are recorded and answered with statusServico. A nonzero status
        // stands for a command that did not succeed.
        resultado.executar = [this](const std::vector<std::string>& comando) {
            comandos.push_back(comando);
            return statusServico;
        };
        // Shortens the wait before the stronger signal, so the case that ignores SIGTERM reaches
        // SIGKILL quickly.
        resultado.esperaEncerramentoMs = 300;
        return resultado;
    }

    std::vector<std::string> iniciados;
    std::vector<std::vector<std::string>> comandos;
    int statusServico = 0;

private:
    std::vector<pid_t> processos_;
};

TEST_F(EncerramentoPrograma, endsTheProgramOfThisInstallationAndStartsTheCurrentVersion) {
    // The program is ended by SIGTERM, or by SIGKILL when it ignores SIGTERM. Either way, the
    // current version's program is started afterwards.
    for (const bool ignoraTermino : {false, true}) {
        SCOPED_TRACE(ignoraTermino ? "ignoring SIGTERM" : "ending on SIGTERM");
        iniciados.clear();
        const pid_t programa = iniciar(raiz / "atual/bin/aerolavra", ignoraTermino);
        atualizadorRegistrado().reiniciarPrograma(programa, "");
        EXPECT_EQ(sinalDoFim(programa), ignoraTermino ? SIGKILL : SIGTERM);
        EXPECT_EQ(iniciados, std::vector<std::string>{(raiz / "atual/bin/aerolavra").string()});
        EXPECT_TRUE(comandos.empty());
    }
}

TEST_F(EncerramentoPrograma, neverEndsAProcessThatIsNotTheProgram) {
    const fs::path outro = pasta / "outro/bin/aerolavra";
    fs::create_directories(outro.parent_path());
    fs::copy_file("/bin/sleep", outro);
    // Neither sleep itself nor a copy named aerolavra in another folder belongs to this
    // installation.
    for (const fs::path& programa : {fs::path("/bin/sleep"), outro}) {
        SCOPED_TRACE(programa);
        const pid_t processo = iniciar(programa);
        try {
            atualizadorRegistrado().reiniciarPrograma(processo, "");
            ADD_FAILURE() << "ended";
        } catch (const ErroAtualizacao& erro) {
            EXPECT_NE(std::string(erro.what()).find("não é o Aerolavra desta instalação e não foi encerrado"),
                      std::string::npos)
                << erro.what();
        }
        ::usleep(100000);
        // After 100 ms the refused process must still be running.
        EXPECT_EQ(sinalDoFim(processo), 0);
    }
    EXPECT_TRUE(iniciados.empty());
}

TEST_F(EncerramentoPrograma, outsideAFolderOfVersionsOnlyTheProgramBesideTheUpdaterIsEnded) {
    const fs::path aoLado = pasta / "usr/bin/aerolavra";
    fs::create_directories(aoLado.parent_path());
    fs::copy_file("/bin/sleep", aoLado);
    const pid_t deVersao = iniciar(raiz / "atual/bin/aerolavra");
    const pid_t programa = iniciar(aoLado);

    TAtualizador atualizador = atualizadorRegistrado();
    // With a program set outside the version folders, only that executable may be ended. A process
    // from inside the version folders is refused.
    atualizador.programaForaDeVersoes = aoLado.string();
    EXPECT_THROW(atualizador.reiniciarPrograma(deVersao, ""), ErroAtualizacao);
    atualizador.reiniciarPrograma(programa, "");
    EXPECT_EQ(sinalDoFim(deVersao), 0);
    EXPECT_EQ(sinalDoFim(programa), SIGTERM);
    EXPECT_EQ(iniciados, std::vector<std::string>{aoLado.string()});
}

TEST_F(EncerramentoPrograma, underItsUnitTheServiceManagerRestartsTheProgram) {
    const pid_t programa = iniciar(raiz / "atual/bin/aerolavra");
    // Under a unit, the restart is left to systemctl. The process is not signalled here; in the
    // real case, the restart would end it.
    atualizadorRegistrado().reiniciarPrograma(programa, "aerolavra.service");
    EXPECT_EQ(comandos, (std::vector<std::vector<std::string>>{
                            {"systemctl", "--user", "--no-block", "restart", "aerolavra.service"}}));
    EXPECT_EQ(sinalDoFim(programa), 0);
    EXPECT_TRUE(iniciados.empty());

    // When the service manager cannot, the program is ended and started here instead.
    statusServico = 1;
    // Status 1 makes the command fail, and the updater falls back to ending the program and
    // starting it itself.
    atualizadorRegistrado().reiniciarPrograma(programa, "aerolavra.service");
    EXPECT_EQ(sinalDoFim(programa), SIGTERM);
    EXPECT_EQ(iniciados.size(), 1u);
}

TEST(OpcoesAtualizador, readTheProgramsCommandLineAndRefuseTheRest) {
    ::unsetenv("AEROLAVRA_UNIDADE");
    std::string erro;
    // Positional arguments give the installed version and the pen-drive path, and the path is kept
    // as given, trailing slash included. With the variable unset, the unit stays empty.
    const auto opcoes = lerOpcoes({"2026.12.01", "/media/pen/", "--processo", "4321"}, erro);
    ASSERT_TRUE(opcoes);
    EXPECT_FALSE(opcoes->reverter);
    EXPECT_EQ(opcoes->versaoInstalada, "2026.12.01");
    EXPECT_EQ(opcoes->penDrive, "/media/pen/");
    EXPECT_EQ(opcoes->processo, 4321);
    EXPECT_EQ(opcoes->unidade, "");

    ::setenv("AEROLAVRA_UNIDADE", "aerolavra.service", 1);
    // The unit comes from the environment when the command line does not give one.
    const auto reverter = lerOpcoes({"--reverter", "--sem-tela"}, erro);
    ::unsetenv("AEROLAVRA_UNIDADE");
    ASSERT_TRUE(reverter);
    EXPECT_TRUE(reverter->reverter);
    EXPECT_TRUE(reverter->semTela);
    EXPECT_EQ(reverter->unidade, "aerolavra.service");

    // Refused forms include missing or extra positional arguments, a process number that is 1,
    // negative or not a number, a unit with a space or starting with "--", and unknown options.
    const std::vector<std::vector<std::string>> erradas = {
        {},
        {"2026.12.01"},
        {"2026.12.01", "/media/pen", "a mais"},
        {"--reverter", "/media/pen"},
        {"2026.12.01", "/media/pen", "--processo"},
        {"2026.12.01", "/media/pen", "--processo", "1"},
        {"2026.12.01", "/media/pen", "--processo", "-1"},
        {"2026.12.01", "/media/pen", "--processo", "12ab"},
        {"2026.12.01", "/media/pen", "--unidade", "a b.service"},
        {"2026.12.01", "/media/pen", "--unidade", "--user"},
        {"2026.12.01", "/media/pen", "--outra"},
    };
    for (const auto& argumentos : erradas) {
        EXPECT_FALSE(lerOpcoes(argumentos, erro)) << ::testing::PrintToString(argumentos);
        // Every refusal leaves an explanation in `erro`.
        EXPECT_FALSE(erro.empty());
    }
}

TEST(OpcoesAtualizador, theRootIsFoundFromWhereTheUpdaterIsInstalled) {
    // The root is found only when the executable sits in versoes/<version>/bin. It is the part of
    // the path before "versoes"; any other place gives an empty root.
    EXPECT_EQ(raizDoExecutavel("/opt/aerolavra/versoes/2026.12.01/bin/aerolavra-atualizar"), "/opt/aerolavra");
    EXPECT_EQ(raizDoExecutavel("/home/pc/aerolavra/build/aerolavra-atualizar"), "");
    EXPECT_EQ(raizDoExecutavel("/usr/local/bin/aerolavra-atualizar"), "");
}

} // namespace
} // namespace aerolavra::teste
