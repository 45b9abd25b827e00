// The job browser's steps and queries, without the screen: the three search orders, the client
// filter, the arrows and the way back after a deletion.

#include <gtest/gtest.h>

#include "apoio/base_consulta.h"
#include "platform/localizar_trabalho.h"
#include "screens/browser/busca_trabalhos.h"

namespace aerolavra::teste {
namespace {

// Built on BaseConsulta, which supplies dm, the trabalhos and trabalho helpers, and valor for
// direct SQL.
class BuscaTrabalhos : public BaseConsulta {
protected:
    void SetUp() override {
        BaseConsulta::SetUp();
        // The event-processing hook is replaced with one that does nothing, so no event loop is
        // pumped while the steps run.
        busca.definirProcessarEventos([] {});
    }

    // Jobs of three clients; some share a pair of first and last days at other hours.
    void trabalhosExemplo() {
        // Jobs 2 and 6 each have one time on 5 March, giving the day pair 05/05. Jobs 1, 3 and 4
        // span 5 to 6 March at different hours and share the pair 05/06. Job 5 alone falls in
        // January.
        trabalhos({
            trabalho(1, "Fazenda São José", "Talhão 3", "Fungicida", {"2026-03-05 07:12:00", "2026-03-06 06:40:00"}),
            trabalho(2, "Fazenda São José", "Talhão 3", "Inseticida", {"2026-03-05 15:02:00"}, "Marina Lopes"),
            trabalho(3, "Fazenda São José", "Várzea", "Herbicida", {"2026-03-05 09:00:00", "2026-03-06 17:30:00"}),
            trabalho(4, "Agropecuária Boa Vista", "Pivô 2", "Fungicida",
                     {"2026-03-05 10:15:00", "2026-03-06 08:00:00"}),
            trabalho(5, "Sítio O'Brien", "Lote 7", "Fertilizante foliar", {"2026-01-15 07:00:00"}),
            trabalho(6, "Fazenda São José", "Talhão 3", "Adubo", {"2026-03-05 16:00:00"}),
        });
    }

    // The rows of a step as the grid shows them.
    QStringList linhas(TipoPasso tipo) {
        // Reads the columns each step shows: nmcliente, Descricao, the Primeiro and Ultimo days,
        // or product and operator name. Jobs given no name appear as Carlos Andrade in the
        // expectations.
        TConsultaPasso& q = busca.consulta(tipo);
        QStringList texto;
        for (int i = 0; i < q.quantidade(); ++i) {
            switch (tipo) {
            case TipoPasso::cliente:
                texto << q.valor(i, "nmcliente").toString();
                break;
            case TipoPasso::area:
                texto << q.valor(i, "Descricao").toString();
                break;
            case TipoPasso::data:
                texto << q.valor(i, "Primeiro").toString() + " " + q.valor(i, "Ultimo").toString();
                break;
            case TipoPasso::trabalho:
                texto << q.valor(i, "Produto").toString() + " " + q.valor(i, "Nome").toString();
                break;
            }
        }
        if (tipo == TipoPasso::trabalho) {
            // Only the job rows are sorted. The other steps are compared in their query order, so
            // their ordering is checked as well.
            texto.sort(); // the jobs of a step come in no particular order
        }
        return texto;
    }

    // Chooses the row holding `texto` on the current step and goes on to the next.
    void escolher(const QString& texto) {
        // The row is found by its label on the page that atualizarNavegacao reports. The query is
        // moved to that row, and proximo is called only if the view allows a next step.
        const TVisaoBusca visao = busca.atualizarNavegacao();
        const QStringList rotulos = linhas(visao.pagina);
        const auto linha = rotulos.indexOf(texto);
        ASSERT_GE(linha, 0) << texto.toStdString() << " in " << rotulos.join(" | ").toStdString();
        busca.queryAtual->irParaPosicao(static_cast<int>(linha));
        ASSERT_TRUE(visao.proximo);
        busca.proximo();
    }

