#pragma once
// The text of a sentence and its fields, kept in one heap block: a loaded job holds hundreds of
// thousands of fixes, so each field is a pair of positions into the text, not a string of its
// own. The fields follow the sentence rule: the text split at every comma (an empty piece after
// a final comma is not a field), then one more element: when the last field holds a "*", the
// last field becomes the text before it and the new element the trimmed text after it (the
// checksum); otherwise both hold the whole last field.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "util/texto.h"

namespace aerolavra {

class CamposSentenca {
public:
    CamposSentenca(std::string_view sentenca, std::string_view idTrabalho);

    std::string_view sentenca() const;
    std::string_view idTrabalho() const;
    std::size_t quantidade() const { return cabecalho().quantidade; }
    // Empty text beyond the last field.
    std::string_view campo(std::size_t indice) const;
    TVetorString todos() const;

private:
    struct Cabecalho {
        std::uint32_t tamanhoSentenca;
        std::uint32_t tamanhoId;
        std::uint32_t quantidade;
        std::uint32_t larguraLimite; // bytes per stored position: 1 for short texts, else 4
    };

    const Cabecalho& cabecalho() const { return *reinterpret_cast<const Cabecalho*>(bloco_.get()); }
    std::size_t limite(std::size_t k) const;
    const char* texto() const;

    std::unique_ptr<std::byte[]> bloco_;
};

} // namespace aerolavra
