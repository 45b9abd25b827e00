/*
 * Converts between Windows-1252 bytes and UTF-8 through one table of 32 code points.
 * cp1252ParaUtf8 maps each byte with pontoDoByte and encodes it with acrescentarUtf8.
 * utf8ParaCp1252 decodes one UTF-8 sequence at a time and asks byteDoPonto for its byte. It writes
 * the substitute for any sequence that has no byte.
 */
#include "util/cp1252.h"

#include <array>
#include <cstdint>

namespace aerolavra {

namespace {

// Unicode code points of the bytes 0x80 to 0x9F; the rest of the code page is Latin-1.
constexpr std::array<char32_t, 32> faixa80 = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char32_t pontoDoByte(unsigned char c) {
    return (c >= 0x80 && c <= 0x9F) ? faixa80[c - 0x80] : c;
}

int byteDoPonto(char32_t ponto) {
    if (ponto < 0x80 || (ponto >= 0xA0 && ponto <= 0xFF)) {
        return static_cast<int>(ponto);
    }
    // A code point in 0x80 to 0x9F, or above 0xFF, has a byte only if the table holds it; the
    // search is linear over the 32 entries.
    for (std::size_t i = 0; i < faixa80.size(); ++i) {
        if (faixa80[i] == ponto) {
            return static_cast<int>(0x80 + i);
        }
    }
    return -1;
}

// No four-byte branch: the points reaching here come from pontoDoByte, and all of them are below
// 0x10000.
void acrescentarUtf8(std::string& saida, char32_t ponto) {
    if (ponto < 0x80) {
        saida.push_back(static_cast<char>(ponto));
    } else if (ponto < 0x800) {
        saida.push_back(static_cast<char>(0xC0 | (ponto >> 6)));
        saida.push_back(static_cast<char>(0x80 | (ponto & 0x3F)));
    } else {
        saida.push_back(static_cast<char>(0xE0 | (ponto >> 12)));
        saida.push_back(static_cast<char>(0x80 | ((ponto >> 6) & 0x3F)));
        saida.push_back(static_cast<char>(0x80 | (ponto & 0x3F)));
    }
}

} // namespace

std::string cp1252ParaUtf8(std::string_view texto) {
    std::string saida;
    saida.reserve(texto.size() + texto.size() / 4);
    for (unsigned char c : texto) {
        acrescentarUtf8(saida, pontoDoByte(c));
    }
    return saida;
}

std::string utf8ParaCp1252(std::string_view texto, char substituto) {
    std::string saida;
    saida.reserve(texto.size());
    std::size_t i = 0;
    while (i < texto.size()) {
        const auto primeiro = static_cast<unsigned char>(texto[i]);
        int continuacoes;
        char32_t ponto;
        if (primeiro < 0x80) {
            continuacoes = 0;
            ponto = primeiro;
        } else if (primeiro >= 0xC2 && primeiro <= 0xDF) {
            continuacoes = 1;
            ponto = primeiro & 0x1F;
        } else if (primeiro >= 0xE0 && primeiro <= 0xEF) {
            continuacoes = 2;
            ponto = primeiro & 0x0F;
        } else if (primeiro >= 0xF0 && primeiro <= 0xF4) {
            continuacoes = 3;
            ponto = primeiro & 0x07;
        } else {
            // A continuation byte, or a lead of 0xC0, 0xC1 or 0xF5 upward, starts no sequence, and
            // each such byte costs one substitute.
            saida.push_back(substituto);
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        for (int k = 0; k < continuacoes; ++k, ++j) {
            if (j >= texto.size() || (static_cast<unsigned char>(texto[j]) & 0xC0) != 0x80) {
                break;
            }
            ponto = (ponto << 6) | (static_cast<unsigned char>(texto[j]) & 0x3F);
        }
        // A sequence cut short stops j at the offending byte, which the next turn reads again: C3
        // followed by A gives the substitute and then A.
        const bool completo = j == i + 1 + static_cast<std::size_t>(continuacoes);
        // Overlong forms and surrogates are malformed too.
        const bool curto = (continuacoes == 2 && ponto < 0x800) || (continuacoes == 3 && ponto < 0x10000) ||
                           (ponto >= 0xD800 && ponto <= 0xDFFF) || ponto > 0x10FFFF;
        // For C3 A9, ponto is 0x03, then (0x03 << 6) | 0x29 = 0xE9, which lies in 0xA0 to 0xFF and
        // is written as the byte 0xE9.
        const int byte = (completo && !curto) ? byteDoPonto(ponto) : -1;
        saida.push_back(byte < 0 ? substituto : static_cast<char>(byte));
        i = j;
    }
    return saida;
}

} // namespace aerolavra
