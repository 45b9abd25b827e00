// The data clean-up: both scopes in one transaction, the track files only after it is committed.

#include "transfer/limpeza.h"
#include "transfer/transferencia_teste.h"

namespace aerolavra::teste {
namespace {

// Seeds two clients, one area, one aircraft, one pilot, two jobs and three phases. It also writes
// three track files, one with an upper-case extension and one in a subfolder, next to two files
// that are not tracks.
class Limpeza : public TransferenciaTeste {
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
        // The tables are opened after seeding, so the later checks on dm.tb* show what the
        // clean-up reloads.
        dm.abrirTabelas();
    }

    // The order matches the expected vectors. Hardware and TipoVasao are counted to show that
    // neither scope changes them.
    std::vector<qlonglong> contagens() {
        std::vector<qlonglong> c;
        for (const char* tabela :
             {"FaseTrabalho", "Trabalho", "Area", "Cliente", "Aviao", "Piloto", "Hardware", "TipoVasao"}) {
            c.push_back(contar(tabela));
        }
        return c;
    }
};

// The parameter is limparTudo: true clears all the data, false clears only the jobs.
class LimpezaEscopo : public Limpeza, public ::testing::WithParamInterface<bool> {};

TEST_P(LimpezaEscopo, emptiesItsTablesAndThenDeletesTheTrackFiles) {
    const bool limparTudo = GetParam();
    const TResultadoLimpeza r = limparDados(dm, limparTudo);
    EXPECT_TRUE(r.sucesso()) << r.erro;
    // The jobs scope empties phases and jobs but keeps the area, both clients, the aircraft and
    // the pilot. The full scope empties all six tables. Both leave Hardware at 1 row and TipoVasao
    // at 6.
    const std::vector<qlonglong> restantes =
        limparTudo ? std::vector<qlonglong>{0, 0, 0, 0, 0, 0, 1, 6} : std::vector<qlonglong>{0, 0, 1, 2, 1, 1, 1, 6};
    EXPECT_EQ(contagens(), restantes);
    // All three track files go, whatever the case of the extension and in the subfolder too. The
    // other files stay.
    EXPECT_EQ(arquivosEm(trabalhos()), (std::set<std::string>{"ArquivoVoo1.demo", "notas.txt"}));
    EXPECT_EQ(r.arquivosRemovidos.size(), 3u);
    EXPECT_EQ(avisoLimpeza(r, limparTudo), limparTudo ? QStringLiteral("Todos os dados foram removidos")
                                                      : QStringLiteral("Todos os trabalhos foram removidos"));
    // The screens see the emptied tables.
    EXPECT_EQ(dm.tbTrabalho.quantidade(), 0);
    EXPECT_EQ(dm.tbCliente.quantidade(), limparTudo ? 0 : 2);
}

// Names each instance "tudo" or "trabalhos" instead of a bare number.
INSTANTIATE_TEST_SUITE_P(Escopos, LimpezaEscopo, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "tudo" : "trabalhos"; });

// The trigger stops the delete on Aviao, a table that is emptied only by the full scope. Unchanged
// counts and files show the whole transaction rolled back and no track file removed before a
// commit.
TEST_F(Limpeza, aFailingStatementLeavesEveryRowAndEveryTrackFile) {
    executar("CREATE TRIGGER guarda BEFORE DELETE ON Aviao BEGIN SELECT RAISE(ABORT, 'aviao em uso'); END");
    const auto antes = contagens();
    const auto arquivos = arquivosEm(trabalhos());
    const TResultadoLimpeza r = limparDados(dm, true);
    EXPECT_FALSE(r.sucesso());
    // The error names both the table being cleared and the database's own message.
    EXPECT_NE(r.erro.find("Aviao"), std::string::npos) << r.erro;
    EXPECT_NE(r.erro.find("aviao em uso"), std::string::npos) << r.erro;
    EXPECT_EQ(contagens(), antes);
    EXPECT_EQ(arquivosEm(trabalhos()), arquivos);
    EXPECT_TRUE(r.arquivosRemovidos.empty());
    EXPECT_TRUE(avisoLimpeza(r, true).startsWith(QStringLiteral("Não foi possível realizar a limpeza.")));
    EXPECT_EQ(dm.tbTrabalho.quantidade(), 2); // the table objects are open again on every row
}

} // namespace
} // namespace aerolavra::teste
