/*
 * Reads a signing public key and checks a detached signature file against a package file with
 * libsodium. The key's base64 line decodes to 42 bytes: two algorithm bytes, an 8-byte key id and
 * the 32-byte Ed25519 key. verificarAssinatura splits the signature text into lines and decodes
 * the signature line into algorithm, key id and signature. It compares the key id, then checks the
 * signature over the whole file or over its BLAKE2b-512 digest. Finally it checks the global
 * signature over that signature plus the trusted comment and returns the comment; every failure is
 * thrown as ErroAtualizacao or ErroAssinatura.
 */
#include "assinatura.h"

#include <sodium.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <unistd.h>
#include <vector>

namespace aerolavra {

namespace {

constexpr std::string_view prefixoNaoConfiavel = "untrusted comment: ";
constexpr std::string_view prefixoConfiavel = "trusted comment: ";

// A signature or key file is a few hundred bytes; anything much larger is not one.
constexpr std::size_t tamanhoMaximoTexto = 64 * 1024;

void iniciarSodium() {
    // sodium_init returns 1 when the library is already set up, so calling it at each entry point
    // fails only on a real -1.
    if (sodium_init() < 0) {
        throw ErroAtualizacao("Não foi possível iniciar a biblioteca de criptografia.");
    }
}

// The lines of a text, each without its CR LF or LF.
std::vector<std::string_view> linhas(std::string_view texto) {
    std::vector<std::string_view> resultado;
    while (!texto.empty()) {
        // find gives npos when no newline is left; the min turns that into the text's end, so the
        // last line needs no terminator.
        const std::size_t fim = std::min(texto.find('\n'), texto.size());
        std::string_view linha = texto.substr(0, fim);
        if (!linha.empty() && linha.back() == '\r') {
            linha.remove_suffix(1);
        }
        resultado.push_back(linha);
        // fim + 1 skips the newline, and the min keeps remove_prefix in range on an unterminated
        // last line; "a\r\nb\n" yields "a" and "b", with no empty line after the final newline.
        texto.remove_prefix(std::min(fim + 1, texto.size()));
    }
    return resultado;
}

// Base64 of exactly `tamanho` bytes, blanks around it allowed; empty on anything else.
std::vector<std::uint8_t> base64(std::string_view texto, std::size_t tamanho) {
    while (!texto.empty() && (texto.back() == ' ' || texto.back() == '\t')) {
        texto.remove_suffix(1);
    }
    while (!texto.empty() && (texto.front() == ' ' || texto.front() == '\t')) {
        texto.remove_prefix(1);
    }
    // One spare byte, so that a payload longer than tamanho either fails to fit or decodes with
    // lidos above tamanho; both are refused below.
    std::vector<std::uint8_t> bytes(tamanho + 1);
    std::size_t lidos = 0;
    const char* fim = nullptr;
    // With an end pointer given, decoding stops quietly at the first character that is not base64,
    // so fim must reach the end of the trimmed text or the input is refused.
    if (sodium_base642bin(bytes.data(), bytes.size(), texto.data(), texto.size(), nullptr, &lidos, &fim,
                          sodium_base64_VARIANT_ORIGINAL) != 0 ||
        lidos != tamanho || fim != texto.data() + texto.size()) {
        return {};
    }
    bytes.resize(tamanho);
    return bytes;
}

ErroAssinatura malformada() {
    return ErroAssinatura(TFalhaAssinatura::malformada, "O arquivo de assinatura do pacote não é válido.");
}

ErroAssinatura naoConfere() {
    return ErroAssinatura(TFalhaAssinatura::naoConfere,
                          "A assinatura não confere: o pacote foi alterado ou não foi assinado pelo escritório.");
}

std::string erroLeitura(const std::string& caminho) {
    return "Não foi possível ler " + caminho + ": " + std::strerror(errno);
}

// BLAKE2b-512 of the whole file, read in blocks.
std::array<std::uint8_t, crypto_generichash_BYTES_MAX> resumoArquivo(const std::string& caminho) {
    const int descritor = ::open(caminho.c_str(), O_RDONLY | O_CLOEXEC);
    if (descritor < 0) {
        throw ErroAtualizacao(erroLeitura(caminho));
    }
    crypto_generichash_state estado;
    // Unkeyed, with the 64-byte output that a pre-digested ('ED') signature was made over.
    crypto_generichash_init(&estado, nullptr, 0, crypto_generichash_BYTES_MAX);
    std::vector<unsigned char> bloco(1 << 16);
    while (true) {
        const ssize_t lido = ::read(descritor, bloco.data(), bloco.size());
        // A read interrupted by a signal is retried, not reported.
        if (lido < 0 && errno == EINTR) {
            continue;
        }
        if (lido < 0) {
            // The message is built before close so that strerror reports the read's errno, which
            // close could overwrite.
            const std::string erro = erroLeitura(caminho);
            ::close(descritor);
            throw ErroAtualizacao(erro);
        }
        if (lido == 0) {
            break;
        }
        crypto_generichash_update(&estado, bloco.data(), static_cast<unsigned long long>(lido));
    }
    ::close(descritor);
    std::array<std::uint8_t, crypto_generichash_BYTES_MAX> resumo{};
    crypto_generichash_final(&estado, resumo.data(), resumo.size());
    return resumo;
}

std::vector<std::uint8_t> conteudoArquivo(const std::string& caminho) {
    std::ifstream entrada(caminho, std::ios::binary);
    if (!entrada) {
        throw ErroAtualizacao(erroLeitura(caminho));
    }
    std::vector<std::uint8_t> conteudo{std::istreambuf_iterator<char>(entrada), std::istreambuf_iterator<char>()};
    if (entrada.bad()) {
        throw ErroAtualizacao(erroLeitura(caminho));
    }
    return conteudo;
}

} // namespace

std::string textoIdChave(const std::array<std::uint8_t, 8>& id) {
    std::uint64_t numero = 0;
    // Bytes are taken from last to first, so id[0] ends up lowest; an id of {0x2A, 0, 0, 0, 0, 0,
    // 0, 0} gives 42, printed "2A". At most 16 hex digits plus the terminator fit in 17 chars.
    for (std::size_t i = id.size(); i-- > 0;) {
        numero = (numero << 8) | id[i];
    }
    char texto[17];
    std::snprintf(texto, sizeof texto, "%llX", static_cast<unsigned long long>(numero));
    return texto;
}

TChavePublica lerChavePublica(std::string_view texto) {
    iniciarSodium();
    const auto lidas = linhas(texto);
    std::vector<std::uint8_t> bytes;
    // A key file with an untrusted comment has the key on its second line; otherwise the first
    // line is taken as the key.
    if (lidas.size() >= 2 && lidas[0].starts_with(prefixoNaoConfiavel)) {
        bytes = base64(lidas[1], 42);
    } else if (!lidas.empty()) {
        bytes = base64(lidas[0], 42);
    }
    // An empty result, from bad base64 or a wrong length, fails here before any byte is read; only
    // the 'Ed' algorithm is accepted for keys.
    if (bytes.empty() || bytes[0] != 'E' || bytes[1] != 'd') {
        throw ErroAtualizacao("A chave pública instalada não é uma chave de assinatura válida.");
    }
    TChavePublica chave;
    // Id at offset 2 and key at offset 10, following the 2 + 8 + 32 layout.
    std::memcpy(chave.id.data(), bytes.data() + 2, chave.id.size());
    std::memcpy(chave.chave.data(), bytes.data() + 10, chave.chave.size());
    return chave;
}

TChavePublica carregarChavePublica(const std::string& caminho) {
    std::ifstream entrada(caminho, std::ios::binary);
    if (!entrada) {
        throw ErroAtualizacao("A chave pública não foi encontrada: " + caminho);
    }
    // Reads at most tamanhoMaximoTexto bytes and keeps only the gcount actually read; a longer
    // file is cut at that size.
    std::string texto(tamanhoMaximoTexto, '\0');
    entrada.read(texto.data(), static_cast<std::streamsize>(texto.size()));
    texto.resize(static_cast<std::size_t>(entrada.gcount()));
    return lerChavePublica(texto);
}

std::string verificarAssinatura(const std::string& caminhoArquivo, std::string_view assinatura,
                                const TChavePublica& chave) {
    iniciarSodium();
    if (assinatura.size() > tamanhoMaximoTexto) {
        throw malformada();
    }
    const auto lidas = linhas(assinatura);
    // Untrusted comment, signature, trusted comment and global signature, in that order; any lines
    // after the fourth are ignored.
    if (lidas.size() < 4 || !lidas[0].starts_with(prefixoNaoConfiavel) || !lidas[2].starts_with(prefixoConfiavel)) {
        throw malformada();
    }
    // 2 algorithm bytes, 8 bytes of key id and crypto_sign_BYTES (64) of signature, 74 in all.
    const auto assinaturaBytes = base64(lidas[1], 2 + 8 + crypto_sign_BYTES);
    const auto global = base64(lidas[3], crypto_sign_BYTES);
    if (assinaturaBytes.empty() || global.empty()) {
        throw malformada();
    }
    // 'ED' means the file's BLAKE2b-512 digest was signed, 'Ed' the whole file; any other pair is
    // malformed.
    const bool preresumida = assinaturaBytes[0] == 'E' && assinaturaBytes[1] == 'D';
    const bool antiga = assinaturaBytes[0] == 'E' && assinaturaBytes[1] == 'd';
    if (!preresumida && !antiga) {
        throw malformada();
    }
    // Compared before the file is read, so a package signed with another key is reported as
    // outraChave, with both ids in hex, rather than as a signature that does not match.
    if (std::memcmp(assinaturaBytes.data() + 2, chave.id.data(), chave.id.size()) != 0) {
        std::array<std::uint8_t, 8> id{};
        std::memcpy(id.data(), assinaturaBytes.data() + 2, id.size());
        throw ErroAssinatura(TFalhaAssinatura::outraChave, "O pacote foi assinado com outra chave (" +
                                                               textoIdChave(id) + "), não com a chave instalada (" +
                                                               textoIdChave(chave.id) + ").");
    }
    const std::uint8_t* sinal = assinaturaBytes.data() + 10;

    bool confere;
    if (preresumida) {
        const auto resumo = resumoArquivo(caminhoArquivo);
        confere = crypto_sign_verify_detached(sinal, resumo.data(), resumo.size(), chave.chave.data()) == 0;
    } else {
        // The 'Ed' form needs the whole file in memory.
        const auto conteudo = conteudoArquivo(caminhoArquivo);
        confere = crypto_sign_verify_detached(sinal, conteudo.data(), conteudo.size(), chave.chave.data()) == 0;
    }
    if (!confere) {
        throw naoConfere();
    }

    // The global signature covers the signature and the trusted comment together.
    const std::string_view comentario = lidas[2].substr(prefixoConfiavel.size());
    // The 64 signature bytes followed by the trusted comment without its prefix or line ending: a
    // comment "x" gives 65 bytes.
    std::vector<std::uint8_t> coberto(sinal, sinal + crypto_sign_BYTES);
    coberto.insert(coberto.end(), comentario.begin(), comentario.end());
    if (crypto_sign_verify_detached(global.data(), coberto.data(), coberto.size(), chave.chave.data()) != 0) {
        throw naoConfere();
    }
    // Returned only after both signatures have been checked.
    return std::string(comentario);
}

} // namespace aerolavra
