#pragma once
// Emptying the panel's data on request: the jobs and their phases, or with them every client,
// area, aircraft and pilot (the settings row and the flow-rate types stay). All the rows go in one
// transaction, and only after it is committed are the track files deleted: a failing statement
// leaves every row and every file as it was.

#include <QString>

#include <string>
#include <utility>
#include <vector>

#include "records/dm_tabelas.h"
#include "transfer/progresso.h"

namespace aerolavra {

struct TResultadoLimpeza {
    std::string erro; // the statement that failed and why: nothing was removed
    std::vector<std::string> arquivosRemovidos;
    std::vector<std::pair<std::string, std::string>> arquivosNaoRemovidos; // file, reason
    bool sucesso() const { return erro.empty() && arquivosNaoRemovidos.empty(); }
};

// The tables emptied, in order.
std::vector<QString> tabelasLimpeza(bool limparTudo);

// Empties the tables and then deletes every track file ("*.rtv" in any case) of the jobs folder
// and its sub-folders. The table objects are read again afterwards.
TResultadoLimpeza limparDados(TdmTabelas& dm, bool limparTudo, const TProgresso& progresso = {});

// What the clean-up screen says at the end: "Todos os dados foram removidos" or "Todos os
// trabalhos foram removidos"; when it failed, that nothing was removed and the engine's reason;
// when some files could not be deleted, that too.
QString avisoLimpeza(const TResultadoLimpeza& resultado, bool limparTudo);

} // namespace aerolavra
