/*
 * Unpacks a tar package (plain or compressed with gzip, xz, bzip2 or zstd) into a folder that must
 * not exist yet, refusing any entry that would write outside it. `desempacotar` reads the entries
 * in order and hands each to `TDesempacotador::entrada`. That method splits the entry's path,
 * opens its parent folder one step at a time from a descriptor of the destination with `pastaPai`,
 * and makes the folder, file, symbolic link or hard link there. `feitos_` records every path made
 * and its kind, which is how repeats, hard links to unknown files and writes through links are
 * caught. `sincronizar` flushes the folders at the end, and any refusal throws `ErroAtualizacao`,
 * leaving the partial folder to the caller.
 */
#include "desempacotamento.h"

#include <archive.h>
#include <archive_entry.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "assinatura.h"

namespace aerolavra {

namespace {

// A descriptor closed when it goes out of scope.
class TDescritor {
public:
    // -1 means "no descriptor", and nothing is closed for it.
    explicit TDescritor(int descritor = -1) : descritor_(descritor) {}
    ~TDescritor() {
        if (descritor_ >= 0) {
            ::close(descritor_);
        }
    }
    TDescritor(TDescritor&& outro) noexcept : descritor_(std::exchange(outro.descritor_, -1)) {}
    // A swap rather than a close: the old descriptor moves into `outro` and is closed when `outro`
    // is destroyed.
    TDescritor& operator=(TDescritor&& outro) noexcept {
        std::swap(descritor_, outro.descritor_);
        return *this;
    }
    int get() const { return descritor_; }

private:
    int descritor_;
};

enum class TTipo { pasta, arquivo, link };

// `recusar` is used for the package's own contents. `falhar` is used for a failed system call and
// must run while `errno` still holds that call's error.
[[noreturn]] void recusar(const std::string& entrada, const std::string& motivo) {
    throw ErroAtualizacao("O pacote contém um item não permitido: \"" + entrada + "\" (" + motivo + ").");
}

[[noreturn]] void falhar(const std::string& entrada, const std::string& acao) {
    throw ErroAtualizacao("Não foi possível " + acao + " \"" + entrada + "\": " + std::strerror(errno) + ".");
}

// The path of an entry as its parts: "./bin//x" gives bin, x. Refused when absolute or holding
// "..": such an entry would be written outside the folder.
std::vector<std::string> partesDoCaminho(const std::string& caminho, const std::string& entrada) {
    if (caminho.starts_with('/')) {
        recusar(entrada, "caminho absoluto");
    }
    std::vector<std::string> partes;
    std::size_t inicio = 0;
    // `<=` lets the text after the last slash be read too. Empty and "." parts are dropped, so
    // "a//./b/" gives a, b. Only an exact ".." is refused, so "..x" is kept as a name.
    while (inicio <= caminho.size()) {
        const std::size_t fim = std::min(caminho.find('/', inicio), caminho.size());
        const std::string parte = caminho.substr(inicio, fim - inicio);
        if (parte == "..") {
            recusar(entrada, "caminho com \"..\"");
        }
        if (!parte.empty() && parte != ".") {
            partes.push_back(parte);
        }
        inicio = fim + 1;
    }
    return partes;
}

std::string juntar(const std::vector<std::string>& partes, std::size_t quantas) {
    std::string caminho;
    for (std::size_t i = 0; i < quantas; ++i) {
        caminho += (i == 0 ? "" : "/") + partes[i];
    }
    return caminho;
}

// A symbolic link stays inside the folder when its target is relative, climbs with ".." only at
// its start and no higher than the folder, and then only descends. The folders it climbs through
// are real folders (nothing is written through a link), so climbing is the same on the disk as on
// paper; every link it descends through obeys the same rule, so it ends inside too.
void conferirLink(const std::string& alvo, std::size_t profundidade, const std::string& entrada) {
    if (alvo.empty()) {
        recusar(entrada, "link vazio");
    }
    if (alvo.starts_with('/')) {
        recusar(entrada, "link para fora do pacote: " + alvo);
    }
    // For example, an entry at "lib/a/x" has depth 2: "../../y" climbs 2 and passes, "../../../y"
    // climbs 3 and is refused, and "a/../y" is refused because it climbs after descending.
    std::size_t subidas = 0;
    bool desceu = false;
    std::size_t inicio = 0;
    while (inicio <= alvo.size()) {
        const std::size_t fim = std::min(alvo.find('/', inicio), alvo.size());
        const std::string parte = alvo.substr(inicio, fim - inicio);
        if (parte == "..") {
            if (desceu) {
                recusar(entrada, "link com \"..\" depois de uma pasta: " + alvo);
            }
            if (++subidas > profundidade) {
                recusar(entrada, "link para fora do pacote: " + alvo);
            }
        } else if (!parte.empty() && parte != ".") {
            desceu = true;
        }
        inicio = fim + 1;
    }
}

class TDesempacotador {
public:
    TDesempacotador(const std::string& destino, const std::function<void(const std::string&)>& aoItem)
        : aoItem_(aoItem) {
        // `mkdir` fails when `destino` already exists, so a package is never merged into an
        // existing folder.
        if (::mkdir(destino.c_str(), 0755) != 0) {
            falhar(destino, "criar a pasta");
        }
        // Every later path is opened relative to this descriptor, and never again by its name.
        raiz_ = TDescritor(::open(destino.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (raiz_.get() < 0) {
            falhar(destino, "abrir a pasta");
        }
    }

    void entrada(archive* leitor, archive_entry* item) {
        const char* nome = archive_entry_pathname(item);
        if (nome == nullptr) {
            recusar("?", "item sem nome");
        }
        const std::string entrada = nome;
        const auto partes = partesDoCaminho(entrada, entrada);
        const std::string caminho = juntar(partes, partes.size());
        const char* alvoDuro = archive_entry_hardlink(item);
        const auto tipo = archive_entry_filetype(item);

        // An entry whose path is empty or only "." and "/" can only be the destination folder
        // itself.
        if (partes.empty()) {
            // The folder itself ("./"): it is already there.
            if (alvoDuro != nullptr || tipo != AE_IFDIR) {
                recusar(entrada, "item sem nome");
            }
            return;
        }
        if (const auto achado = feitos_.find(caminho); achado != feitos_.end()) {
            // Only a folder listed again, after it was made or after `pastaPai` made it
            // implicitly, is accepted as a repeat. Anything else at a known path is refused.
            if (!(achado->second == TTipo::pasta && tipo == AE_IFDIR && alvoDuro == nullptr)) {
                recusar(entrada, "item repetido");
            }
            return;
        }
        // The parent is opened before the entry's type is checked, so every kind of entry goes
        // through the same link and file checks.
        const TDescritor pai = pastaPai(partes, entrada);
        const std::string& ultimo = partes.back();

        if (alvoDuro != nullptr) {
            const std::string alvo = alvoDuro;
            const auto partesAlvo = partesDoCaminho(alvo, entrada);
            const auto achado = feitos_.find(juntar(partesAlvo, partesAlvo.size()));
            // A hard link may point only at a regular file already unpacked, which keeps every
            // hard link inside the folder.
            if (partesAlvo.empty() || achado == feitos_.end() || achado->second != TTipo::arquivo) {
                recusar(entrada, "link para um arquivo que não está no pacote: " + alvo);
            }
            const TDescritor paiAlvo = pastaPai(partesAlvo, entrada);
            // Both sides are given as a parent descriptor plus a final name, and the flag 0 keeps
            // `linkat` from following a link.
            if (::linkat(paiAlvo.get(), partesAlvo.back().c_str(), pai.get(), ultimo.c_str(), 0) != 0) {
                falhar(entrada, "criar o link");
            }
            // Recorded as a file, so a later hard link may target it in turn.
            registrar(caminho, TTipo::arquivo);
            ++resumo_.links;
            return;
        }

        switch (tipo) {
        case AE_IFDIR:
            if (::mkdirat(pai.get(), ultimo.c_str(), 0755) != 0) {
                falhar(entrada, "criar a pasta");
            }
            registrar(caminho, TTipo::pasta);
            ++resumo_.pastas;
            break;
        case AE_IFREG:
            gravarArquivo(leitor, item, pai.get(), ultimo, entrada);
            registrar(caminho, TTipo::arquivo);
            ++resumo_.arquivos;
            break;
        case AE_IFLNK: {
            const char* alvo = archive_entry_symlink(item);
            // The link's depth is its parent's depth. A null target arrives as "" and is refused
            // before `symlinkat` can see it.
            conferirLink(alvo == nullptr ? "" : alvo, partes.size() - 1, entrada);
            if (::symlinkat(alvo, pai.get(), ultimo.c_str()) != 0) {
                falhar(entrada, "criar o link");
            }
            // Recorded as a link, so `pastaPai` refuses any later entry placed beneath it.
            registrar(caminho, TTipo::link);
            ++resumo_.links;
            break;
        }
        default:
            recusar(entrada, "dispositivo, fila ou outro arquivo especial");
        }
    }

    // Every folder flushed, deepest first, then the folder itself.
    void sincronizar() {
        // The map is sorted, so "bin" comes before "bin/lib". Walking it backwards flushes each
        // folder before the folders that contain it.
        for (auto item = feitos_.rbegin(); item != feitos_.rend(); ++item) {
            if (item->second != TTipo::pasta) {
                continue;
            }
            const TDescritor pasta(::openat(raiz_.get(), item->first.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW));
            if (pasta.get() < 0 || ::fsync(pasta.get()) != 0) {
                falhar(item->first, "gravar no disco a pasta");
            }
        }
        if (::fsync(raiz_.get()) != 0) {
            falhar(".", "gravar no disco a pasta");
        }
    }

    const TResumoDesempacotamento& resumo() const { return resumo_; }

private:
    void registrar(const std::string& caminho, TTipo tipo) {
        feitos_[caminho] = tipo;
        if (aoItem_) {
            aoItem_(caminho);
        }
    }

    // The folder an entry goes into, opened without following a link at any step. Folders the
    // package does not list are made on the way.
    TDescritor pastaPai(const std::vector<std::string>& partes, const std::string& entrada) {
        // A duplicate is used so that moving or closing `atual` never closes `raiz_`.
        TDescritor atual(::dup(raiz_.get()));
        for (std::size_t i = 0; i + 1 < partes.size(); ++i) {
            const std::string caminho = juntar(partes, i + 1);
            const auto achado = feitos_.find(caminho);
            if (achado != feitos_.end() && achado->second != TTipo::pasta) {
                recusar(entrada, "escrito através de um link ou arquivo: " + caminho);
            }
            // Parents the package never lists are made here and recorded as folders, so a later
            // listing of them counts as a repeat and is not an error.
            if (achado == feitos_.end()) {
                if (::mkdirat(atual.get(), partes[i].c_str(), 0755) != 0) {
                    falhar(entrada, "criar a pasta de");
                }
                feitos_[caminho] = TTipo::pasta;
                ++resumo_.pastas;
            }
            // O_NOFOLLOW makes the open fail when the name is a link, and O_DIRECTORY makes it
            // fail when the name is a file. Both are refused.
            TDescritor proxima(
                ::openat(atual.get(), partes[i].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            if (proxima.get() < 0) {
                recusar(entrada, "escrito através de um link: " + caminho);
            }
            atual = std::move(proxima);
        }
        return atual;
    }

    void gravarArquivo(archive* leitor, archive_entry* item, int pai, const std::string& nome,
                       const std::string& entrada) {
        // Owner read and write always; the package decides execution. No set-id bits.
        const mode_t modo = (archive_entry_perm(item) & 0755) | 0600;
        const TDescritor arquivo(
            ::openat(pai, nome.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, modo));
        if (arquivo.get() < 0) {
            falhar(entrada, "criar o arquivo");
        }
        std::vector<char> bloco(1 << 16);
        while (true) {
            const la_ssize_t lido = archive_read_data(leitor, bloco.data(), bloco.size());
            if (lido < 0) {
                throw ErroAtualizacao("O pacote está danificado: " + std::string(archive_error_string(leitor)) + ".");
            }
            if (lido == 0) {
                break;
            }
            // `write` may take fewer bytes than asked, so each block is written until all of it is
            // out. An EINTR retries.
            for (la_ssize_t gravado = 0; gravado < lido;) {
                const ssize_t n =
                    ::write(arquivo.get(), bloco.data() + gravado, static_cast<std::size_t>(lido - gravado));
                if (n < 0 && errno == EINTR) {
                    continue;
                }
                if (n < 0) {
                    falhar(entrada, "gravar o arquivo");
                }
                gravado += n;
            }
            resumo_.bytes += static_cast<std::uint64_t>(lido);
        }
        // The mode given to `openat` is reduced by the umask, so `fchmod` sets it again exactly.
        // `fsync` puts the contents on the disk before the version can be switched to.
        if (::fchmod(arquivo.get(), modo) != 0 || ::fsync(arquivo.get()) != 0) {
            falhar(entrada, "gravar no disco o arquivo");
        }
    }

    std::function<void(const std::string&)> aoItem_;
    TDescritor raiz_;
    std::map<std::string, TTipo> feitos_;
    TResumoDesempacotamento resumo_;
};

struct FecharLeitor {
    void operator()(archive* leitor) const { archive_read_free(leitor); }
};

} // namespace

TResumoDesempacotamento desempacotar(const std::string& pacote, const std::string& destino,
                                     const std::function<void(const std::string&)>& aoItem) {
    // `FecharLeitor` frees the reader on every way out, including throws.
    std::unique_ptr<archive, FecharLeitor> leitor(archive_read_new());
    // Only the formats a package is made in, and only compressors built into the library: no
    // outside program is ever started to read a package.
    archive_read_support_format_tar(leitor.get());
    archive_read_support_filter_gzip(leitor.get());
    archive_read_support_filter_xz(leitor.get());
    archive_read_support_filter_bzip2(leitor.get());
    archive_read_support_filter_zstd(leitor.get());
    if (archive_read_open_filename(leitor.get(), pacote.c_str(), 1 << 16) != ARCHIVE_OK) {
        throw ErroAtualizacao("O pacote não pôde ser aberto: " + std::string(archive_error_string(leitor.get())) + ".");
    }
    TDesempacotador desempacotador(destino, aoItem);
    while (true) {
        archive_entry* item = nullptr;
        const int resultado = archive_read_next_header(leitor.get(), &item);
        if (resultado == ARCHIVE_EOF) {
            break;
        }
        // Warnings are accepted and the entry is still unpacked. Worse results stop the unpacking
        // as a damaged package.
        if (resultado < ARCHIVE_WARN) {
            throw ErroAtualizacao("O pacote está danificado: " + std::string(archive_error_string(leitor.get())) + ".");
        }
        desempacotador.entrada(leitor.get(), item);
    }
    // Runs only after every entry succeeded. A throw earlier skips it, and the caller removes the
    // folder.
    desempacotador.sincronizar();
    return desempacotador.resumo();
}

void removerArvore(const std::string& caminho) {
    std::error_code erro;
    // Errors are ignored. Whatever is left behind is dealt with on a later run.
    std::filesystem::remove_all(caminho, erro); // best effort: leftovers go at the next run
}

} // namespace aerolavra