    // Built on the fixture's connection name so its queries see the jobs the fixture inserts.
    TBuscaTrabalhos busca{dm.qrDML.nomeConexao()};
};

TEST_F(BuscaTrabalhos, eachOrderNarrowsEveryStepByTheChoicesBeforeIt) {
    trabalhosExemplo();
    using L = QStringList;
    const QString sj = QString::fromUtf8("Fazenda São José");
    const QString bv = QString::fromUtf8("Agropecuária Boa Vista");
    const QString ob = QString::fromUtf8("Sítio O'Brien");
    const QString t3 = QString::fromUtf8("Talhão 3");
    const QString vz = QString::fromUtf8("Várzea");
    struct Passo {
        TipoPasso tipo;
        QStringList linhas;
        QString escolha;
    };
    // Order 1 runs client, area, days; order 2 runs client, days, area; order 3 runs days, client,
    // area. In order 1, Fazenda São José has Talhão 3 and Várzea. Talhão 3 holds jobs 1, 2 and 6,
    // whose pairs are 05/05 for 2 and 6 and 05/06 for 1. Choosing 05/05 leaves Adubo and
    // Inseticida.
    const struct {
        int tipoBusca;
        std::vector<Passo> passos;
        QStringList trabalhos;
    } casos[] = {
        {1,
         {{TipoPasso::cliente, L{bv, sj, ob}, sj},
          {TipoPasso::area, L{t3, vz}, t3},
          // Days only, the hours dropped; jobs 2 and 6 share one pair.
          {TipoPasso::data, L{"2026-03-05 2026-03-05", "2026-03-05 2026-03-06"}, "2026-03-05 2026-03-05"}},
         L{"Adubo Carlos Andrade", "Inseticida Marina Lopes"}},
        {2,
         {{TipoPasso::cliente, L{bv, sj, ob}, sj},
          // Jobs 1 and 3 share the pair: listed once.
          {TipoPasso::data, L{"2026-03-05 2026-03-05", "2026-03-05 2026-03-06"}, "2026-03-05 2026-03-06"},
          {TipoPasso::area, L{t3, vz}, vz}},
         L{"Herbicida Carlos Andrade"}},
        {3,
         // The pair of jobs 1, 3 and 4, two clients on the same days, is listed once...
         {{TipoPasso::data, L{"2026-01-15 2026-01-15", "2026-03-05 2026-03-05", "2026-03-05 2026-03-06"},
           "2026-03-05 2026-03-06"},
          // ...and both clients follow it.
          {TipoPasso::cliente, L{bv, sj}, sj},
          {TipoPasso::area, L{t3, vz}, t3}},
         L{"Fungicida Carlos Andrade"}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.tipoBusca);
        busca.abrir(caso.tipoBusca);
        // abrir starts each order on step 1.
        EXPECT_EQ(busca.passo, 1);
        for (std::size_t i = 0; i < caso.passos.size(); ++i) {
            const Passo& p = caso.passos[i];
            const TVisaoBusca visao = busca.atualizarNavegacao();
            EXPECT_EQ(visao.pagina, p.tipo) << i;
            EXPECT_EQ(visao.titulo, TBuscaTrabalhos::tituloPagina(p.tipo));
            // The back arrow is offered from the second step on, and the filter only on the client
            // step.
            EXPECT_EQ(visao.anterior, i > 0);
            EXPECT_EQ(visao.filtrar, p.tipo == TipoPasso::cliente);
            EXPECT_FALSE(visao.trabalho);
            EXPECT_EQ(linhas(p.tipo), p.linhas) << i;
            escolher(p.escolha);
        }
        const TVisaoBusca visao = busca.atualizarNavegacao();
        EXPECT_EQ(visao.pagina, TipoPasso::trabalho);
        EXPECT_TRUE(visao.trabalho);
        EXPECT_FALSE(visao.proximo);
        EXPECT_EQ(linhas(TipoPasso::trabalho), caso.trabalhos);
    }
}

TEST_F(BuscaTrabalhos, theChoicesMadeShowOneALineAndMovingBackReRunsTheLaterSteps) {
    trabalhosExemplo();
    busca.abrir(1);
    escolher(QString::fromUtf8("Fazenda São José"));
    escolher(QString::fromUtf8("Talhão 3"));
    // filtros puts each choice on its own line, joined by \r\n.
    EXPECT_EQ(busca.atualizarNavegacao().filtros, QString::fromUtf8("Fazenda São José\r\nTalhão 3"));
    escolher("2026-03-05 2026-03-06");
    EXPECT_EQ(busca.atualizarNavegacao().filtros,
              QString::fromUtf8("Fazenda São José\r\nTalhão 3\r\nData início: 05/03/2026 Data fim: 06/03/2026"));
    // With Talhão 3 and 05/06 chosen, job 1 is the only job left, so it is the current one.
    EXPECT_EQ(busca.getIdTrabalho(), "1");
    const TValoresIniciais v = busca.valoresGoto();
    EXPECT_EQ(v.produtoInicial, "Fungicida");
    EXPECT_EQ(v.larguraFaixaInicial, 18);
    EXPECT_EQ(v.vasaoInicial, 20);
    EXPECT_EQ(v.idTipoVasaoInicial, 1);
    EXPECT_EQ(v.idAreaInicial, valor("SELECT IdArea FROM Trabalho WHERE IdTrabalho = 1").toInt());

    // Back to the clients: another client's areas, dates and jobs follow at once.
    busca.anterior();
    busca.anterior();
    busca.anterior();
    busca.atualizarNavegacao();
    busca.queryAtual->irParaPosicao(0);
    EXPECT_EQ(linhas(TipoPasso::area), QStringList{QString::fromUtf8("Pivô 2")});
    EXPECT_EQ(linhas(TipoPasso::trabalho), QStringList{"Fungicida Carlos Andrade"});
    EXPECT_EQ(busca.getIdTrabalho(), "4");
}

TEST_F(BuscaTrabalhos, theFilterIsTheTypedTextAsItIsWithQuotesPercentAndUnderscoreInAnyCaseAndAccents) {
    trabalhosExemplo();
    trabalhos({trabalho(7, "Cia 100% Verde", "Sede", "Fungicida", {"2026-02-02 08:00:00"}),
               trabalho(8, "Campo_Alto", "Sede", "Fungicida", {"2026-02-02 08:00:00"}),
               trabalho(9, "Campo Baixo", "Sede", "Fungicida", {"2026-02-02 08:00:00"}),
               trabalho(10, "ESTÂNCIA CONCEIÇÃO", "Sede", "Fungicida", {"2026-02-02 08:00:00"})});
    const QString bv = QString::fromUtf8("Agropecuária Boa Vista");
    const QString sj = QString::fromUtf8("Fazenda São José");
    const QString ob = QString::fromUtf8("Sítio O'Brien");
    const QString ec = QString::fromUtf8("ESTÂNCIA CONCEIÇÃO");
    const QStringList todos = {bv, "Campo Baixo", "Campo_Alto", "Cia 100% Verde", ec, sj, ob};
    const struct {
        const char* filtro;
        QStringList clientes;
    } casos[] = {
        {"FAZ", {sj}},
        {"O'BRIEN", {ob}},
        {"o'b", {ob}},
        {"%", {"Cia 100% Verde"}},
        {"_", {"Campo_Alto"}},
        {"CAMPO_", {"Campo_Alto"}},
        {"  BOA ", {bv}},
        {"   ", todos}, // blanks only: every client
        {"XYZ", {}},
        {"' OR '1'='1", {}},
        {"", todos}, // cleared: no filter
        // Case and accents as the names compare: either way round, composed or not.
        {"são josé", {sj}},
        {"SAO JOSE", {sj}},
        {"sa\u0303o", {sj}},
        {"CONCEIÇÃO", {ec}},
        {"conceicao", {ec}},
        {"ç", {bv, "Campo Baixo", "Campo_Alto", "Cia 100% Verde", ec}}, // "c" to a name
        {"ÁRIA", {bv}},
        {"estancia c", {ec}},
    };
    // The typed text is trimmed: "  BOA " finds Boa Vista, and blanks alone filter nothing. % and
    // _ match only themselves. The quoted text matches no client. Case and accents are ignored in
    // both directions, so "ç" matches every name containing a c.
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.filtro);
        busca.abrir(1);
        busca.definirFiltro(QString::fromUtf8(caso.filtro));
        EXPECT_EQ(linhas(TipoPasso::cliente), caso.clientes);
        const TVisaoBusca visao = busca.atualizarNavegacao();
        // The title shows the filter as typed, untrimmed, after the label and followed by a space.
        // An empty filter leaves the bare title.
        EXPECT_EQ(visao.titulo, caso.filtro[0] == '\0' ? QStringLiteral("Selecionar Cliente")
                                                       : QStringLiteral("Selecionar Cliente   Filtro:  ") +
                                                             QString::fromUtf8(caso.filtro) + " ");
        // A next step is offered only when at least one client matches.
        EXPECT_EQ(visao.proximo, !caso.clientes.isEmpty());
        // The text is a parameter, never part of the statement.
        if (!QString::fromUtf8(caso.filtro).trimmed().isEmpty()) {
            EXPECT_FALSE(busca.qrListaClientes.sql().join("\n").contains(QString::fromUtf8(caso.filtro).trimmed()));
        }
    }
    // In order 3 the filter narrows the clients of the chosen days.
    busca.abrir(3);
    escolher("2026-03-05 2026-03-06");
    busca.definirFiltro("vista");
    EXPECT_EQ(linhas(TipoPasso::cliente), QStringList{bv});
    EXPECT_EQ(linhas(TipoPasso::area), QStringList{QString::fromUtf8("Pivô 2")});
    // A new search starts without it.
    busca.abrir(1);
    // abrir clears the client filter.
    EXPECT_EQ(busca.filtroCliente, "");
    EXPECT_EQ(linhas(TipoPasso::cliente), todos);
}

