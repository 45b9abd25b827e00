/*
 * Scrambles and unscrambles track-file records with an offset added per position and a trailing
 * checksum. criptografar adds deslocamentoCifra(i+1) to each byte modulo 256 and appends "#" and
 * the decimal sum of the plain bytes. descriptografar subtracts the same offsets and returns the
 * text only when that sum matches. Offsets for positions below 1024 come from a table built once,
 * on first use.
 */
#include "track/cifra.h"

#include <array>
#include <cmath>
#include <cstdint>

#include "util/texto.h"

namespace aerolavra {

namespace {

// Floor of the square root. The double estimate is corrected down and then up, so rounding on
// large values cannot leave it one off.
std::uint64_t raizInteira(std::uint64_t n) {
    auto r = static_cast<std::uint64_t>(std::sqrt(static_cast<double>(n)));
    while (r * r > n) {
        --r;
    }
    while ((r + 1) * (r + 1) <= n) {
        ++r;
    }
    return r;
}

int calcularDeslocamento(std::size_t i) {
    const std::uint64_t posicao = i;
    // Example: i = 10 gives floor(sqrt 10) = 3 and 100 mod 13 = 9, so the offset is 19. i = 1
    // gives 1 mod 11 + 10 = 11.
    return static_cast<int>((posicao * posicao) % (raizInteira(posicao) + 10) + 10);
}

// Records are a few dozen characters long; their offsets come from a table.
constexpr std::size_t tamanhoTabela = 1024;

const std::array<std::uint8_t, tamanhoTabela>& tabelaDeslocamentos() {
    // Entry 0 stays 0 because positions start at 1. Below 1024 the root is at most 31, so every
    // offset lies between 10 and 50 and fits a byte.
    static const auto tabela = [] {
        std::array<std::uint8_t, tamanhoTabela> t{};
        for (std::size_t i = 1; i < tamanhoTabela; ++i) {
            t[i] = static_cast<std::uint8_t>(calcularDeslocamento(i));
        }
        return t;
    }();
    return tabela;
}

} // namespace

int deslocamentoCifra(std::size_t i) {
    return i < tamanhoTabela ? tabelaDeslocamentos()[i] : calcularDeslocamento(i);
}

std::string criptografar(std::string_view plano) {
    std::string linha;
    linha.reserve(plano.size() + 8);
    std::uint64_t soma = 0;
    for (std::size_t i = 0; i < plano.size(); ++i) {
        const auto codigo = static_cast<unsigned char>(plano[i]);
        // Example: "AB" becomes codes 76 and 80 (offsets 11 and 14), and the line ends in "#131",
        // the sum of 65 and 66.
        linha.push_back(static_cast<char>((codigo + deslocamentoCifra(i + 1)) & 0xFF));
        soma += codigo;
    }
    linha.push_back('#');
    linha += std::to_string(soma);
    return linha;
}

std::string descriptografar(std::string_view linha) {
    // The first "#" ends the scrambled part. What follows must parse as an integer, or the line is
    // rejected as empty text.
    const std::size_t cerquilha = linha.find('#');
    if (cerquilha == std::string_view::npos) {
        return {};
    }
    const auto esperada = textoParaInteiro(linha.substr(cerquilha + 1));
    if (!esperada) {
        return {};
    }
    std::string plano(cerquilha, '\0');
    std::int64_t soma = 0;
    for (std::size_t i = 0; i < cerquilha; ++i) {
        // On 16 bits without sign: a code below its offset wraps to a large value, which can
        // never add up to the sum of a genuine record.
        const auto valor = static_cast<std::uint16_t>(static_cast<unsigned char>(linha[i]) - deslocamentoCifra(i + 1));
        plano[i] = static_cast<char>(valor & 0xFF);
        soma += valor;
    }
    return soma == *esperada ? plano : std::string();
}

} // namespace aerolavra
