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

// What a clean-up works on: two clients, an area, an aircraft, a pilot, two jobs with three
// phases, and beside their track files (one in capitals, one in a sub-folder) files that are no
// track files. The table objects are opened on them.
class LimpezaTeste : public TransferenciaTeste {
protected:
    void SetUp() override {
        TransferenciaTeste::SetUp();
        executar("INSERT INTO Cliente (IdCliente, Nome) VALUES (1, 'A'), (2, 'B')");
        executar("INSERT INTO Area (IdArea, IdCliente, Descricao) VALUES (1, 1, 'Sede')");
        executar("INSERT INTO Aviao (IdAviao, Aviao, Prefixo) VALUES (1, 'M', 'PP-AER')");
        executar("INSERT INTO Piloto (IdPiloto, Nome, DAC) VALUES (1, 'P', '1')");
        executar("INSERT INTO Trabalho (IdTrabalho, IdArea) VALUES (1, 1), (2, 1)");
        executar("INSERT INTO FaseTrabalho (IdFaseTrabalho, IdTrabalho) VALUES (1, 1), (2, 1), (3, 2)");
        fs::create_directories(trabalhos() / "antigos");
        for (const char* nome :
             {"trabalho1.rtv", "trabalho2.RTV", "antigos/trabalho9.rtv", "ArquivoVoo1.demo", "notas.txt"}) {
            gravarArquivo(trabalhos() / nome, "x");
        }
        dm.abrirTabelas();
    }

    // The rows of FaseTrabalho, Trabalho, Area, Cliente, Aviao, Piloto, Hardware and TipoVasao.
    std::vector<qlonglong> contagens() {
        std::vector<qlonglong> c;
        for (const char* tabela :
             {"FaseTrabalho", "Trabalho", "Area", "Cliente", "Aviao", "Piloto", "Hardware", "TipoVasao"}) {
            c.push_back(contar(tabela));
        }
        return c;
    }
    // What each scope leaves of them.
    static std::vector<qlonglong> restantes(bool limparTudo) {
        return limparTudo ? std::vector<qlonglong>{0, 0, 0, 0, 0, 0, 1, 6}
                          : std::vector<qlonglong>{0, 0, 1, 2, 1, 1, 1, 6};
    }
};

} // namespace aerolavra::teste
