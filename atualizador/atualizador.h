#pragma once
// The updater's work, apart from its window: find the one package on the pen-drive, copy it to
// the disk, check its signature, unpack it into a new version folder and switch to it; or go
// back to the previous version; then end the running program and have the new one started.
//
// Order matters for a crash or a power cut at any step: nothing the program runs from is touched
// until the new version is complete on the disk, and the switch is one rename. The program is
// ended last: under a service manager the updater goes with it.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

#include "instalacao.h"

namespace aerolavra {

struct TPacoteEncontrado {
    std::string pacote;
    std::string assinatura; // empty when there is none beside the package
};

// Every "*.ALV" file on the pen-drive, from its root down (any case of the extension), each with
// its signature "<pacote>.minisig" when one is beside it.
std::vector<TPacoteEncontrado> procurarPacotes(const std::string& penDrive);

// The command line of a run of the updater.
struct TOpcoesAtualizador {
    bool reverter = false;
    std::string versaoInstalada; // as the program told it
    std::string penDrive;
    std::optional<pid_t> processo; // the program to end
    std::string unidade;           // the service manager's unit that runs the program, if any
    bool semTela = false;
    std::string raiz; // empty: found from where the updater is installed
};

// Reads the arguments (without the program's name): "VERSÃO PENDRIVE" or "--reverter", and the
// options --processo PID, --unidade NOME, --raiz PASTA, --sem-tela. $AEROLAVRA_UNIDADE stands
// for --unidade. Nothing on a usage error, with `erro` saying why.
std::optional<TOpcoesAtualizador> lerOpcoes(const std::vector<std::string>& argumentos, std::string& erro);

class TAtualizador {
public:
    explicit TAtualizador(TInstalacao instalacao, std::string chavePublica);

    // Each step as the operator reads it.
    std::function<void(const std::string&)> relatar;
    // Called at each named point of the work; tests stop the process there.
    std::function<void(std::string_view)> pontoDeTeste;
    // Starts a program without waiting for it; false when it could not be started.
    std::function<bool(const std::string&, const std::vector<std::string>&)> iniciarPrograma;
    // Runs a program and waits: its exit status, or -1 when it could not be started.
    std::function<int(const std::vector<std::string>&)> executar;
    // How long an ended program may take to go before it is killed.
    int esperaEncerramentoMs = 20000;
    // Where the program is not installed in a folder of versions: the program beside the updater,
    // the only one ended and started again. Empty: <raiz>/atual/bin/aerolavra, and a process
    // running any version of the installation.
    std::string programaForaDeVersoes;

    // Installs the one package on the pen-drive and makes it the current version. Returns the
    // new version. Throws ErroAtualizacao (nothing changed) when the package is refused.
    std::string instalar(const std::string& penDrive, const std::string& versaoInstalada);

    // The previous version becomes the current one, and the current one the previous. Returns the
    // version now current. Throws ErroAtualizacao when there is none to go back to.
    std::string reverter();

    // Has the program run the current version: through the service manager when `unidade` is
    // given, otherwise by ending `processo` (only when it is the program of this installation)
    // and starting <raiz>/atual/bin/aerolavra. Without either, nothing is ended or started.
    // Throws ErroAtualizacao when the process is not the program or would not end.
    void reiniciarPrograma(const std::optional<pid_t>& processo, const std::string& unidade);

    // The executable of a running process, "" when it is gone.
    static std::string executavelDoProcesso(pid_t processo);

private:
    void passo(const std::string& texto);
    void ponto(std::string_view nome);
    void encerrar(pid_t processo);

    TInstalacao instalacao_;
    std::string chavePublica_;
};

// The updater's default ways to start and run programs.
bool iniciarProgramaDestacado(const std::string& programa, const std::vector<std::string>& argumentos);
int executarEsperandoStatus(const std::vector<std::string>& comando);

} // namespace aerolavra
