#pragma once
// Signatures of upgrade packages. The office signs a package with the standard minisign tool
// (Ed25519); the panel checks it against the public key installed with the program. A signature
// file holds four lines: an untrusted comment, the signature (algorithm, key id, 64 bytes), a
// trusted comment, and a global signature over the signature and the trusted comment, so that
// the trusted comment cannot be changed either. "ED" signs the BLAKE2b-512 hash of the file,
// "Ed" (the older form) the file itself.

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace aerolavra {

// Why a package was refused: the text is the notice the operator reads.
class ErroAtualizacao : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct TChavePublica {
    std::array<std::uint8_t, 8> id{};
    std::array<std::uint8_t, 32> chave{};
};

// The key id as minisign prints it ("BA59FD1144C1A32"): the eight bytes read as a little-endian
// number, in hexadecimal.
std::string textoIdChave(const std::array<std::uint8_t, 8>& id);

// A public key file in minisign's format (an untrusted comment, then the key in base64), or the
// base64 line alone. Throws ErroAtualizacao when it is not one.
TChavePublica lerChavePublica(std::string_view texto);
TChavePublica carregarChavePublica(const std::string& caminho);

enum class TFalhaAssinatura {
    malformada, // not a signature file
    outraChave, // made with a key other than the installed one
    naoConfere, // the package or the trusted comment was changed, or the signature was
};

class ErroAssinatura : public ErroAtualizacao {
public:
    ErroAssinatura(TFalhaAssinatura falha, const std::string& texto) : ErroAtualizacao(texto), falha(falha) {}
    TFalhaAssinatura falha;
};

// Checks the file at `caminhoArquivo` against the signature text `assinatura` and the key, as
// minisign -V does. Returns the trusted comment; throws ErroAssinatura when anything fails to
// verify, ErroAtualizacao when the file cannot be read.
std::string verificarAssinatura(const std::string& caminhoArquivo, std::string_view assinatura,
                                const TChavePublica& chave);

} // namespace aerolavra
