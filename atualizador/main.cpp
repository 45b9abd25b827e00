// aerolavra-atualizar: installs an upgrade package from the pen-drive, or goes back to the
// previous version, then has the program run the current version. Started by the program's
// "Upgrade" as
//     aerolavra-atualizar VERSÃO PENDRIVE --processo PID
// or by hand as
//     aerolavra-atualizar --reverter
// Every step is printed; on a panel with a display the steps and the outcome are shown too.
// Exit status: 0 done, 1 refused or failed (nothing changed), 2 usage error.

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#ifdef AEROLAVRA_ATUALIZADOR_TELA
#include <QApplication>

#include "janela.h"
#include "screens/base/formatos.h"
#endif

#include "assinatura.h"
#include "atualizador.h"
#include "util/pastas.h"
#include "util/sistema.h"

namespace {

constexpr const char* uso = "uso: aerolavra-atualizar VERSÃO PENDRIVE [--processo PID] [opções]\n"
                            "     aerolavra-atualizar --reverter [--processo PID] [opções]\n"
                            "opções: --unidade NOME   o Aerolavra roda sob esta unidade do systemd (também\n"
                            "                         $AEROLAVRA_UNIDADE), que o reinicia\n"
                            "        --raiz PASTA     a instalação (normalmente a que contém este programa)\n"
                            "        --sem-tela       só escreve os passos, sem janela\n";

} // namespace

int main(int argc, char** argv) {
    using namespace aerolavra;
    ignorarLimiteTamanhoArquivo();
    std::vector<std::string> argumentos(argv + 1, argv + argc);
    if (argumentos.size() == 1 && (argumentos[0] == "--help" || argumentos[0] == "-h")) {
        std::fputs(uso, stdout);
        return 0;
    }
    std::string erro;
    const auto opcoes = lerOpcoes(argumentos, erro);
    if (!opcoes) {
        std::fprintf(stderr, "aerolavra-atualizar: %s\n%s", erro.c_str(), uso);
        return 2;
    }
    std::error_code erroCaminho;
    const std::string executavel = std::filesystem::read_symlink("/proc/self/exe", erroCaminho).string();
    const std::string raiz = opcoes->raiz.empty() ? raizDoExecutavel(executavel) : opcoes->raiz;

#ifdef AEROLAVRA_ATUALIZADOR_TELA
    std::unique_ptr<QApplication> aplicacao;
    std::unique_ptr<TfmAtualizacao> janela;
    if (!opcoes->semTela && temTela()) {
        aplicacao = std::make_unique<QApplication>(argc, argv);
        definirFormatos();
        janela = std::make_unique<TfmAtualizacao>();
        janela->show();
        QApplication::processEvents();
    }
#endif
    const auto relatar = [&](const std::string& texto) {
        std::printf("%s\n", texto.c_str());
        std::fflush(stdout);
#ifdef AEROLAVRA_ATUALIZADOR_TELA
        if (janela) {
            janela->adicionarPasso(QString::fromStdString(texto));
        }
#endif
    };
    const auto avisar = [&](const std::string& texto, bool falha) {
        std::fprintf(falha ? stderr : stdout, "%s\n", texto.c_str());
        std::fflush(falha ? stderr : stdout);
#ifdef AEROLAVRA_ATUALIZADOR_TELA
        if (janela) {
            janela->avisar(QString::fromStdString(texto)); // the notice breaks its lines at LF as at CR
        }
#endif
    };

    TAtualizador atualizador(TInstalacao(raiz), raiz + "/atual/share/aerolavra/aerolavra.pub");
    atualizador.relatar = relatar;

    bool concluido = false;
    try {
        if (raiz.empty()) {
            // Nothing can be installed, but the program that gave up its database for this one
            // comes back: the one beside the updater.
            atualizador.programaForaDeVersoes = std::filesystem::path(executavel).parent_path().string() + "/aerolavra";
            throw ErroAtualizacao(
                "O Aerolavra não está instalado numa pasta de versões (<raiz>/versoes/<versão>/bin).");
        }
        if (opcoes->reverter) {
            const std::string versao = atualizador.reverter();
            avisar("O Aerolavra voltou para a versão " + versao + ".", false);
        } else {
            const std::string versao = atualizador.instalar(opcoes->penDrive, opcoes->versaoInstalada);
            const bool reinicia = opcoes->processo || !opcoes->unidade.empty();
            avisar("Atualização concluída: versão " + versao + "." + (reinicia ? "\nO Aerolavra será reiniciado." : ""),
                   false);
        }
        concluido = true;
    } catch (const ErroAtualizacao& falha) {
        avisar(std::string(opcoes->reverter ? "A versão não foi trocada." : "A atualização não foi feita.") + "\n" +
                   falha.what() + "\nNada foi alterado.",
               true);
    }

    // Either way the program comes back with its database and its serial port, which it gave up
    // to let the updater work.
    try {
        atualizador.reiniciarPrograma(opcoes->processo, opcoes->unidade);
    } catch (const ErroAtualizacao& falha) {
        avisar(falha.what(), true);
        return 1;
    }
    return concluido ? 0 : 1;
}
