#pragma once
// File names made from the operator's text (a client, an area, a product) must stay inside the
// folder they are written to and be accepted by a FAT pen-drive. Every character such a name
// cannot hold, and every way out of the folder, becomes "_".

#include <string>
#include <string_view>

namespace aerolavra {

// `nome` with path separators, "..", the characters FAT refuses (\ / : * ? " < > |), control
// characters, and dots or blanks at the end each turned into "_"; an empty name is "_". Other
// bytes (accented letters in UTF-8 or Windows-1252) are kept.
std::string nomeArquivoSeguro(std::string_view nome);

} // namespace aerolavra
