/*
 * Finds the base folder from the environment or the executable's path, and a computer identifier
 * from machine-id files or the host name. Each step falls back to the next when it yields nothing.
 */
#include "shell/util/pastas.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace aerolavra {

std::string pastaBase() {
    if (const char* home = std::getenv("AEROLAVRA_HOME"); home != nullptr && *home != '\0') {
        return home;
    }
    std::error_code erro;
    // If the link cannot be read, the working directory is used instead. That gives an empty text
    // when it fails too.
    const auto executavel = std::filesystem::read_symlink("/proc/self/exe", erro);
    if (erro) {
        return std::filesystem::current_path(erro).string();
    }
    return executavel.parent_path().string();
}

std::string identificacaoComputador() {
    // The first non-empty first line of either file, in this order.
    for (const char* arquivo : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        std::ifstream entrada(arquivo);
        std::string id;
        if (entrada && std::getline(entrada, id) && !id.empty()) {
            return id;
        }
    }
    char nome[256] = {};
    // One byte short of the buffer, so a name that fills it still ends at the zeroed last byte.
    if (gethostname(nome, sizeof nome - 1) == 0 && nome[0] != '\0') {
        return nome;
    }
    return "desconhecido";
}

} // namespace aerolavra
