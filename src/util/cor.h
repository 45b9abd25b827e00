#pragma once
// Colours travel packed in one 32-bit number with red in the lowest byte (0x00BBGGRR), as the
// settings, the sentence qualities and the map's swaths give them; this is the one way back to
// their three components.

#include <cstdint>

namespace aerolavra {

struct TCorRGB {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
};

constexpr TCorRGB desempacotarCor(std::uint32_t cor) {
    return {static_cast<std::uint8_t>(cor & 0xFF), static_cast<std::uint8_t>((cor >> 8) & 0xFF),
            static_cast<std::uint8_t>((cor >> 16) & 0xFF)};
}

} // namespace aerolavra
