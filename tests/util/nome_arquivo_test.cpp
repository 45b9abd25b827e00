// File names from the operator's text: nothing leaves the folder, nothing a FAT pen-drive refuses.

#include <gtest/gtest.h>

#include "util/nome_arquivo.h"

namespace aerolavra {
namespace {

TEST(NomeArquivoSeguro, turnsEveryUnsafeCharacterIntoAnUnderscore) {
    const std::pair<std::string, std::string> casos[] = {
        {"20250314_Fazenda São José_Talhão 7_Fungicida_12", "20250314_Fazenda São José_Talhão 7_Fungicida_12"},
        {"Fazenda São José", "Fazenda São José"}, // letters with accents stay
        {"O'Brien & Filhos (2)", "O'Brien & Filhos (2)"},
        {"a/b\\c", "a_b_c"},
        {"a/../b:c", "a___b_c"},
        {"../../etc/passwd", "____etc_passwd"},
        {"..", "_"},
        {"...", "__"},
        {"v1.2..3", "v1.2_3"},
        {"v1.5", "v1.5"},
        {"C:x*y?z\"<>|", "C_x_y_z____"},
        {"x\\y*z?\"<>|", "x_y_z_____"},
        {std::string("a\tb\nc\rd\x7f") + '\0' + "e", "a_b_c_d__e"},
        {"linha\r\nnova\tTAB\x7f", "linha__nova_TAB_"},
        {"Produto. ", "Produto__"},
        {"Produto. .", "Produto___"},
        {"Lote 7 ", "Lote 7_"},
        {"fim...", "fim__"},
        {" ", "_"},
        {"", "_"},
        {"Avi\xE3o", "Avi\xE3o"}, // Windows-1252 bytes stay
    };
    for (const auto& [nome, esperado] : casos) {
        EXPECT_EQ(nomeArquivoSeguro(nome), esperado) << nome;
    }
}

} // namespace
} // namespace aerolavra
