// The search-order screen and the job browser, driven by touches on their panels and grids.

#include <QTest>

#include <gtest/gtest.h>

#include "apoio/base_consulta.h"
#include "apoio/telas.h"
#include "screens/browser/selecionar_trabalho.h"
#include "screens/browser/tipo_busca.h"

namespace aerolavra::teste {
namespace {

// Records each navigation request as one readable string, so a test can compare the whole sequence
// at once; aoChamar, when set, runs after every request, letting a test read the browser's state
// at the moment of the call.
struct NavegacaoGravada : TNavegacaoNula {
    std::vector<QString> chamadas;
    std::function<void()> aoChamar;

    // The call is appended before the hook runs, so a hook that inspects chamadas already sees the
    // request that triggered it.
    void registrar(const QString& chamada) {
        chamadas.push_back(chamada);
        if (aoChamar) {
            aoChamar();
        }
    }
    // Job id and opening mode go into the text; job 1 opened with mode 2 is recorded as "trabalho
    // 1 modo 2", as the first test expects after pnContinuar.
    void abrirTrabalho(const TAberturaTrabalho& a) override {
        registrar(QStringLiteral("trabalho %1 modo %2").arg(a.idTrabalho).arg(a.modoAbertura));
    }
    // Showing the receiver screen is not recorded, so it never appears in chamadas.
    void mostrarRecepcaoGPS() override {}
    // The flag is spelled out; the first test expects "visualizar 1 com Copiar" after
    // pnVisualizar.
    void visualizarTrabalho(const QString& id, bool salvar) override {
        registrar(QStringLiteral("visualizar %1 %2").arg(id).arg(salvar ? "com Copiar" : "sem Copiar"));
    }
    // Only the initial product is kept, giving entries such as "goto Herbicida".
    void novoTrabalhoGoto(const TValoresIniciais& v) override { registrar(QStringLiteral("goto ") + v.produtoInicial); }
};

// Three jobs, a track only for job 1, and the search-type screen, the browser and the job search
// all sharing one database, one dialog script, one screen state and one navigation recorder.
class Navegador : public BaseConsulta {
protected:
    void SetUp() override {
        BaseConsulta::SetUp();
        trabalhos({trabalho(1, "Fazenda São José", "Talhão 3", "Fungicida", {"2026-03-05 07:12:00"}),
                   trabalho(2, "Agropecuária Boa Vista", "Pivô 2", "Inseticida", {"2026-03-06 07:12:00"}),
                   trabalho(3, "Sítio O'Brien", "Lote 7", "Herbicida", {"2026-01-15 07:00:00"})});
        // Job 1's file holds three fixes, the last not spraying; continuing job 1 leaves these
        // three in the recording state.
        trilha(1, {registroEm(0, 0, true), registroEm(12, 0, true), registroEm(24, 0, false)});
        // The job list query starts open, as the menu leaves it before the browser is used.
        localizar.qrListaTrabalhos.abrir(); // as the menu leaves it
        localizar.definirProcessarEventos([] {});
    }

    // QTest clicks the centre of the widget when no position is given.
    static void tocar(QWidget* alvo) { QTest::mouseClick(alvo, Qt::LeftButton); }

    // Clicks the centre of the row's first cell in the viewport; the assertion ends the helper
    // early when the grid is hidden.
    void tocarLinha(TGradeConsulta* grade, int linha) {
        ASSERT_TRUE(grade->isVisible());
        const QRect lugar = grade->visualRect(grade->model()->index(linha, 0));
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, lugar.center());
    }

    // Names of the panels placed directly on the browser that would show with it, leaving out the
    // title panel; sorting keeps the result independent of child order.
    QStringList visiveis() const {
        QStringList nomes;
        for (TPainel* botao : selecionar.findChildren<TPainel*>()) {
            if (botao->isVisibleTo(&selecionar) && botao->parent() == &selecionar && botao != selecionar.pnTitulo) {
                nomes << botao->objectName();
            }
        }
        nomes.sort();
        return nomes;
    }

