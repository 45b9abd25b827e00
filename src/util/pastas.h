#pragma once
// Where the program keeps its files: the base folder is $AEROLAVRA_HOME when it is set (tests
// always set it), otherwise the folder of the running executable.

#include <string>

namespace aerolavra {

std::string pastaBase();
// The base folder of an executable when $AEROLAVRA_HOME is not set: its own folder, except for an
// installation kept in versions (<raiz>/versoes/<versão>/bin), whose data live in <raiz>, so that
// an upgrade never leaves the operator's jobs behind in the old version's folder.
std::string pastaBaseDoExecutavel(const std::string& executavel);
// The root of an installation kept in versions holding `executavel`
// (<raiz>/versoes/<versão>/bin/<programa>); empty when it is not installed so.
std::string raizDoExecutavel(const std::string& executavel);

// A stable text naming the recording computer: the machine-id, else the host name.
std::string identificacaoComputador();

// The folder entry of a file just created or renamed must reach the disk too, or a power cut
// can lose the file. Best effort.
void sincronizarPastaDe(const std::string& caminhoArquivo);

// Replaces `destino` by `origem` in one step: the contents of `origem` are flushed to the disk,
// it is renamed over `destino`, and the folder entry is flushed. After a crash at any point the
// destination holds either its old or its new contents, never nothing. False on failure, with
// both files left as they were.
bool substituirArquivo(const std::string& origem, const std::string& destino);

} // namespace aerolavra
