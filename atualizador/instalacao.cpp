/*
 * Keeps the installed versions under one root folder, reading and switching the "atual" and
 * "anterior" symbolic links that point into versoes/. A link is read back as a version only if its
 * target text starts with "versoes/", the rest is a valid name and that name is a real folder.
 * apontar writes the new link under a ".novo" name, flushes the root, renames it over the old link
 * and flushes again, calling pontoDeTeste between these steps. limparSobras and podar delete
 * leftovers and unused versions, and TTravaInstalacao holds a non-blocking flock on a file in the
 * root for as long as the object lives.
 */
#include "instalacao.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "assinatura.h"
#include "desempacotamento.h"

namespace aerolavra {

namespace {

// Link targets are relative to the root: versaoDoLink strips this prefix and apontar prepends it.
constexpr std::string_view prefixoVersoes = "versoes/";

// lstat, not stat: a symbolic link to a folder is not taken as a version folder.
bool ehPasta(const std::string& caminho) {
    struct stat info {};
    return ::lstat(caminho.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

// fsync on the folder's descriptor makes its new and renamed entries durable. errno is read before
// close so that close cannot overwrite it.
void sincronizarPasta(const std::string& pasta) {
    const int descritor = ::open(pasta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descritor < 0 || ::fsync(descritor) != 0) {
        const std::string erro = std::strerror(errno);
        if (descritor >= 0) {
            ::close(descritor);
        }
        throw ErroAtualizacao("Não foi possível gravar no disco a pasta " + pasta + ": " + erro + ".");
    }
    ::close(descritor);
}

bool versaoValida(std::string_view versao) {
    // Refusing a leading "." also refuses "." and "..", and "/" is not an allowed character, so a
    // valid name always stays a single entry inside versoes/.
    if (versao.empty() || versao.size() > 64 || versao.front() == '.') {
        return false;
    }
    for (const char c : versao) {
        const bool permitido = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' ||
                               c == '_' || c == '+' || c == '-';
        if (!permitido) {
            return false;
        }
    }
    return true;
}

TInstalacao::TInstalacao(std::string raiz) : raiz_(std::move(raiz)) {
    // "/opt/x//" becomes "/opt/x", so the joined paths have one separator. A lone "/" is kept as
    // it is.
    while (raiz_.size() > 1 && raiz_.back() == '/') {
        raiz_.pop_back();
    }
}

std::string TInstalacao::pastaVersoes() const {
    return raiz_ + "/versoes";
}

std::string TInstalacao::pastaVersao(const std::string& versao) const {
    return pastaVersoes() + "/" + versao;
}

std::optional<std::string> TInstalacao::versaoDoLink(const std::string& link) const {
    std::error_code erro;
    // Any error, such as a missing link or a path that is not a link, gives nothing. The target
    // text is compared as stored, without resolving it.
    const auto alvo = std::filesystem::read_symlink(raiz_ + "/" + link, erro).string();
    if (erro || !alvo.starts_with(prefixoVersoes)) {
        return std::nullopt;
    }
    const std::string versao = alvo.substr(prefixoVersoes.size());
    // For example, "versoes/2.1.0" yields "2.1.0". "versoes/../x" is refused because its rest
    // begins with ".".
    if (!versaoValida(versao) || !ehPasta(pastaVersao(versao))) {
        return std::nullopt;
    }
    return versao;
}

std::optional<std::string> TInstalacao::versaoAtual() const {
    return versaoDoLink("atual");
}

std::optional<std::string> TInstalacao::versaoAnterior() const {
    return versaoDoLink("anterior");
}

void TInstalacao::apontar(const std::string& link, const std::string& versao) const {
    const std::string caminho = raiz_ + "/" + link;
    const std::string novo = caminho + ".novo";
    ::unlink(novo.c_str()); // a leftover of a run that did not finish
    if (::symlink((std::string(prefixoVersoes) + versao).c_str(), novo.c_str()) != 0) {
        throw ErroAtualizacao("Não foi possível criar o link " + novo + ": " + std::strerror(errno) + ".");
    }
    // The new link is made durable before it replaces the old one, so the rename never exposes a
    // link that is not yet on the disk.
    sincronizarPasta(raiz_);
    if (pontoDeTeste) {
        pontoDeTeste("link-criado");
    }
    // rename swaps the name atomically, so the link always resolves to either the old version or
    // the new one.
    if (std::rename(novo.c_str(), caminho.c_str()) != 0) {
        const std::string erro = std::strerror(errno);
        ::unlink(novo.c_str());
        throw ErroAtualizacao("Não foi possível trocar o link " + caminho + ": " + erro + ".");
    }
    if (pontoDeTeste) {
        pontoDeTeste("link-trocado");
    }
    // This second flush makes the rename itself durable.
    sincronizarPasta(raiz_);
}

void TInstalacao::limparSobras() const {
    for (const char* link : {"atual.novo", "anterior.novo"}) {
        ::unlink((raiz_ + "/" + link).c_str());
    }
    std::error_code erro;
    // With the error-code form, a missing versoes folder means no loop rather than an exception.
    for (const auto& entrada : std::filesystem::directory_iterator(pastaVersoes(), erro)) {
        if (entrada.path().filename().string().starts_with('.')) {
            removerArvore(entrada.path().string());
        }
    }
}

// A program started without its base folder set keeps its database and track files beside its
// executable, inside its version folder: such a folder is never removed.
static bool guardaDados(const std::filesystem::path& versao) {
    std::error_code erro;
    return std::filesystem::exists(versao / "bin/banco", erro) ||
           std::filesystem::exists(versao / "bin/trabalhos", erro);
}

void TInstalacao::podar() const {
    const auto atual = versaoAtual();
    const auto anterior = versaoAnterior();
    if (!atual) {
        return; // without a current version nothing is known to be in use
    }
    std::error_code erro;
    for (const auto& entrada : std::filesystem::directory_iterator(pastaVersoes(), erro)) {
        const std::string nome = entrada.path().filename().string();
        // Names are compared as entry names, so any other entry, file or folder, is removed unless
        // it holds data.
        if (nome != *atual && (!anterior || nome != *anterior) && !guardaDados(entrada.path())) {
            removerArvore(entrada.path().string());
        }
    }
}

TTravaInstalacao::TTravaInstalacao(const std::string& raiz) {
    const std::string caminho = raiz + "/.atualizacao.trava";
    descritor_ = ::open(caminho.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (descritor_ < 0) {
        throw ErroAtualizacao("Não foi possível abrir " + caminho + ": " + std::strerror(errno) + ".");
    }
    // LOCK_NB makes a second run fail at once instead of waiting.
    if (::flock(descritor_, LOCK_EX | LOCK_NB) != 0) {
        ::close(descritor_);
        throw ErroAtualizacao("Outra atualização já está em andamento.");
    }
}

TTravaInstalacao::~TTravaInstalacao() {
    ::close(descritor_); // the lock goes with it
}

} // namespace aerolavra
