#pragma once
// Unpacking an upgrade package (a tar, compressed with gzip, xz, bzip2 or zstd) into a new
// version folder. Even a signed package is unpacked as if it were hostile: nothing may land
// outside the folder. An entry with an absolute path or a ".." in it, a symbolic link that
// points outside the folder, a hard link to anything but a file unpacked before it, an entry
// written through a link, an entry given twice, and devices, pipes and sockets are refused.
// Every file and folder is flushed to the disk before the caller renames the folder into place.

#include <cstdint>
#include <functional>
#include <string>

namespace aerolavra {

struct TResumoDesempacotamento {
    std::size_t arquivos = 0;
    std::size_t pastas = 0;
    std::size_t links = 0;
    std::uint64_t bytes = 0;
};

// Creates `destino` (which must not exist) and unpacks the package into it. `aoItem` is called
// with each entry's path once it is written. Throws ErroAtualizacao naming the refused entry or
// the failure; `destino` is then left, partly filled, for the caller to remove.
TResumoDesempacotamento desempacotar(const std::string& pacote, const std::string& destino,
                                     const std::function<void(const std::string&)>& aoItem = {});

// Removes a folder and everything under it without following links. Best effort.
void removerArvore(const std::string& caminho);

} // namespace aerolavra