TEST_F(BuscaTrabalhos, arrowsMoveFiveRowsUpAndFourDownAndStopAtTheEnds) {
    std::vector<TrabalhoExemplo> lista;
    for (int i = 1; i <= 12; ++i) {
        TrabalhoExemplo t = trabalho(i, "", "Sede", "Fungicida", {"2026-02-02 08:00:00"});
        // Zero padding makes "Cliente 01" to "Cliente 12" sort in numeric order.
        t.cliente = QStringLiteral("Cliente %1").arg(i, 2, 10, QLatin1Char('0'));
        inserirTrabalho(dm, t);
    }
    busca.abrir(1);
    busca.atualizarNavegacao();
    // Starting from row 0, going down moves 4 rows, to 4 and then 8, and the third move stops at
    // the last row, 11, instead of 12. Going up moves 5 rows, to 6 and then 1, and the last move
    // stops at 0 instead of -4.
    const std::pair<bool, int> passos[] = {{false, 4}, {false, 8}, {false, 11}, {true, 6}, {true, 1}, {true, 0}};
    for (const auto& [subir, posicao] : passos) {
        subir ? busca.subir() : busca.descer();
        EXPECT_EQ(busca.qrListaClientes.posicao(), posicao);
        // The area step follows the client.
        EXPECT_EQ(busca.qrListaArea.quantidade(), 1);
        // The single area listed must belong to the current client.
        EXPECT_EQ(busca.qrListaArea.texto("idarea"),
                  valor(QStringLiteral("SELECT IdArea FROM Area WHERE IdCliente = %1")
                            .arg(busca.qrListaClientes.texto("idcliente")))
                      .toString());
    }
}

