#pragma once
// A file name made from the operator's text (a client, an area, a product). Such text may hold a
// path separator, "..", a character that a FAT pen-drive refuses or a control character, and may
// end in dots or blanks that FAT drops: each of these becomes "_", so the file always lands in the
// folder it was meant for, under a name the pen-drive takes. Letters with accents stay as they
// are. The text is UTF-8, as the database gives it.

#include <string>
#include <string_view>

namespace aerolavra {

std::string nomeArquivoSeguro(std::string_view texto);

} // namespace aerolavra
