#pragma once
// Windows-1252 <-> UTF-8. The core keeps text as Windows-1252 bytes, as the track files and the
// receiver carry it; the user interface and the database speak UTF-8 (QString::fromUtf8).
// The five bytes that Windows-1252 leaves undefined map to the C1 controls of the same value,
// so every byte string survives the round trip unchanged.

#include <string>
#include <string_view>

namespace aerolavra {

std::string cp1252ParaUtf8(std::string_view texto);

// Characters that Windows-1252 cannot hold, and malformed UTF-8, become `substituto`.
std::string utf8ParaCp1252(std::string_view texto, char substituto = '?');

} // namespace aerolavra
