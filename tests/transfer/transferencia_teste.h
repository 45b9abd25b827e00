#pragma once
// A fresh database in a temporary base folder, the base folder the program's own (its jobs
// folder is where the operations look for track files), and small track files to move about.

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "records/banco_teste.h"
#include "track/arquivo_trabalho.h"

namespace aerolavra::teste {

namespace fs = std::filesystem;

class TransferenciaTeste : public BancoTeste {
protected:
    void SetUp() override {
        ::setenv("AEROLAVRA_HOME", pasta.caminho().c_str(), 1);
        BancoTeste::SetUp();
        fs::create_directories(trabalhos());
    }
    void TearDown() override { ::unsetenv("AEROLAVRA_HOME"); }

    fs::path trabalhos() const { return pasta / "trabalhos"; }

    // A track file with a header and `registros` fixes, each record `i` its own place.
    static void gravarTrilha(const fs::path& caminho, const CabecalhoTrabalho& cabecalho, int registros,
                             const std::vector<std::string>& extras = {}) {
        TArquivoTrabalho arquivo;
        ASSERT_TRUE(
            arquivo.criar(caminho.string(), cabecalho, DadosFase{"05/03/2012 10:00:00", 0, "pc", "v", 1, "18"}));
        for (const std::string& extra : extras) {
            ASSERT_TRUE(arquivo.gravarRegistro(extra));
        }
        for (int i = 0; i < registros; ++i) {
            char texto[96];
            std::snprintf(texto, sizeof texto, "$GPGGA,,2150.%04d,S,04730.0000,W,1,,,,,,,,,,,,,%d", i % 10000, i % 2);
            ASSERT_TRUE(arquivo.gravarRegistro(texto, true));
        }
        ASSERT_TRUE(arquivo.sincronizar());
    }

    // Windows-1252 texts, and a width written with the comma as the panel shows it.
    static CabecalhoTrabalho cabecalho() {
        CabecalhoTrabalho c;
        c.cliente = "Fazenda S\xE3o Jos\xE9";
        c.area = "Sede Norte";
        c.piloto = "Maria L\xFA"
                   "cia";
        c.dac = "88120";
        c.aviao = "Monomotor";
        c.prefixo = "PR-TST";
        c.produto = "Herbicida";
        c.vasao = "30";
        c.tipoVasao = "2";
        c.larguraFaixa = "18,5";
        return c;
    }

    // Every file under a folder, by its path relative to it.
    static std::set<std::string> arquivosEm(const fs::path& pasta) {
        std::set<std::string> arquivos;
        std::error_code erro;
        for (const auto& entrada : fs::recursive_directory_iterator(pasta, erro)) {
            if (!entrada.is_directory()) {
                arquivos.insert(fs::relative(entrada.path(), pasta).string());
            }
        }
        return arquivos;
    }
};

} // namespace aerolavra::teste
