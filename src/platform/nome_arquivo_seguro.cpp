#include "platform/nome_arquivo_seguro.h"

namespace aerolavra {

namespace {

bool proibido(unsigned char c) {
    constexpr std::string_view recusados = "\\/:*?\"<>|";
    return c < 0x20 || c == 0x7F || recusados.find(static_cast<char>(c)) != std::string_view::npos;
}

} // namespace

std::string nomeArquivoSeguro(std::string_view texto) {
    std::string nome;
    nome.reserve(texto.size());
    for (std::size_t i = 0; i < texto.size(); ++i) {
        if (texto.compare(i, 2, "..") == 0) {
            nome.push_back('_');
            ++i;
        } else {
            nome.push_back(proibido(static_cast<unsigned char>(texto[i])) ? '_' : texto[i]);
        }
    }
    // FAT drops trailing dots and blanks, and a name of nothing but those would vanish.
    for (auto c = nome.rbegin(); c != nome.rend() && (*c == '.' || *c == ' '); ++c) {
        *c = '_';
    }
    return nome.empty() ? std::string("_") : nome;
}

} // namespace aerolavra
