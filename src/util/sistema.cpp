#include "util/sistema.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace aerolavra {

namespace {

void processar(const ProcessarMensagens& processarMensagens) {
    if (processarMensagens) {
        processarMensagens();
    }
}

// An empty folder stays empty and lists nothing: it must never become the root folder.
std::string comBarra(std::string pasta) {
    if (!pasta.empty() && pasta.back() != '/') {
        pasta += '/';
    }
    return pasta;
}

// The executable file that `programa` names: itself when it holds a "/", else the first match on
// PATH. Empty when there is none.
std::string localizarExecutavel(const std::string& programa) {
    if (programa.empty()) {
        return {};
    }
    if (programa.find('/') != std::string::npos) {
        return programa;
    }
    const char* caminho = std::getenv("PATH");
    std::string_view pastas = caminho != nullptr ? caminho : "/usr/local/bin:/usr/bin:/bin";
    while (true) {
        const std::size_t fim = std::min(pastas.find(':'), pastas.size());
        const std::string_view pasta = pastas.substr(0, fim);
        const std::string candidato = (pasta.empty() ? std::string(".") : std::string(pasta)) + "/" + programa;
        struct stat info {};
        if (::stat(candidato.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(candidato.c_str(), X_OK) == 0) {
            return candidato;
        }
        if (fim == pastas.size()) {
            return {};
        }
        pastas.remove_prefix(fim + 1);
    }
}

void aguardar(pid_t processo) {
    while (::waitpid(processo, nullptr, 0) < 0 && errno == EINTR) {
    }
}

[[noreturn]] void avisarFalha(int aviso, int erro) {
    [[maybe_unused]] const auto escrito = ::write(aviso, &erro, sizeof erro);
    ::_exit(127);
}

// Starts the executable and gives its process id, or -1 when it could not be started.
// Everything the child needs is prepared before the fork: between fork and exec a process with
// threads may make async-signal-safe calls only. A failed exec writes its errno into a pipe that
// a successful exec closes, so the parent knows which of the two happened.
// `destacado` starts the program in a session of its own under an intermediate process that
// ends at once: init then reaps the program, which never lingers as a zombie of ours. The
// intermediate is reaped here, and 0 is returned for a started program.
pid_t iniciar(const std::string& executavel, const std::string& programa, const std::vector<std::string>& argumentos,
              const std::string& pastaAtual, bool destacado) {
    if (executavel.empty()) {
        return -1;
    }
    std::vector<std::string> textos{programa};
    textos.insert(textos.end(), argumentos.begin(), argumentos.end());
    std::vector<char*> argv;
    for (auto& texto : textos) {
        argv.push_back(texto.data());
    }
    argv.push_back(nullptr);

    int aviso[2];
    if (::pipe2(aviso, O_CLOEXEC) != 0) {
        return -1;
    }
    const pid_t filho = ::fork();
    if (filho == 0) {
        ::close(aviso[0]);
        if (destacado) {
            ::setsid();
            const pid_t neto = ::fork();
            if (neto < 0) {
                avisarFalha(aviso[1], errno);
            }
            if (neto > 0) {
                ::_exit(0);
            }
        }
        if (!pastaAtual.empty() && ::chdir(pastaAtual.c_str()) != 0) {
            avisarFalha(aviso[1], errno);
        }
        ::execve(executavel.c_str(), argv.data(), environ);
        avisarFalha(aviso[1], errno);
    }
    ::close(aviso[1]);
    if (filho < 0) {
        ::close(aviso[0]);
        return -1;
    }
    int erro = 0;
    ssize_t lido;
    while ((lido = ::read(aviso[0], &erro, sizeof erro)) < 0 && errno == EINTR) {
    }
    ::close(aviso[0]);
    if (destacado || lido > 0) {
        aguardar(filho);
    }
    if (lido > 0) {
        return -1;
    }
    return destacado ? 0 : filho;
}

bool ehPasta(const std::string& caminho, const dirent& entrada) {
    if (entrada.d_type != DT_UNKNOWN) {
        return entrada.d_type == DT_DIR;
    }
    struct stat info {};
    return ::lstat(caminho.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The entries of a folder in name order, each with whether it is a folder.
std::vector<std::pair<std::string, bool>> entradasDe(const std::string& pasta) {
    std::vector<std::pair<std::string, bool>> entradas;
    DIR* diretorio = ::opendir(pasta.c_str());
    if (diretorio == nullptr) {
        return entradas;
    }
    while (const dirent* entrada = ::readdir(diretorio)) {
        entradas.emplace_back(entrada->d_name, ehPasta(pasta + entrada->d_name, *entrada));
    }
    ::closedir(diretorio);
    std::sort(entradas.begin(), entradas.end());
    return entradas;
}

bool pontoOuPontoPonto(std::string_view nome) {
    return nome == "." || nome == "..";
}

char minuscula(char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

} // namespace

bool modoDesenvolvedor() {
    static const bool modo = [] {
        const char* valor = std::getenv("AEROLAVRA_DESENVOLVEDOR");
        return valor != nullptr && std::string_view(valor) == "1";
    }();
    return modo;
}

std::string versaoSistema() {
    return AEROLAVRA_VERSAO;
}

void ignorarLimiteTamanhoArquivo() {
    std::signal(SIGXFSZ, SIG_IGN);
}

bool temTela(bool plataformaQtConta) {
    const auto definida = [](const char* variavel) {
        const char* valor = std::getenv(variavel);
        return valor != nullptr && *valor != '\0';
    };
    return definida("DISPLAY") || definida("WAYLAND_DISPLAY") || (plataformaQtConta && definida("QT_QPA_PLATFORM"));
}

int numeroDrive(std::string_view letra) {
    if (letra.empty()) {
        return 0;
    }
    return std::toupper(static_cast<unsigned char>(letra.front())) - 64;
}

bool executarEsperar(const std::string& programa, const std::vector<std::string>& argumentos) {
    // Absolute, since the program runs in its own folder.
    std::string executavel = localizarExecutavel(programa);
    std::error_code erro;
    if (!executavel.empty()) {
        executavel = std::filesystem::absolute(executavel, erro).string();
    }
    const std::string pasta = std::filesystem::path(executavel).parent_path().string();
    const pid_t processo = iniciar(executavel, programa, argumentos, pasta, false);
    if (processo < 0) {
        return false;
    }
    aguardar(processo);
    return true;
}

bool executarPrograma(const std::string& programa, const std::vector<std::string>& argumentos,
                      const ProcessarMensagens& processarMensagens) {
    processar(processarMensagens);
    const bool iniciado = iniciar(localizarExecutavel(programa), programa, argumentos, {}, true) >= 0;
    processar(processarMensagens);
    return iniciado;
}

bool garantirPasta(const std::string& pasta, const ProcessarMensagens& processarMensagens) {
    processar(processarMensagens);
    struct stat info {};
    if (::stat(pasta.c_str(), &info) == 0) {
        return S_ISDIR(info.st_mode);
    }
    return ::mkdir(pasta.c_str(), 0777) == 0;
}

void listarPastas(const std::string& pasta, std::vector<std::string>& lista) {
    for (const auto& [nome, ehPastaEntrada] : entradasDe(comBarra(pasta))) {
        if (ehPastaEntrada) {
            lista.push_back(nome);
        }
    }
}

bool mascaraCombina(std::string_view mascara, std::string_view nome) {
    // Greedy matching with a return to the last "*": linear in practice, never exponential.
    std::size_t m = 0, n = 0, estrela = std::string_view::npos, retorno = 0;
    while (n < nome.size()) {
        if (m < mascara.size() && mascara[m] == '*') {
            estrela = m++;
            retorno = n;
        } else if (m < mascara.size() && (mascara[m] == '?' || minuscula(mascara[m]) == minuscula(nome[n]))) {
            ++m;
            ++n;
        } else if (estrela != std::string_view::npos) {
            m = estrela + 1;
            n = ++retorno;
        } else {
            return false;
        }
    }
    while (m < mascara.size() && mascara[m] == '*') {
        ++m;
    }
    return m == mascara.size();
}

void listarArquivos(std::string_view mascara, const std::string& pasta, bool recursivo, std::vector<std::string>& lista,
                    const ProcessarMensagens& processarMensagens) {
    const std::string base = comBarra(pasta);
    const auto entradas = entradasDe(base);
    for (const auto& entrada : entradas) {
        if (!pontoOuPontoPonto(entrada.first) && mascaraCombina(mascara, entrada.first)) {
            lista.push_back(base + entrada.first);
        }
    }
    if (!recursivo) {
        return;
    }
    for (const auto& [nome, ehPastaEntrada] : entradas) {
        if (ehPastaEntrada && !pontoOuPontoPonto(nome)) {
            processar(processarMensagens);
            listarArquivos(mascara, base + nome, true, lista, processarMensagens);
        }
    }
}

} // namespace aerolavra
