#pragma once
// The installed versions of the program, side by side under one root folder:
//
//   <raiz>/versoes/<versão>/...        one complete installed tree per version
//   <raiz>/atual    -> versoes/<versão>   the version that runs (<raiz>/atual/bin/aerolavra)
//   <raiz>/anterior -> versoes/<versão>   the one it replaced, for going back
//
// A version folder only ever appears by renaming a fully written and flushed folder, and a link
// only changes by renaming a new link over it, so after a crash or a power cut at any point each
// link names a complete version. Names beginning with "." under versoes/ are work in progress
// of a run that did not finish, and go at the next run.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace aerolavra {

class TInstalacao {
public:
    explicit TInstalacao(std::string raiz);

    const std::string& raiz() const { return raiz_; }
    std::string pastaVersoes() const;
    std::string pastaVersao(const std::string& versao) const;

    // The version a link names; nothing when the link is missing or does not name a version
    // folder that exists.
    std::optional<std::string> versaoAtual() const;
    std::optional<std::string> versaoAnterior() const;

    // Points the link ("atual" or "anterior") at a version: a new link under a temporary name,
    // flushed, renamed over the old one, the folder flushed. Throws ErroAtualizacao.
    void apontar(const std::string& link, const std::string& versao) const;

    // Called at each named point of a switch; tests stop the process there.
    std::function<void(std::string_view)> pontoDeTeste;

    // Removes what a run that did not finish left behind.
    void limparSobras() const;
    // Removes every version but the current and the previous one, and any that holds the
    // operator's data. Best effort.
    void podar() const;

private:
    std::optional<std::string> versaoDoLink(const std::string& link) const;

    std::string raiz_;
};

// Flushes a folder's entries to the disk. Throws ErroAtualizacao.
void sincronizarPasta(const std::string& pasta);

// A version name as a package may give it: letters, digits, ".", "_", "+", "-", at most 64, not
// beginning with "." (those are the work folders).
bool versaoValida(std::string_view versao);

// Held while a run works on the root folder: a second updater is refused rather than let in.
class TTravaInstalacao {
public:
    // Throws ErroAtualizacao when another run holds it.
    explicit TTravaInstalacao(const std::string& raiz);
    ~TTravaInstalacao();
    TTravaInstalacao(const TTravaInstalacao&) = delete;
    TTravaInstalacao& operator=(const TTravaInstalacao&) = delete;

private:
    int descritor_ = -1;
};

} // namespace aerolavra
