// The data clean-up: both scopes in one transaction, the track files only after it is committed.

#include "transfer/limpeza.h"
#include "transfer/transferencia_teste.h"

namespace aerolavra::teste {
namespace {

using Limpeza = LimpezaTeste;

class LimpezaEscopo : public Limpeza, public ::testing::WithParamInterface<bool> {};

TEST_P(LimpezaEscopo, emptiesItsTablesAndThenDeletesTheTrackFiles) {
    const bool limparTudo = GetParam();
    const TResultadoLimpeza r = limparDados(dm, limparTudo);
    EXPECT_TRUE(r.sucesso()) << r.erro;
    EXPECT_EQ(contagens(), restantes(limparTudo));
    EXPECT_EQ(arquivosEm(trabalhos()), (std::set<std::string>{"ArquivoVoo1.demo", "notas.txt"}));
    EXPECT_EQ(r.arquivosRemovidos.size(), 3u);
    EXPECT_EQ(avisoLimpeza(r, limparTudo), limparTudo ? QStringLiteral("Todos os dados foram removidos")
                                                      : QStringLiteral("Todos os trabalhos foram removidos"));
    // The screens see the emptied tables.
    EXPECT_EQ(dm.tbTrabalho.quantidade(), 0);
    EXPECT_EQ(dm.tbCliente.quantidade(), limparTudo ? 0 : 2);
}

INSTANTIATE_TEST_SUITE_P(Escopos, LimpezaEscopo, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "tudo" : "trabalhos"; });

TEST_F(Limpeza, aFailingStatementLeavesEveryRowAndEveryTrackFile) {
    executar("CREATE TRIGGER guarda BEFORE DELETE ON Aviao BEGIN SELECT RAISE(ABORT, 'aviao em uso'); END");
    const auto antes = contagens();
    const auto arquivos = arquivosEm(trabalhos());
    const TResultadoLimpeza r = limparDados(dm, true);
    EXPECT_FALSE(r.sucesso());
    EXPECT_NE(r.erro.find("Aviao"), std::string::npos) << r.erro;
    EXPECT_NE(r.erro.find("aviao em uso"), std::string::npos) << r.erro;
    EXPECT_EQ(contagens(), antes);
    EXPECT_EQ(arquivosEm(trabalhos()), arquivos);
    EXPECT_TRUE(r.arquivosRemovidos.empty());
    EXPECT_TRUE(avisoLimpeza(r, true).startsWith(QStringLiteral("Não foi possível realizar a limpeza.")));
    EXPECT_EQ(dm.tbTrabalho.quantidade(), 2); // the table objects are open again on every row
}

// The settings screen opens the clean-up with the settings row in an edit of its own, posted only
// when the operator leaves it: neither a clean-up nor a failed one may drop that edit.
TEST_P(LimpezaEscopo, theSettingsRowBeingEditedKeepsItsChanges) {
    executar("CREATE TRIGGER guarda BEFORE DELETE ON FaseTrabalho BEGIN SELECT RAISE(ABORT, 'em uso'); END");
    for (const bool falha : {true, false}) {
        if (!falha) {
            executar("DROP TRIGGER guarda");
        }
        TTabela& hardware = dm.tbHardware;
        hardware.primeiro();
        hardware.editar();
        hardware.definirCampo(QStringLiteral("Grade"), falha ? 150 : 250);
        const TResultadoLimpeza r = limparDados(dm, GetParam());
        EXPECT_EQ(r.sucesso(), !falha) << r.erro;
        ASSERT_EQ(hardware.estado(), TTabela::Estado::edicao);
        hardware.gravar();
        EXPECT_EQ(valor("SELECT Grade FROM Hardware").toInt(), falha ? 150 : 250);
    }
}

} // namespace
} // namespace aerolavra::teste
