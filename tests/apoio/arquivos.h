#pragma once
// Test support: a temporary folder removed at the end of the test, and whole-file reads and
// writes in binary, so line endings and Windows-1252 bytes are seen exactly as stored.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace aerolavra::teste {

inline std::string lerArquivo(const std::filesystem::path& caminho) {
    std::ifstream entrada(caminho, std::ios::binary);
    EXPECT_TRUE(entrada.is_open()) << caminho;
    return {std::istreambuf_iterator<char>(entrada), std::istreambuf_iterator<char>()};
}

inline void gravarArquivo(const std::filesystem::path& caminho, const std::string& conteudo) {
    std::ofstream(caminho, std::ios::binary | std::ios::trunc) << conteudo;
}

class PastaTemporaria {
public:
    PastaTemporaria() {
        std::string modelo = (std::filesystem::temp_directory_path() / "aerolavra-XXXXXX").string();
        if (::mkdtemp(modelo.data()) == nullptr) {
            ADD_FAILURE() << "mkdtemp " << modelo;
        }
        caminho_ = modelo;
    }
    ~PastaTemporaria() {
        std::error_code erro;
        std::filesystem::remove_all(caminho_, erro);
    }
    PastaTemporaria(const PastaTemporaria&) = delete;
    PastaTemporaria& operator=(const PastaTemporaria&) = delete;

    const std::filesystem::path& caminho() const { return caminho_; }
    std::filesystem::path operator/(const std::string& nome) const { return caminho_ / nome; }

private:
    std::filesystem::path caminho_;
};

} // namespace aerolavra::teste
