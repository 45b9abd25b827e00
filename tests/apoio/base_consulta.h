#pragma once
// A base folder for the tests of existing jobs: a fresh database, the track folder, the
// pen-drive's stand-in (absent until a test makes it), scripted dialogs, and jobs with their
// track files as a test asks.

#include <cstdlib>
#include <filesystem>
#include <ostream>

#include "apoio/dialogos_roteiro.h"
#include "apoio/trabalhos.h"
#include "records/banco_teste.h"
#include "track/arquivo_trabalho.h"

// Texts in the failure messages as texts.
inline void PrintTo(const QString& texto, std::ostream* saida) {
    *saida << '"' << texto.toStdString() << '"';
}

namespace aerolavra::teste {

class BaseConsulta : public BancoTeste {
protected:
    void SetUp() override {
        ::setenv("AEROLAVRA_HOME", pasta.caminho().c_str(), 1);
        ::setenv("AEROLAVRA_PENDRIVE", penDrive().c_str(), 1);
        BancoTeste::SetUp();
        std::filesystem::create_directories(pastaTrabalhos());
    }

    void TearDown() override {
        ::unsetenv("AEROLAVRA_PENDRIVE");
        ::unsetenv("AEROLAVRA_HOME");
    }

    // Jobs inserted behind the data module's back: its tables are read again.
    void trabalhos(std::initializer_list<TrabalhoExemplo> lista) {
        for (const TrabalhoExemplo& t : lista) {
            inserirTrabalho(dm, t);
        }
        dm.abrirTabelas();
    }

    static TrabalhoExemplo trabalho(int id, const char* cliente, const char* area, const char* produto,
                                    QStringList fases, const char* piloto = "Carlos Andrade") {
        return trabalhoExemplo(id, cliente, area, produto, std::move(fases), piloto);
    }

    void trilha(int id, const std::vector<std::string>& registros) {
        gravarTrilha(caminhoArquivoTrabalho(id), registros);
    }

    std::filesystem::path penDrive() const { return pasta / "pendrive"; }

    TDialogosRoteiro dialogos;
};

} // namespace aerolavra::teste
