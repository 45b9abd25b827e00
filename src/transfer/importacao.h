#pragma once
// Import of track files brought on a pen-drive: each file becomes a new job of this panel with
// one phase, its client, area, pilot and aircraft found by their texts or created, and its track
// file copied into the jobs folder under the new job's number. A file is imported whole or not at
// all: the copy waits under a temporary name, the job and its phase are written in one
// transaction, the copy is renamed into place before the commit, and any failure rolls the
// transaction back and removes the copy. The other files go on.

#include <QString>

#include <cstdint>
#include <string>
#include <vector>

#include "records/dm_tabelas.h"
#include "transfer/progresso.h"
#include "util/sistema.h"

namespace aerolavra {

// Every track file ("*.rtv" in any case) under `pasta` and its sub-folders, a folder's own files
// before those of its sub-folders.
std::vector<std::string> listarArquivosImportacao(const std::string& pasta,
                                                  const ProcessarMensagens& processarMensagens = {});

struct TResultadoImportacao {
    std::string arquivo;
    std::int64_t idTrabalho = 0; // the new job; 0 when the file was not imported
    std::string erro;            // why not; empty when it was
    bool importado() const { return erro.empty(); }
};

struct TRelatorioImportacao {
    std::vector<TResultadoImportacao> arquivos;
    bool sucesso() const;
};

// Imports the files in order. The phase's date is that of the first valid date record of the
// file, or now when there is none. The job table objects are read afresh first; each job imported
// leaves them standing on it, and a file that fails leaves them read again from the database.
TRelatorioImportacao importarArquivos(TdmTabelas& dm, const std::vector<std::string>& arquivos,
                                      const TProgresso& progresso = {});

// What the import screen says for each file that failed: "Falha na comunicação com o pen-drive"
// and, on a second line, the file's name. When every file was imported it says
// "Importação concluída" (avisoImportacaoConcluida).
QString avisoFalhaImportacao(const TResultadoImportacao& resultado);

} // namespace aerolavra
