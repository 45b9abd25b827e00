/*
 * Checks the text helpers against fixed cases. These cover substring replacement, decimal marks,
 * filtering sentences to their allowed characters, and folding accented Windows-1252 letters. They
 * also cover splitting and taking fields, spacing letters, binary text, and number conversions
 * that read and write the comma. The random-key tests check size and character kinds over repeated
 * draws, since their output cannot be fixed.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "util/texto.h"

using namespace aerolavra;

namespace {

std::string byte(int codigo) {
    return std::string(1, static_cast<char>(codigo));
}

} // namespace

TEST(Texto, substituirTextoReplacesLeftToRightWithoutOverlaps) {
    struct Caso {
        const char* texto;
        const char* antigo;
        const char* novo;
        const char* esperado;
    };
    // Matches are taken left to right and the scan resumes after each one, so "aaa" with "aa"
    // gives "ba". Inserted text is not searched again, so "abab" grows only once, and an empty
    // pattern leaves the text unchanged.
    const Caso casos[] = {
        {"aaaa", "aa", "b", "bb"}, {"aaa", "aa", "b", "ba"}, {"1.234.5", ".", ",", "1,234,5"},
        {"abc", "x", "y", "abc"},  {"abc", "", "y", "abc"},  {"abab", "ab", "abab", "abababab"},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(substituirTexto(c.texto, c.antigo, c.novo), c.esperado) << c.texto;
    }
}

TEST(Texto, ajustarSeparadorDecimalTurnsPointAndCommaIntoTheProcessMark) {
    EXPECT_EQ(ajustarSeparadorDecimal("054.7"), "054,7");
    // Every point and comma becomes the comma, so "1,5.2" ends with two commas.
    EXPECT_EQ(ajustarSeparadorDecimal("1,5.2"), "1,5,2");
    EXPECT_EQ(ajustarSeparadorDecimal(""), "");
}

TEST(Texto, filtrarSentencaKeepsOnlyWhatASentenceMayHold) {
    const std::string sentenca = "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47";
    EXPECT_EQ(filtrarSentenca(sentenca), sentenca);
    EXPECT_EQ(filtrarSentenca(sentenca + "\r"), sentenca);
    EXPECT_EQ(filtrarSentenca("$GP GGA,1\r\n"), "$GPGGA,1");
    // Lower-case letters, the escape byte, "[" and blanks are dropped. The "0" inside the escape
    // sequence is a digit, though, so it stays and leads the result.
    EXPECT_EQ(filtrarSentenca("lixo\x1b[0m$GPZDA,-1.5*AB"), "0$GPZDA,-1.5*AB");
    std::string todos;
    for (int c = 0; c < 256; ++c) {
        todos += byte(c);
    }
    EXPECT_EQ(filtrarSentenca(todos), "$*,-.0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");
}

TEST(Texto, removerAcentosFoldsEveryAccentedLatinLetter) {
    // Every code of the code page against the folding table; the rest stay as they are.
    const std::string esperado192a255 = "AAAAAA" + byte(198) + "CEEEEIIII" + byte(208) + "NOOOOO" + byte(215) +
                                        byte(216) + "UUUUY" + byte(222) + byte(223) + "aaaaaa" + byte(230) +
                                        "ceeeeiiii" + byte(240) + "nooooo" + byte(247) + byte(248) + "uuuuy" +
                                        byte(254) + "y";
    std::string entrada;
    for (int c = 192; c < 256; ++c) {
        entrada += byte(c);
    }
    EXPECT_EQ(removerAcentos(entrada), esperado192a255);
    for (int c = 0; c < 192; ++c) {
        // Below 192 only code 159 changes, to "Y". From 192 up, codes with no entry in the folding
        // table, such as 198, 215 and 223, pass through as they are.
        const std::string esperado = c == 159 ? "Y" : byte(c);
        EXPECT_EQ(removerAcentos(byte(c)), esperado) << c;
    }
    EXPECT_EQ(removerAcentos("Jo\xE3o Concei\xE7\xE3o"), "Joao Conceicao");
}

TEST(Texto, apenasAlfanumericosFoldsThenKeepsLettersDigitsAndOptionalBlanks) {
    // After folding, the hyphen and the last byte are dropped. The blanks on each side of the
    // hyphen stay when blanks are kept, which gives the two blanks before "2".
    EXPECT_EQ(apenasAlfanumericos("S\xE3o Jos\xE9 - 2\xAA", true), "Sao Jose  2");
    EXPECT_EQ(apenasAlfanumericos("S\xE3o Jos\xE9 - 2\xAA", false), "SaoJose2");
    EXPECT_EQ(apenasAlfanumericos("\x9F\xC6", false), "Y");
}

TEST(Texto, dividirTextoKeepsInnerEmptyItemsButNoEmptyTail) {
    struct Caso {
        const char* texto;
        TVetorString esperado;
    };
    // A trailing separator ends the last item without adding an empty one: "a,,b," gives three
    // items and "," a single empty one. An empty text gives none.
    const Caso casos[] = {
        {"a,,b,", {"a", "", "b"}}, {",a", {"", "a"}}, {"", {}}, {",", {""}}, {"abc", {"abc"}}, {"a,b", {"a", "b"}},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(dividirTexto(c.texto, ','), c.esperado) << c.texto;
    }
}

TEST(Texto, separarCampoTakesTheFieldAndConsumesOnlyWhenSomethingFollows) {
    struct Caso {
        const char* texto;
        bool consumir;
        const char* campo;
        const char* depois;
    };
    // With consumir true but no separator, the text stays whole, so "34" remains "34"; with
    // consumir false it is never changed.
    const Caso casos[] = {
        {"12,34", true, "12", "34"},    {"34", true, "34", "34"}, {"12,34", false, "12", "12,34"},
        {"12, 34 ", true, "12", " 34"}, // blanks after the separator stay
        {"12,", true, "12", ""},        {",34", true, "", "34"},  {"", true, "", ""},
    };
    for (const Caso& c : casos) {
        std::string texto = c.texto;
        EXPECT_EQ(separarCampo(texto, ',', c.consumir), c.campo) << c.texto;
        EXPECT_EQ(texto, c.depois) << c.texto;
    }
    // With a blank as separator the trimming already took it: no character of the rest is lost.
    std::string palavras = "12  34 56";
    EXPECT_EQ(separarCampo(palavras, ' ', true), "12");
    EXPECT_EQ(palavras, "34 56");
}

TEST(Texto, espacarTextoSpreadsLettersAndWords) {
    // The second argument is the blanks between letters of a word, the third the blanks between
    // words. So "AB CD" with 1 and 3 gives A, one blank, B, three blanks, C, one blank, D.
    EXPECT_EQ(espacarTexto("AB CD", 1, 3), "A B   C D");
    EXPECT_EQ(espacarTexto("AB", 2, 5), "A  B");
    EXPECT_EQ(espacarTexto("AB  CD", 0, 1), "AB CD"); // an empty word between two blanks adds no gap
    EXPECT_EQ(espacarTexto("", 1, 3), "");
}

TEST(Texto, inteiroParaBinarioWritesTheMagnitudeWithItsSign) {
    EXPECT_EQ(inteiroParaBinario(5), "101");
    EXPECT_EQ(inteiroParaBinario(-5), "-101");
    EXPECT_EQ(inteiroParaBinario(0), std::string(32, '0'));
    EXPECT_EQ(inteiroParaBinario(120), "1111000");
    // The magnitude of INT32_MIN is 2^31, which no int32 holds, yet the text gives it in full: a
    // one followed by 31 zeros.
    EXPECT_EQ(inteiroParaBinario(INT32_MIN), "-1" + std::string(31, '0'));
}

TEST(Texto, conversionsTakeOnlyTheProcessDecimalMark) {
    EXPECT_EQ(textoParaReal("34,7"), 34.7);
    EXPECT_EQ(textoParaReal(" -0,5 "), -0.5);
    EXPECT_EQ(textoParaReal("+1,5E2"), 150.0);
    EXPECT_EQ(textoParaReal(",5"), 0.5);
    // Refused inputs: a point, a lone sign or mark, several marks, an exponent with no digits, an
    // inner blank, and 1e999, which overflows a double.
    for (const char* ruim : {"34.7", "", ",", "-", "1,2,3", "1E", "abc", "1 2", "1e999"}) {
        EXPECT_FALSE(textoParaReal(ruim).has_value()) << ruim;
    }
    EXPECT_EQ(textoParaInteiro("08"), 8);
    EXPECT_EQ(textoParaInteiro(" -12 "), -12);
    EXPECT_EQ(textoParaInteiro("2147483647"), INT32_MAX);
    EXPECT_EQ(textoParaInteiro("-2147483648"), INT32_MIN);
    // 2147483648 is one past INT32_MAX, so it is refused rather than wrapped; a lone "+" has no
    // digits.
    for (const char* ruim : {"", "x", "2147483648", "1.0", "99999999999999999999", "+"}) {
        EXPECT_FALSE(textoParaInteiro(ruim).has_value()) << ruim;
    }
}

TEST(Texto, numbersAreWrittenWithTheCommaAndNoTrailingZeros) {
    // The second argument caps the decimals, then trailing zeros are dropped. So 350.0 with 3
    // gives "350", and -0.0000001 with 2 rounds to zero without a minus sign.
    EXPECT_EQ(realParaTexto(34.7000000000000028, 1), "34,7");
    EXPECT_EQ(realParaTexto(350.0, 3), "350");
    EXPECT_EQ(realParaTexto(-0.0000001, 2), "0");
    // Without a limit, the shortest text that reads back as the same number: a width of 12.3 m
    // is "12,3" on the labels and in the track file, not the 15 decimals of its binary value.
    EXPECT_EQ(realParaTexto(12.3), "12,3");
    EXPECT_EQ(realParaTexto(18.5), "18,5");
    EXPECT_EQ(realParaTexto(0.35), "0,35");
    EXPECT_EQ(realParaTexto(100000.0), "100000");
    // At shortest, 0.1 + 0.2 is 0.30000000000000004. Rounded to 15 decimals it becomes
    // 0.300000000000000, and dropping the zeros leaves "0,3".
    EXPECT_EQ(realParaTexto(0.1 + 0.2), "0,3"); // more than 15 decimals: rounded to 15
    EXPECT_EQ(realParaTexto(-0.0), "0");
    EXPECT_EQ(realParaTexto(12.3, 0), "12");
    // formatarReal keeps the trailing zero that realParaTexto drops, so 1279732.0 with one decimal
    // is "1279732,0".
    EXPECT_EQ(formatarReal(1279732.0, 1), "1279732,0");
    EXPECT_EQ(formatarReal(-2500428.5, 1), "-2500428,5");
}

TEST(Texto, gerarChaveAleatoriaGivesOnlyTheAllowedKindsOfCharacter) {
    for (int rodada = 0; rodada < 20; ++rodada) {
        const std::string letras = gerarChaveAleatoria(4, true, false);
        ASSERT_EQ(letras.size(), 4u);
        for (char c : letras) {
            EXPECT_TRUE(std::isalpha(static_cast<unsigned char>(c))) << letras;
        }
        const std::string numeros = gerarChaveAleatoria(6, false, true);
        ASSERT_EQ(numeros.size(), 6u);
        for (char c : numeros) {
            EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(c))) << numeros;
        }
    }
}

TEST(Texto, gerarChaveAleatoriaWarnsAndAllowsBothWhenNeitherIsAllowed) {
    std::string aviso;
    const std::string chave = gerarChaveAleatoria(1000, false, false, [&](const std::string& t) { aviso = t; });
    EXPECT_EQ(aviso, "\xC9 necess\xE1rio ter pelo menos um dos parametros:\n\"PodeLetra\", \"PodeNumero\" como True");
    ASSERT_EQ(chave.size(), 1000u);
    // The set records which kinds occurred; a size of 2 means both digits and letters came out.
    std::set<bool> tipos;
    for (char c : chave) {
        ASSERT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << chave;
        tipos.insert(std::isdigit(static_cast<unsigned char>(c)) != 0);
    }
    // About one draw in twelve is a digit: 1000 draws of one kind only would happen once in 1e37.
    EXPECT_EQ(tipos.size(), 2u) << chave;
}
