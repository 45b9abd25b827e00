#pragma once
// Where the program keeps its files: the base folder is $AEROLAVRA_HOME when it is set (tests
// always set it), otherwise the folder of the running executable.

#include <string>

namespace aerolavra {

std::string pastaBase();

// A stable text naming the recording computer: the machine-id, else the host name.
std::string identificacaoComputador();

} // namespace aerolavra
