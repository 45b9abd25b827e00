/*
 * Resolves the program's base folder, names the computer, and writes files so that they outlast a
 * power cut. pastaBase prefers the environment, then the link /proc/self/exe, then the current
 * folder. substituirArquivo flushes, renames and calls sincronizarPastaDe, in that order.
 */
#include "util/pastas.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

#include "util/linhas.h"

namespace aerolavra {

std::string pastaBase() {
    if (const char* home = std::getenv("AEROLAVRA_HOME"); home != nullptr && *home != '\0') {
        return home;
    }
    std::error_code erro;
    const auto executavel = std::filesystem::read_symlink("/proc/self/exe", erro);
    if (erro) {
        return std::filesystem::current_path(erro).string();
    }
    return pastaBaseDoExecutavel(executavel.string());
}

std::string pastaBaseDoExecutavel(const std::string& executavel) {
    const std::string raiz = raizDoExecutavel(executavel);
    return raiz.empty() ? std::filesystem::path(executavel).parent_path().string() : raiz;
}

std::string raizDoExecutavel(const std::string& executavel) {
    const std::filesystem::path bin = std::filesystem::path(executavel).parent_path();
    // For /a/versoes/3/bin/prog, bin is /a/versoes/3/bin and versoes is /a/versoes, so the root is
    // /a; any other layout gives an empty text.
    const std::filesystem::path versoes = bin.parent_path().parent_path();
    if (bin.filename() != "bin" || versoes.filename() != "versoes") {
        return {};
    }
    return versoes.parent_path().string();
}

std::string identificacaoComputador() {
    for (const char* arquivo : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        TLeitorLinhas entrada(arquivo, 256); // an identifier, not a whole file
        std::string id;
        if (entrada.proxima(id) && !id.empty()) {
            return id;
        }
    }
    char nome[256] = {};
    // The buffer starts zeroed and gethostname may use one byte less than it, so the name always
    // ends in a null.
    if (gethostname(nome, sizeof nome - 1) == 0 && nome[0] != '\0') {
        return nome;
    }
    return "desconhecido";
}

void sincronizarPastaDe(const std::string& caminhoArquivo) {
    const std::string pasta = std::filesystem::path(caminhoArquivo).parent_path().string();
    const int descritor = ::open(pasta.empty() ? "." : pasta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descritor >= 0) {
        ::fsync(descritor);
        ::close(descritor);
    }
}

bool substituirArquivo(const std::string& origem, const std::string& destino) {
    const int descritor = ::open(origem.c_str(), O_RDONLY | O_CLOEXEC);
    if (descritor < 0) {
        return false;
    }
    // The contents reach the disk before the rename, so the name never points at a file whose data
    // a crash could lose; a failed flush leaves both files untouched.
    const bool gravado = ::fsync(descritor) == 0;
    ::close(descritor);
    if (!gravado || std::rename(origem.c_str(), destino.c_str()) != 0) {
        return false;
    }
    sincronizarPastaDe(destino);
    return true;
}

} // namespace aerolavra
