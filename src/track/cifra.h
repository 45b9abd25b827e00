#pragma once
// The scrambling of track-file records. Each character is shifted by an offset that depends on
// its position, and the line ends in "#" and the sum of the plain codes, so that a reader keeps
// only records that come back intact: one changed character or a cut line no longer matches.

#include <cstddef>
#include <string>
#include <string_view>

namespace aerolavra {

// Offset of the character at 1-based position i: (i*i) mod (floor(sqrt(i)) + 10) + 10.
int deslocamentoCifra(std::size_t i);

std::string criptografar(std::string_view plano);
// The plain text of an intact record line; empty text for any other line (a header or phase
// line, a damaged or cut record).
std::string descriptografar(std::string_view linha);

} // namespace aerolavra
