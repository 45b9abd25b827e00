/*
 * Checks conversion between Windows-1252 and UTF-8. All 256 bytes must come back unchanged, and
 * sample texts must convert the same way in both directions. UTF-8 that is cut, overlong, a
 * surrogate or outside the code page turns into substitutes: '?' by default, or the character
 * given as a second argument.
 */
#include <gtest/gtest.h>

#include <string>

#include "util/cp1252.h"

using namespace aerolavra;

TEST(Cp1252, everyByteSurvivesTheRoundTrip) {
    std::string todos;
    for (int c = 0; c < 256; ++c) {
        todos += static_cast<char>(c);
    }
    // The text holds byte zero and the codes the code page leaves unassigned, so those too need a
    // mapping that maps back to the same byte.
    EXPECT_EQ(utf8ParaCp1252(cp1252ParaUtf8(todos)), todos);
}

TEST(Cp1252, portugueseAndTheWindowsPunctuationMapBothWays) {
    struct Caso {
        const char* cp1252;
        const char* utf8;
    };
    const Caso casos[] = {
        {"S\xE3o Jo\xE3o", "São João"},
        {"A\xE7\xFA\x63\x61r", "Açúcar"},
        {"\x80 10", "€ 10"},
        {"\x93\x61\x94 \x96 \x85", "“a” – …"},
        {"\x9F", "Ÿ"},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(cp1252ParaUtf8(c.cp1252), c.utf8);
        EXPECT_EQ(utf8ParaCp1252(c.utf8), c.cp1252);
    }
}

TEST(Cp1252, unmappableAndMalformedUtf8BecomeTheSubstitute) {
    EXPECT_EQ(utf8ParaCp1252("日本"), "??");
    EXPECT_EQ(utf8ParaCp1252("a\xC3"), "a?");         // cut sequence
    EXPECT_EQ(utf8ParaCp1252("\xC0\xAF"), "??");      // overlong "/"
    EXPECT_EQ(utf8ParaCp1252("\xED\xA0\x80x"), "?x"); // surrogate
    EXPECT_EQ(utf8ParaCp1252("\xF0\x9F\x98\x80!"), "?!");
    EXPECT_EQ(utf8ParaCp1252("\xFFok", '_'), "_ok");
}