    // Members are built in declaration order: the browser needs the job search above it, and the
    // search-type screen needs the browser.
    TEstadoGravacao gravacao;
    TEstadoTelas telas;
    NavegacaoGravada navegacao;
    TLocalizarTrabalho localizar{dm, dialogos};
    TfmSelecionarTrabalho selecionar{dm, localizar, gravacao, telas, dialogos, navegacao};
    TfmTipoBusca tipoBusca{telas, selecionar};
};

TEST_F(Navegador, fromTheOrderToTheJobStepThenViewAndContinueBackToTheMenu) {
    // One confirmation, for the question asked on continuing.
    dialogos.respostas = {TDialogos::confirmado};
    QStringList titulos, filtros;
    std::vector<QStringList> botoes;
    // The browser's callback is registered before the touch that opens the browser from the
    // search-type screen.
    quandoAberta(tipoBusca, [&] {
        EXPECT_EQ(tipoBusca.titulo(), "Procurar trabalho por");
        quandoAberta(selecionar, [&] {
            // One snapshot of title, filter label and visible panels per step, four in all,
            // compared after exec returns.
            const auto anotar = [&] {
                titulos << selecionar.titulo();
                filtros << selecionar.lblFiltros->text();
                botoes.push_back(visiveis());
            };
            anotar();
            tocarLinha(selecionar.grdCliente, 1); // Fazenda São José
            tocar(selecionar.pnAvancar);
            anotar();
            tocar(selecionar.pnAvancar);
            anotar();
            tocar(selecionar.pnAvancar);
            anotar();
            tocar(selecionar.pnVisualizar);
            // Viewing leaves the job list on job 1, so the continue touch that follows acts on
            // that job.
            EXPECT_EQ(localizar.qrListaTrabalhos.texto("T.IdTrabalho"), "1");
            tocar(selecionar.pnContinuar);
        });
        tocar(tipoBusca.pnClienteAreaData);
    });
    tipoBusca.exec();

    // Ordering by client, area and date stores search type 1.
    EXPECT_EQ(telas.tipoBusca, 1);
    EXPECT_EQ(titulos, (QStringList{"Selecionar Cliente", QString::fromUtf8("Selecionar Área"),
                                    QString::fromUtf8("Selecionar Data ( Início / Fim )"), "Selecionar Trabalho"}));
    EXPECT_EQ(filtros,
              (QStringList{"", QString::fromUtf8("Fazenda São José"), QString::fromUtf8("Fazenda São José\nTalhão 3"),
                           QString::fromUtf8("Fazenda São José\nTalhão 3\nData início: 05/03/2026 Data fim: "
                                             "05/03/2026")}));
    const QStringList passo1 = {"imgBaixo", "imgCima", "pnAvancar", "pnCancelar"};
    const QStringList passo2 = {"imgBaixo", "imgCima", "pnAvancar", "pnCancelar", "pnVoltar"};
    const QStringList passo4 = {"imgBaixo",  "imgCima",      "pnCancelar",   "pnContinuar",
                                "pnExcluir", "pnNavegarAte", "pnVisualizar", "pnVoltar"};
    // The first step has no pnVoltar; the job step trades pnAvancar for the job actions.
    EXPECT_EQ(botoes, (std::vector<QStringList>{passo1, passo2, passo2, passo4}));
    EXPECT_EQ(dialogos.perguntas,
              std::vector<QString>{QString::fromUtf8("Tem certeza que deseja continuar esse trabalho ?")});
    // Viewing comes first, then continuing in mode 2.
    EXPECT_EQ(navegacao.chamadas, (std::vector<QString>{"visualizar 1 com Copiar", "trabalho 1 modo 2"}));
    EXPECT_FALSE(selecionar.isVisible());
    EXPECT_FALSE(tipoBusca.isVisible());
    // Closed, the browser holds no query open.
    EXPECT_FALSE(selecionar.busca().qrListaClientes.ativo());
    // Continuing loaded job 1's three fixes.
    EXPECT_EQ(gravacao.leituras.size(), 3u);
}

TEST_F(Navegador, theFilterIsTypedOnTheKeyboardAndAnEmptyStepOffersNoNext) {
    // The first text matches one client; the second matches none.
    dialogos.digitacoes = {QStringLiteral("O'BRIEN"), QStringLiteral("XYZ")};
    telas.tipoBusca = 2;
    quandoAberta(selecionar, [&] {
        tocar(selecionar.pnFiltrar);
        EXPECT_EQ(selecionar.grdCliente->model()->rowCount(), 1);
        EXPECT_EQ(selecionar.grdCliente->model()->index(0, 0).data().toString(), QString::fromUtf8("Sítio O'Brien"));
        // The title carries the filter, padded with blanks.
        EXPECT_EQ(selecionar.titulo(), "Selecionar Cliente   Filtro:  O'BRIEN ");
        EXPECT_TRUE(selecionar.pnAvancar->isVisibleTo(&selecionar));
        tocar(selecionar.pnFiltrar);
        EXPECT_EQ(selecionar.grdCliente->model()->rowCount(), 0);
        // An empty grid hides pnAvancar, so an empty step cannot be passed.
        EXPECT_FALSE(selecionar.pnAvancar->isVisibleTo(&selecionar));
        tocar(selecionar.pnCancelar);
    });
    selecionar.exec();
    ASSERT_EQ(dialogos.teclados.size(), 2u);
    EXPECT_EQ(dialogos.teclados[0].titulo, "Selecionar Cliente");
    EXPECT_EQ(dialogos.teclados[0].prompt, "Cliente");
    EXPECT_TRUE(dialogos.teclados[0].alfanumerico);
    // The second keyboard opens holding the filter typed before.
    EXPECT_EQ(dialogos.teclados[1].texto, "O'BRIEN");
    // The next search starts without the filter.
    quandoAberta(selecionar, [&] {
        EXPECT_EQ(selecionar.grdCliente->model()->rowCount(), 3);
        EXPECT_EQ(selecionar.titulo(), "Selecionar Cliente");
        tocar(selecionar.pnCancelar);
    });
    selecionar.exec();
}

TEST_F(Navegador, aJobGoneSinceTheListWasReadIsToldAndTheBrowserStepsBack) {
    dialogos.respostas = {TDialogos::confirmado};
    telas.tipoBusca = 3; // jobs straight away
    quandoAberta(selecionar, [&] {
        // Advances until the last step, however many steps this search type has.
        while (selecionar.pnAvancar->isVisibleTo(&selecionar)) {
            tocar(selecionar.pnAvancar);
        }
        // Deleted elsewhere, the job table's rows not yet read again.
        executar("UPDATE Trabalho SET Deletado = 'S' WHERE IdTrabalho = " + selecionar.busca().getIdTrabalho());
        dm.tbTrabalho.fechar();
        const QString passoDosTrabalhos = selecionar.titulo();
        // The job is missing, so a warning is shown, the browser steps back and nothing is opened.
        tocar(selecionar.pnContinuar);
        EXPECT_TRUE(selecionar.isVisible());
        EXPECT_NE(selecionar.titulo(), passoDosTrabalhos); // a step back
        // Confirming did not close the browser, so the showing is ended here to let exec return.
        selecionar.fecharForm();
    });
    selecionar.exec();
    EXPECT_EQ(dialogos.avisos, std::vector<QString>{QString::fromUtf8("Trabalho não encontrado")});
    EXPECT_TRUE(navegacao.chamadas.empty());
    // Setup gave each of the three jobs one phase; none was added.
    EXPECT_EQ(contar("FaseTrabalho"), 3);
}

TEST_F(Navegador, goToGoesBackAStepAndDeletingTheLastJobClosesTheBrowser) {
    // One confirmation for going to a job and one for each of the three deletions.
    dialogos.respostas = {TDialogos::confirmado, TDialogos::confirmado, TDialogos::confirmado, TDialogos::confirmado};
    telas.tipoBusca = 3;
    int passoNoAssistente = 0;
    // Captures the browser's step at the moment the wizard is requested.
    navegacao.aoChamar = [&] { passoNoAssistente = selecionar.busca().passo; };
    quandoAberta(selecionar, [&] {
        tocar(selecionar.pnAvancar);
        tocar(selecionar.pnAvancar);
        tocar(selecionar.pnAvancar);
        tocar(selecionar.pnNavegarAte);
        EXPECT_TRUE(telas.modoNavegacao);
        EXPECT_EQ(selecionar.busca().passo, 3);
        EXPECT_EQ(selecionar.titulo(), QString::fromUtf8("Selecionar Área"));
        // Every job in turn, until none is left.
        for (int i = 0; i < 3 && selecionar.isVisible(); ++i) {
            while (selecionar.pnAvancar->isVisibleTo(&selecionar)) {
                tocar(selecionar.pnAvancar);
            }
            tocar(selecionar.pnExcluir);
        }
    });
    selecionar.exec();
    // The wizard was requested after stepping back to step 3, not while still on the job step.
    EXPECT_EQ(passoNoAssistente, 3);
    EXPECT_EQ(navegacao.chamadas, std::vector<QString>{"goto Herbicida"});
    EXPECT_EQ(dialogos.perguntas[0], QString::fromUtf8("Tem certeza que deseja iniciar um Novo Trabalho ?"));
    EXPECT_EQ(dialogos.perguntas.size(), 4u);
    // All three jobs are gone from the list view.
    EXPECT_EQ(contar("ListaUltimoTrabalho"), 0);
    EXPECT_FALSE(selecionar.isVisible());
}

} // namespace
} // namespace aerolavra::teste
