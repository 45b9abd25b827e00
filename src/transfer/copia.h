#pragma once
// A file copied whole or not at all. The copy is written under a temporary name in the folder
// where it is to stay, flushed to the disk and checked against the source's size before it is
// renamed into place in one step; so a pen-drive pulled out, a full disk or a crash never leaves
// a half file under the name the copy is for. Until it is placed, the temporary is removed when
// the object goes.

#include <functional>
#include <string>

namespace aerolavra {

class TCopiaTemporaria {
public:
    TCopiaTemporaria() = default;
    ~TCopiaTemporaria();
    TCopiaTemporaria(const TCopiaTemporaria&) = delete;
    TCopiaTemporaria& operator=(const TCopiaTemporaria&) = delete;

    // Copies `origem` to a new temporary file in `pasta`. False with erro() on failure, the
    // temporary then already removed. `aCadaBloco` runs now and then during a long copy.
    bool copiar(const std::string& origem, const std::string& pasta, const std::function<void()>& aCadaBloco = {});
    // Renames the copy over `destino` (replacing a file of that name) and flushes the folder.
    bool colocar(const std::string& destino);
    // Drops the copy, placed or not.
    void descartar();

    const std::string& erro() const { return erro_; }

private:
    std::string temporario_;
    std::string colocado_;
    std::string erro_;
};

// The reason of the last failed system call, in the operator's words where there are some.
std::string textoErroSistema(int numero);

} // namespace aerolavra