// recuarAposExclusao goes back to the deepest step that still has rows. The jobs step stays while
// jobs remain for the day pair; otherwise it lands on days, area or client.
TEST_F(BuscaTrabalhos, afterADeletionTheDeepestStepWithRowsIsShown) {
    trabalhosExemplo();
    const struct {
        QStringList escolhas;
        QString trabalho;
        int passo;
        QStringList linhasPasso;
    } casos[] = {
        // Another job on the same days: the jobs step stays.
        {{"Fazenda São José", "Talhão 3", "2026-03-05 2026-03-05"}, "Adubo", 4, {"Inseticida Marina Lopes"}},
        // The only job of those days: the dates step.
        {{"Fazenda São José", "Talhão 3", "2026-03-05 2026-03-06"}, "Fungicida", 3, {"2026-03-05 2026-03-05"}},
        // The only job of an area, with other areas left for the client: the area step.
        {{"Fazenda São José", "Várzea", "2026-03-05 2026-03-06"}, "Herbicida", 2, {"Talhão 3"}},
        // The client's only job: the clients step.
        {{"Sítio O'Brien", "Lote 7", "2026-01-15 2026-01-15"},
         "Fertilizante foliar",
         1,
         {"Agropecuária Boa Vista", "Fazenda São José"}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.trabalho.toStdString());
        busca.abrir(1);
        for (const QString& escolha : caso.escolhas) {
            escolher(escolha);
        }
        busca.atualizarNavegacao();
        // The job to delete is picked by its product among the jobs of the step.
        ASSERT_TRUE(busca.qrListaTrabalho.localizar("Produto", caso.trabalho));
        excluirTrabalho(dm, busca.getIdTrabalho());
        ASSERT_TRUE(busca.recuarAposExclusao());
        EXPECT_EQ(busca.passo, caso.passo);
        // The rows of the step it lands on no longer include what was deleted; for example, Sítio
        // O'Brien is gone from the clients.
        EXPECT_EQ(linhas(busca.atualizarNavegacao().pagina), caso.linhasPasso);
    }
}

TEST_F(BuscaTrabalhos, deletingTheLastJobOfAllLeavesNoStep) {
    trabalhos({trabalho(1, "Fazenda São José", "Talhão 3", "Fungicida", {"2026-03-05 07:12:00"})});
    busca.abrir(2);
    // With a single job in all, order 2 reaches the jobs step after three calls to proximo.
    for (int i = 0; i < 3; ++i) {
        busca.atualizarNavegacao();
        busca.proximo();
    }
    busca.atualizarNavegacao();
    // The question separates its lines with single \r characters and lists the client, area,
    // product and day pair.
    EXPECT_EQ(busca.perguntaExclusao(),
              QString::fromUtf8("Tem certeza que deseja excluir ?\r\rCliente: Fazenda São José\rÁrea:Talhão 3\r"
                                "Produto: Fungicida\rData início: 05/03/2026 Data fim: 05/03/2026"));
    excluirTrabalho(dm, busca.getIdTrabalho());
    // With nothing left, recuarAposExclusao answers false and passo drops to 0.
    EXPECT_FALSE(busca.recuarAposExclusao());
    EXPECT_EQ(busca.passo, 0);
}

} // namespace
} // namespace aerolavra::teste
