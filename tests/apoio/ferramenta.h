#pragma once
// Test support: runs the track tool as the operator would, with a given standard input, and
// keeps its exit status and both outputs.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/wait.h>

#include "apoio/arquivos.h"

namespace aerolavra::teste {

struct Resultado {
    int status = -1;
    std::string saida;
    std::string erro;
};

class FerramentaRtv : public ::testing::Test {
protected:
    // Runs the tool with `argumentos` (already quoted for the shell) and `entrada` on stdin.
    Resultado executar(const std::string& argumentos, const std::string& entrada = "") const {
        gravarArquivo(pasta_ / "entrada", entrada);
        const std::string comando = std::string("'") + AEROLAVRA_RTV + "' " + argumentos + " < '" +
                                    (pasta_ / "entrada").string() + "' > '" + (pasta_ / "saida").string() + "' 2> '" +
                                    (pasta_ / "erro").string() + "'";
        const int estado = std::system(comando.c_str());
        return {WIFEXITED(estado) ? WEXITSTATUS(estado) : -1, lerArquivo(pasta_ / "saida"),
                lerArquivo(pasta_ / "erro")};
    }

    PastaTemporaria pasta_;
};

} // namespace aerolavra::teste
