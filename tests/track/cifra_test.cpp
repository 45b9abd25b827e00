#include <gtest/gtest.h>

#include <string>

#include "gps/sentencas.h"
#include "track/cifra.h"

using namespace aerolavra;

TEST(Cifra, offsetsOfTheFirstPositions) {
    const int esperados[] = {11, 14, 19, 14, 11, 10, 11, 14, 13, 19, 14, 11};
    for (std::size_t i = 1; i <= 12; ++i) {
        EXPECT_EQ(deslocamentoCifra(i), esperados[i - 1]) << i;
    }
    // Offsets stay between 10 and floor(sqrt(i)) + 19, also past the table of short lines.
    for (std::size_t i : {200u, 1023u, 1024u, 1025u, 5000u, 1000000u}) {
        std::size_t r = 0;
        while ((r + 1) * (r + 1) <= i) {
            ++r;
        }
        EXPECT_EQ(deslocamentoCifra(i), static_cast<int>((i * i) % (r + 10) + 10)) << i;
    }
}

TEST(Cifra, knownVectors) {
    struct Caso {
        const char* plano;
        const char* linha;
    };
    const Caso casos[] = {{"abc", "lpv#294"}, {"", "#0"}};
    for (const Caso& c : casos) {
        EXPECT_EQ(criptografar(c.plano), c.linha);
    }
    EXPECT_EQ(descriptografar("lpv#294"), "abc");
}

TEST(Cifra, linesThatAreNotIntactRecordsReadAsEmpty) {
    const char* linhas[] = {
        "lpv#295", // wrong sum
        "lpv",     // no checksum
        "lpv#x",   // checksum not a number
        "lpv#",    // empty checksum
        // The first "#" marks the checksum, so "294#442" is no number; taken from the last "#",
        // "lpv#294" would unscramble to a text whose sum is 442.
        "lpv#294#442",
        "#0",         // nothing before the checksum
        "Fazenda #2", // a header line holding "#"
        "$GDGPS,12/12/2026,0,abc,2026.12.12,2026.12.12,3,18",
        "",
    };
    for (const char* linha : linhas) {
        EXPECT_EQ(descriptografar(linha), "") << linha;
    }
}

TEST(Cifra, anyChangedCharacterOrCutLineIsDropped) {
    const std::string plano = "$GPGGA,,2230.1234,S,04715.5678,W,1,,,,,,,,,,,,,1";
    const std::string linha = criptografar(plano);
    ASSERT_EQ(descriptografar(linha), plano);
    for (std::size_t i = 0; i < linha.size(); ++i) {
        for (int delta : {1, -1, 7}) {
            std::string alterada = linha;
            alterada[i] = static_cast<char>(alterada[i] + delta);
            EXPECT_NE(descriptografar(alterada), plano) << "position " << i << " delta " << delta;
        }
    }
    for (std::size_t tamanho = 0; tamanho < linha.size(); ++tamanho) {
        EXPECT_EQ(descriptografar(linha.substr(0, tamanho)), "") << tamanho;
    }
}

TEST(Cifra, textBelowTheWrapComesBackAndWrappedCodesDoNot) {
    // A code plus its offset above 255 wraps, and its unscrambled value no longer adds up: the
    // format carries codes 26 to 225 (records are plain ASCII), and nothing it cannot carry
    // ever reads back as something else.
    std::string plano;
    for (int c = 26; c <= 225; ++c) {
        plano += static_cast<char>(c);
    }
    EXPECT_EQ(descriptografar(criptografar(plano)), plano);
    const std::string longa(3000, 'Z');
    EXPECT_EQ(descriptografar(criptografar(longa)), longa);
    EXPECT_EQ(descriptografar(criptografar("a\xF0\xFF")), "");
}

TEST(Cifra, storedRecordPassesTheStoredLineTests) {
    const std::string plano = descriptografar(criptografar("$GPGGA,,2230.1234,S,04715.5678,W,1,,,,,,,,,,,,,1"));
    EXPECT_TRUE(isApenasUmDollar(plano));
    EXPECT_TRUE(isQuantidadeVirgulaOk(plano, true));
    EXPECT_EQ(plano.back(), '1');
    const TGGA fixo(plano, plano.back() != '1', "5");
    EXPECT_TRUE(fixo.isValidaSimples());
    EXPECT_FALSE(fixo.isValida()); // stored records carry no satellite count
    EXPECT_EQ(fixo.y(), -2500428.5f);
    EXPECT_EQ(fixo.x(), -5251471.5f);
}
