// File names made from the operator's text.

#include <gtest/gtest.h>

#include "platform/nome_arquivo_seguro.h"

namespace aerolavra {
namespace {

// A ".." becomes one underscore, so "a/../b:c" gives a, three underscores, b, an underscore and c.
// Trailing dots and blanks each become one underscore, as in "Lote 7 ". Dots inside a name stay,
// as in "v1.5", and an empty text gives "_".
TEST(NomeArquivoSeguro, separatorsDotDotRefusedAndControlCharactersAndTrailingDotsBecomeUnderscores) {
    const struct {
        const char* texto;
        const char* nome;
    } casos[] = {
        {"Fazenda São José", "Fazenda São José"}, // letters with accents stay
        {"O'Brien & Filhos (2)", "O'Brien & Filhos (2)"},
        {"a/../b:c", "a___b_c"},
        {"..", "_"},
        {"../../etc/passwd", "____etc_passwd"},
        {"x\\y*z?\"<>|", "x_y_z_____"},
        {"linha\r\nnova\tTAB\x7f", "linha__nova_TAB_"},
        {"Produto. .", "Produto___"},
        {"Lote 7 ", "Lote 7_"},
        {"v1.5", "v1.5"},
        {"...", "__"},
        {"", "_"},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(nomeArquivoSeguro(c.texto), c.nome) << c.texto;
    }
}

} // namespace
} // namespace aerolavra
