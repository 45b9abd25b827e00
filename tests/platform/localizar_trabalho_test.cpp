// The job locator: the shared job list, deleting a job, and loading its track for the viewer.

#include <gtest/gtest.h>

#include "apoio/base_consulta.h"
#include "platform/localizar_trabalho.h"

namespace aerolavra::teste {
namespace {

// The three jobs come from the base fixture. The hook given to definirProcessarEventos counts its
// calls, which lets a test see that a long load kept the wait screen updating.
class LocalizarTrabalho : public BaseConsulta {
protected:
    void SetUp() override {
        BaseConsulta::SetUp();
        trabalhos(
            {trabalho(1, "Fazenda São José", "Talhão 3", "Fungicida", {"2026-03-05 07:12:00", "2026-03-06 06:40:00"}),
             trabalho(2, "Sítio O'Brien", "Lote 7", "Herbicida", {"2026-01-15 07:00:00"}),
             trabalho(3, "Agropecuária Boa Vista", "Pivô 2", "Inseticida", {"2026-02-01 09:00:00"})});
        localizar.definirProcessarEventos([this] { ++eventos; });
    }

    TLocalizarTrabalho localizar{dm, dialogos};
    int eventos = 0;
};

// Records lie on a grid of 100 columns 8 apart and 30 rows 20 apart, with spray on in the first 90
// columns. The sprayed extent therefore spans 89 × 8 = 712 by 29 × 20 = 580.
TEST_F(LocalizarTrabalho, loadsEveryValidFixWithItsSprayStateAndTheSprayedExtent) {
    std::vector<std::string> registros;
    for (int i = 0; i < 3000; ++i) {
        registros.push_back(registroEm(i % 100 * 8.0, i / 100 * 20.0, i % 100 < 90));
    }
    registros.insert(registros.begin() + 10, registroEm(50, 50, true, '0')); // no fix: left out
    registros.push_back(registroEm(5000, 5000, true));                       // a jump: loaded, no extent
    trilha(1, registros);

    ASSERT_TRUE(localizar.lerArquivo("1"));
    EXPECT_TRUE(dialogos.avisos.empty());
    // 3000 grid records plus the jump make 3001; the record with no fix is not counted. Because it
    // was inserted after index 9, loaded index 95 is still grid record 95, in column 95, where
    // spray is off.
    ASSERT_EQ(localizar.leiturasVisualizacao.size(), 3001u);
    EXPECT_FALSE(localizar.leiturasVisualizacao.front()->sprayFechado());
    EXPECT_TRUE(localizar.leiturasVisualizacao[95]->sprayFechado());
    EXPECT_EQ(localizar.leiturasVisualizacao[0]->idTrabalho(), "1");
    const TExtensao& e = localizar.extensaoCarregada;
    EXPECT_NEAR(e.xMax - e.xMin, 89 * 8.0, 0.5);
    EXPECT_NEAR(e.yMax - e.yMin, 29 * 20.0, 0.5);
    EXPECT_GT(eventos, 0); // the wait screen kept moving
}

// A failed load empties what the earlier load of job 1 left and resets the extent to its
// first-reading state.
TEST_F(LocalizarTrabalho, aMissingFileIsToldAndLeavesNothingLoaded) {
    trilha(1, {registroEm(0, 0, true), registroEm(10, 0, true)});
    ASSERT_TRUE(localizar.lerArquivo("1"));
    EXPECT_FALSE(localizar.lerArquivo("2"));
    EXPECT_EQ(dialogos.avisos, std::vector<QString>{QString::fromUtf8("Arquivo não encontrado")});
    EXPECT_TRUE(localizar.leiturasVisualizacao.empty());
    EXPECT_TRUE(localizar.extensaoCarregada.primeiraLeitura);
    EXPECT_EQ(localizar.extensaoCarregada.xMax, 0);
}

// localizarNaLista moves the list's cursor to the row with that id. An unknown id leaves the
// cursor on the first row, which is checked by moving there first and searching again.
TEST_F(LocalizarTrabalho, findsTheJobInTheListFromTheLastRowBack) {
    localizar.qrListaTrabalhos.abrir();
    for (const char* id : {"2", "1", "3"}) {
        localizar.localizarNaLista(id);
        EXPECT_EQ(localizar.qrListaTrabalhos.texto("T.IdTrabalho"), id);
    }
    localizar.localizarNaLista("9"); // none: the first row
    localizar.qrListaTrabalhos.primeiro();
    const QString primeiro = localizar.qrListaTrabalhos.texto("T.IdTrabalho");
    localizar.localizarNaLista("9");
    EXPECT_EQ(localizar.qrListaTrabalhos.texto("T.IdTrabalho"), primeiro);
}

// The first answer cancels and nothing changes; the second confirms. The job then drops out of the
// list but stays in Trabalho marked Deletado = 'S', with its two phases and its track file.
TEST_F(LocalizarTrabalho, deletionAsksNamingTheJobAndKeepsItsPhasesAndTrackFile) {
    trilha(1, {registroEm(0, 0, true)});
    localizar.qrListaTrabalhos.abrir();
    localizar.localizarNaLista("1");
    dialogos.respostas = {TDialogos::cancelado, TDialogos::confirmado};

    EXPECT_FALSE(localizar.excluirTrabalhoAtualQueryTrabalhos());
    EXPECT_EQ(contar("ListaUltimoTrabalho"), 3);
    EXPECT_TRUE(localizar.excluirTrabalhoAtualQueryTrabalhos());

    // The question names the client, area and product, and gives job 1's two phase dates as
    // dd/MM/yyyy.
    const QString pergunta = QString::fromUtf8("Tem certeza que deseja excluir ?\r\rCliente: Fazenda São José\rÁrea:"
                                               "Talhão 3\rProduto: Fungicida\rData início: 05/03/2026 Data fim: "
                                               "06/03/2026");
    EXPECT_EQ(dialogos.perguntas, (std::vector<QString>{pergunta, pergunta}));
    EXPECT_EQ(contar("ListaUltimoTrabalho"), 2);
    EXPECT_EQ(contar("ListaUltimoTrabalho", "\"T.IdTrabalho\" = 1"), 0);
    EXPECT_EQ(contar("Trabalho", "IdTrabalho = 1 AND Deletado = 'S'"), 1);
    EXPECT_EQ(contar("FaseTrabalho", "IdTrabalho = 1"), 2);
    EXPECT_TRUE(std::filesystem::exists(caminhoArquivoTrabalho(1)));
}

// lerTrabalhoLista reads the row under the cursor; with the query closed it gives an empty id.
TEST_F(LocalizarTrabalho, theListRowGivesTheTextsOfTheViewerAndThePage) {
    localizar.qrListaTrabalhos.abrir();
    localizar.localizarNaLista("1");
    const TTrabalhoLista t = lerTrabalhoLista(localizar.qrListaTrabalhos);
    EXPECT_EQ(t.idTrabalho, "1");
    EXPECT_EQ(t.larguraFaixa, 18);
    EXPECT_EQ(t.overSpray, 10);
    EXPECT_EQ(t.cliente, QString::fromUtf8("Fazenda São José"));
    EXPECT_EQ(t.descricaoArea, QString::fromUtf8("Talhão 3"));
    EXPECT_EQ(t.produto, "Fungicida");
    EXPECT_EQ(t.vasao, "20 L/ha");
    EXPECT_EQ(t.aviao, "PT-GZA (  Ipanema EMB-202 ) ");
    // The start is the earlier of job 1's two dates.
    EXPECT_EQ(t.inicio, QDateTime(QDate(2026, 3, 5), QTime(7, 12)));
    localizar.qrListaTrabalhos.fechar();
    EXPECT_EQ(lerTrabalhoLista(localizar.qrListaTrabalhos).idTrabalho, "");
}

} // namespace
} // namespace aerolavra::teste
