#pragma once
// Test support: runs the track tool without a shell, with standard input from any descriptor (a
// file, a pseudo-terminal that fails partway) and, when asked, under a file-size limit, and keeps
// its exit status, both outputs and the peak memory of the run.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "apoio/arquivos.h"

namespace aerolavra::teste {

struct Execucao {
    int status = -1; // the exit status, or minus the signal that ended the tool
    std::string saida;
    std::string erro;
    long memoriaKb = 0; // peak resident memory
};

inline Execucao executarRtv(const std::filesystem::path& pasta, const std::vector<std::string>& argumentos, int entrada,
                            std::optional<rlim_t> limiteArquivo = std::nullopt) {
    const std::string saida = (pasta / "saida").string();
    const std::string erro = (pasta / "erro").string();
    std::vector<std::string> textos{AEROLAVRA_RTV};
    textos.insert(textos.end(), argumentos.begin(), argumentos.end());
    std::vector<char*> argv;
    for (std::string& texto : textos) {
        argv.push_back(texto.data());
    }
    argv.push_back(nullptr);

    const pid_t filho = ::fork();
    if (filho == 0) {
        const int descritorSaida = ::open(saida.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int descritorErro = ::open(erro.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (descritorSaida < 0 || descritorErro < 0 || ::dup2(entrada, 0) < 0 || ::dup2(descritorSaida, 1) < 0 ||
            ::dup2(descritorErro, 2) < 0) {
            ::_exit(127);
        }
        if (limiteArquivo) {
            const rlimit limite{*limiteArquivo, *limiteArquivo};
            ::setrlimit(RLIMIT_FSIZE, &limite);
        }
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    Execucao execucao;
    if (filho < 0) {
        ADD_FAILURE() << "fork";
        return execucao;
    }
    int estado = 0;
    rusage uso{};
    if (::wait4(filho, &estado, 0, &uso) != filho) {
        ADD_FAILURE() << "wait4";
        return execucao;
    }
    execucao.status = WIFEXITED(estado) ? WEXITSTATUS(estado) : -WTERMSIG(estado);
    execucao.saida = lerArquivo(saida);
    execucao.erro = lerArquivo(erro);
    execucao.memoriaKb = uso.ru_maxrss;
    return execucao;
}

// The same with standard input read from a file.
inline Execucao executarRtv(const std::filesystem::path& pasta, const std::vector<std::string>& argumentos,
                            const std::filesystem::path& entrada, std::optional<rlim_t> limiteArquivo = std::nullopt) {
    const int descritor = ::open(entrada.c_str(), O_RDONLY);
    EXPECT_GE(descritor, 0) << entrada;
    Execucao execucao = executarRtv(pasta, argumentos, descritor, limiteArquivo);
    ::close(descritor);
    return execucao;
}

} // namespace aerolavra::teste
