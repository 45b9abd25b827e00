/*
 * Copies a file through a temporary made by mkostemp in the destination folder, then renames it
 * over the target. copiar reads and writes in 256 KiB blocks, then fsyncs, closes and compares
 * sizes. colocar renames the copy and flushes the folder. descartar unlinks whichever of the
 * temporary or the placed file the object still holds. Descritor closes descriptors on every early
 * return, and the errno left by the failing call becomes the message through textoErroSistema.
 */
#include "transfer/copia.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "util/pastas.h"

namespace aerolavra {

namespace {

// Owns one descriptor. A negative value means none, so the destructor skips it.
class Descritor {
public:
    explicit Descritor(int d) : d_(d) {}
    ~Descritor() {
        if (d_ >= 0) {
            ::close(d_);
        }
    }
    Descritor(const Descritor&) = delete;
    Descritor& operator=(const Descritor&) = delete;
    int get() const { return d_; }
    // Closing a file on a removable drive can report a write that failed: it is checked.
    bool fechar() {
        // The descriptor is marked gone before closing, so the destructor never closes it a second
        // time, even when close fails.
        const int d = d_;
        d_ = -1;
        return ::close(d) == 0;
    }

private:
    int d_;
};

// write may take only part of the buffer, so the loop advances by what was written. An interrupted
// call is retried. Any other error returns false with errno still set for the caller's message.
bool escreverTudo(int descritor, const char* dados, std::size_t tamanho) {
    while (tamanho > 0) {
        const ssize_t escritos = ::write(descritor, dados, tamanho);
        if (escritos < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        dados += escritos;
        tamanho -= static_cast<std::size_t>(escritos);
    }
    return true;
}

} // namespace

// Codes without their own wording fall back to the C library's message.
std::string textoErroSistema(int numero) {
    switch (numero) {
    case ENOENT:
        return "arquivo ou pasta não encontrado";
    case EACCES:
    case EPERM:
        return "sem permissão";
    case ENOSPC:
    case EFBIG:
    case EDQUOT:
        return "não há espaço para o arquivo";
    case EROFS:
        return "o disco está protegido contra gravação";
    case EIO:
        return "falha de entrada e saída";
    case EISDIR:
        return "é uma pasta";
    case ENAMETOOLONG:
        return "nome longo demais";
    default:
        return std::strerror(numero);
    }
}

TCopiaTemporaria::~TCopiaTemporaria() {
    // A placed copy outlives the object; only an unplaced temporary is removed here.
    if (colocado_.empty()) {
        descartar();
    }
}

bool TCopiaTemporaria::copiar(const std::string& origem, const std::string& pasta,
                              const std::function<void()>& aCadaBloco) {
    // Starting over drops whatever the object held, including a copy already placed by colocar.
    descartar();
    erro_.clear();
    const auto falhar = [&](const std::string& motivo) {
        erro_ = motivo;
        descartar();
        return false;
    };
    Descritor entrada(::open(origem.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat info {};
    // The failing call's errno is read while falhar's argument is built, before descartar runs.
    if (entrada.get() < 0 || ::fstat(entrada.get(), &info) != 0) {
        return falhar("não foi possível ler " + origem + ": " + textoErroSistema(errno));
    }
    if (S_ISDIR(info.st_mode)) {
        return falhar("não foi possível ler " + origem + ": " + textoErroSistema(EISDIR));
    }
    // The dot-prefixed name sits in the destination folder, so the later rename stays on one file
    // system. mkostemp replaces the six X's in modelo with a unique suffix.
    std::string modelo = pasta + "/.aerolavra-copia-XXXXXX";
    const int criado = ::mkostemp(modelo.data(), O_CLOEXEC);
    if (criado < 0) {
        return falhar("não foi possível gravar em " + pasta + ": " + textoErroSistema(errno));
    }
    // This is recorded before any write, so every failure below removes the temporary.
    temporario_ = modelo;
    Descritor saida(criado);
    ::fchmod(criado, 0644); // as the recorder makes its files; a drive without modes ignores it

    std::vector<char> bloco(256 * 1024);
    unsigned long long copiados = 0;
    for (;;) {
        const ssize_t lidos = ::read(entrada.get(), bloco.data(), bloco.size());
        if (lidos < 0 && errno == EINTR) {
            continue;
        }
        if (lidos < 0) {
            return falhar("não foi possível ler " + origem + ": " + textoErroSistema(errno));
        }
        if (lidos == 0) {
            break;
        }
        if (!escreverTudo(saida.get(), bloco.data(), static_cast<std::size_t>(lidos))) {
            return falhar("cópia interrompida: " + textoErroSistema(errno));
        }
        copiados += static_cast<unsigned long long>(lidos);
        if (aCadaBloco) {
            aCadaBloco();
        }
    }
    struct stat copia {};
    // fsync comes before the size check so the data has reached the drive, not just the cache.
    if (::fsync(saida.get()) != 0 || ::fstat(saida.get(), &copia) != 0) {
        return falhar("cópia interrompida: " + textoErroSistema(errno));
    }
    if (!saida.fechar()) {
        return falhar("cópia interrompida: " + textoErroSistema(errno));
    }
    // The whole source, and nothing but it, reached the copy.
    if (copiados < static_cast<unsigned long long>(info.st_size) ||
        static_cast<unsigned long long>(copia.st_size) != copiados) {
        // Example: a 10-byte source that stopped at 8 gives copiados 8 < 10 and fails. st_size was
        // taken at open, so a source that grew since then still passes.
        return falhar("cópia incompleta");
    }
    return true;
}

bool TCopiaTemporaria::colocar(const std::string& destino) {
    if (temporario_.empty()) {
        erro_ = "nada a colocar";
        return false;
    }
    // rename replaces destino in one step. On failure the temporary is removed, so nothing is left
    // behind.
    if (std::rename(temporario_.c_str(), destino.c_str()) != 0) {
        erro_ = "não foi possível gravar " + destino + ": " + textoErroSistema(errno);
        descartar();
        return false;
    }
    // Clearing temporario_ and setting colocado_ keeps the destructor from deleting the placed
    // file.
    temporario_.clear();
    colocado_ = destino;
    sincronizarPastaDe(destino);
    return true;
}

void TCopiaTemporaria::descartar() {
    // unlink results are not checked here.
    if (!temporario_.empty()) {
        ::unlink(temporario_.c_str());
        temporario_.clear();
    }
    if (!colocado_.empty()) {
        ::unlink(colocado_.c_str());
        sincronizarPastaDe(colocado_);
        colocado_.clear();
    }
}

} // namespace aerolavra
