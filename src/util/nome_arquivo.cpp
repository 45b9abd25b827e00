#include "util/nome_arquivo.h"

namespace aerolavra {

namespace {

bool recusado(unsigned char c) {
    constexpr std::string_view proibidos = "\\/:*?\"<>|";
    return c < 32 || c == 127 || proibidos.find(static_cast<char>(c)) != std::string_view::npos;
}

} // namespace

std::string nomeArquivoSeguro(std::string_view nome) {
    std::string seguro;
    seguro.reserve(nome.size() + 1);
    for (std::size_t i = 0; i < nome.size(); ++i) {
        if (nome[i] == '.' && i + 1 < nome.size() && nome[i + 1] == '.') {
            seguro.push_back('_'); // a way to the folder above
            ++i;
        } else {
            seguro.push_back(recusado(static_cast<unsigned char>(nome[i])) ? '_' : nome[i]);
        }
    }
    // FAT drops dots and blanks at the end, so two names could become one.
    for (auto c = seguro.rbegin(); c != seguro.rend() && (*c == '.' || *c == ' '); ++c) {
        *c = '_';
    }
    return seguro.empty() ? "_" : seguro;
}

} // namespace aerolavra
