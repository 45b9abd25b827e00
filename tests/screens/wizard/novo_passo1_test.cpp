// The new-job wizard on the real widgets, driven by touches: the record forms it opens are the
// real ones, the keyboard and the notices are scripted, and the job screen is faked.
#include <QTest>

#include "apoio/dialogos_roteiro.h"
#include "apoio/telas.h"
#include "records/banco_teste.h"
#include "screens/forms/cadastros.h"
#include "apoio/navegacao_falsa.h"
#include "screens/wizard/novo_passo1.h"

namespace aerolavra::teste {
namespace {

// A left click with no position lands on the widget's centre, which is how every touch in these
// tests is made.
void tocar(QWidget* alvo) {
    QTest::mouseClick(alvo, Qt::LeftButton);
}

// Each test builds its own wizard on the fixture's database handle dm, so the record forms and the
// wizard share the same tables.
class NovoPasso1 : public BancoTeste {
protected:
    // The base SetUp runs first so dm is ready before any form is reached through the map.
    void SetUp() override {
        // Each name the wizard asks for opens the matching real form and returns what its
        // cadastrar gives. The fake records the names in order, which is what
        // navegacao.formularios is later compared against.
        BancoTeste::SetUp();
        // The application object opens the real forms.
        navegacao.cadastros = {{"aviao", [this] { return fmAviao.cadastrar(); }},
                               {"piloto", [this] { return fmPiloto.cadastrar(); }},
                               {"cliente", [this] { return fmCliente.cadastrar(); }},
                               {"area", [this] { return fmArea.cadastrar(); }}};
    }

    // A record form filled in and confirmed by touches, once the wizard opens it.
    void preencher(TfmCadastro& formulario, std::vector<QLineEdit*> caixas, const QStringList& textos) {
        // Texts are queued before the form opens, in the same order as the boxes are touched
        // below. Each touch on a box takes the next queued text as the operator's typing.
        for (const QString& texto : textos) {
            dialogos.digitacoes.emplace_back(texto);
        }
        // The lambda runs once the form is showing, inside its own modal loop, after preencher has
        // returned. For that reason caixas is captured by copy, while formulario is a fixture
        // member and outlives the call.
        quandoAberta(formulario, [&formulario, caixas] {
            for (QLineEdit* caixa : caixas) {
                tocar(caixa);
            }
            // Touching Confirmar last stores the record; the wizard's row then shows it, as the
            // legend checks after the touch expect.
            tocar(formulario.pnConfirmar);
        });
    }

    // The operator types on the keyboard the box opens, then touches "Confirmar".
    void confirmarCom(TfmNovoPasso1& tela, QLineEdit* caixa, const QString& texto) {
        // The text must be queued before the box is touched, because the touch opens the keyboard
        // that consumes it.
        dialogos.digitacoes.emplace_back(texto);
        tocar(caixa);
        tocar(tela.pnConfirmar);
    }

    // An empty QString stands for "no notice yet", so an assertion fails plainly instead of
    // reading back() of an empty vector.
    QString ultimoAviso() const { return dialogos.avisos.empty() ? QString() : dialogos.avisos.back(); }

    // Screen state, recording state, scripted dialogs and the fake navigation are shared by
    // reference with the wizard under test.
    TEstadoTelas telas;
    TEstadoGravacao gravacao;
    TDialogosRoteiro dialogos;
    TNavegacaoFalsa navegacao;
    // Members are built in declaration order, so dialogos already exists when the forms take it.
    // Their typing and questions therefore come from the same script as the wizard's.
    TfmCadastroAviao fmAviao{dm, dialogos};
    TfmCadastroPiloto fmPiloto{dm, dialogos};
    TfmCadastroCliente fmCliente{dm, dialogos};
    TfmCadastroArea fmArea{dm, dialogos};
};

// Walks one first job from an empty database, through every refusal, to the job screen.
TEST_F(NovoPasso1, firstJobEverFromTheRecordsToTheJobScreen) {
    // The phase row takes this receiver date as its Data, formatted as '2026-03-15 09:30:00'.
    gravacao.dataGPS = {2026, 3, 15, 9, 30, 0};
    TfmNovoPasso1 tela(dm, telas, gravacao, dialogos, navegacao);
    EXPECT_EQ(tela.size(), QSize(778, 433));
    // The fake calls this when the wizard asks for the job screen. The checks inside it prove the
    // order: the wizard is hidden and both rows are stored before that screen would open.
    navegacao.aoAbrirTrabalho = [&](const TAberturaTrabalho&) {
        // The wizard has closed, and the job and its phase are stored before the job screen opens.
        EXPECT_FALSE(tela.isVisible());
        EXPECT_EQ(contar("Trabalho"), 1);
        EXPECT_EQ(contar("FaseTrabalho", "IdTrabalho = 1 AND Data = '2026-03-15 09:30:00'"), 1);
    };
    // Everything in this lambda runs inside tela.exec(), so a confirmed wizard ends that loop.
    quandoAberta(tela, [&] {
        EXPECT_EQ(tela.titulo(), QString::fromUtf8("Avião / Piloto"));
        EXPECT_FALSE(tela.pnVoltar->isVisible());
        EXPECT_TRUE(tela.pnAvancar->isVisible());
        EXPECT_FALSE(tela.pnConfirmar->isVisible());
        // With no aircraft and no pilot, Avançar gives a notice and the page stays on the first
        // step.
        tocar(tela.pnAvancar);
        EXPECT_EQ(ultimoAviso(), QString::fromUtf8("Efetue o cadastro do Avião e/ou Piloto"));
        EXPECT_EQ(tela.pcPassos->currentWidget(), tela.abaPasso1);

        // The script is armed before the touch on novo, because that touch opens the form modally.
        preencher(fmAviao, {fmAviao.edPrefixo, fmAviao.edAviao}, {"PT-ABC", "IPANEMA"});
        tocar(tela.linhaAviao.novo);
        preencher(fmPiloto, {fmPiloto.edNome, fmPiloto.edDAC}, {QString::fromUtf8("JOÃO"), "12345"});
        tocar(tela.linhaPiloto.novo);
        // The row shows the aircraft name in campos[0] and the prefix in campos[1], the reverse of
        // the order the form's boxes were filled.
        EXPECT_EQ(tela.linhaAviao.campos[0]->legenda(), "IPANEMA");
        EXPECT_EQ(tela.linhaAviao.campos[1]->legenda(), "PT-ABC");
        EXPECT_EQ(tela.linhaPiloto.campos[0]->legenda(), QString::fromUtf8("JOÃO"));
        EXPECT_EQ(tela.linhaPiloto.campos[1]->legenda(), "12345");
        tocar(tela.pnAvancar);
        ASSERT_EQ(tela.pcPassos->currentWidget(), tela.abaPasso2);
        EXPECT_EQ(tela.titulo(), QString::fromUtf8("Cliente / Área"));
        EXPECT_TRUE(tela.pnVoltar->isVisible());

        tocar(tela.linhaArea.novo); // no client yet: no form opens
        EXPECT_EQ(ultimoAviso(), "Efetue primeiro o cadastro do Cliente");
        // Only two forms have been asked for, which confirms the area touch opened none.
        EXPECT_EQ(navegacao.formularios, std::vector<QString>({"aviao", "piloto"}));
        tocar(tela.pnAvancar);
        EXPECT_EQ(ultimoAviso(), QString::fromUtf8("Efetue o cadastro do Cliente e/ou Área"));
        preencher(fmCliente, {fmCliente.edNome}, {"FAZENDA BOA VISTA"});
        tocar(tela.linhaCliente.novo);
        preencher(fmArea, {fmArea.edDescricao}, {QString::fromUtf8("TALHÃO 1")});
        tocar(tela.linhaArea.novo);
        EXPECT_EQ(tela.linhaArea.campos[0]->legenda(), QString::fromUtf8("TALHÃO 1"));
        tocar(tela.pnAvancar);
        ASSERT_EQ(tela.pcPassos->currentWidget(), tela.abaPasso3);
        EXPECT_EQ(tela.titulo(), "Trabalho");
        EXPECT_FALSE(tela.pnAvancar->isVisible());
        EXPECT_TRUE(tela.pnConfirmar->isVisible());

        // Nothing offered: no job before this one.
        EXPECT_EQ(tela.edProduto->text(), "");
        // With no earlier job, width and flow start at "0" and no flow type is selected.
        EXPECT_EQ(tela.edLarguraFaixa->text(), "0");
        EXPECT_EQ(tela.edVasao->text(), "0");
        EXPECT_TRUE(tela.lbTipo->selectedItems().isEmpty());
        // The product is the first check, so its notice comes even though width, flow and type are
        // also unset.
        tocar(tela.pnConfirmar);
        EXPECT_EQ(ultimoAviso(), QString::fromUtf8("Informe o produto que será aplicado"));

        // Typing into the product box alone does not confirm anything.
        dialogos.digitacoes.emplace_back("GLIFOSATO");
        tocar(tela.edProduto);
        // Each refused width gives exactly one notice, and the box keeps the text as typed instead
        // of being cleared.
        for (const char* largura : {"0", "0,0", "-3"}) {
            dialogos.avisos.clear();
            confirmarCom(tela, tela.edLarguraFaixa, largura);
            EXPECT_EQ(dialogos.avisos, std::vector<QString>{"Informe a largura da faixa"}) << largura;
            EXPECT_EQ(tela.edLarguraFaixa->text(), largura);
        }
        // A comma is the decimal separator, so "12,5" passes and the next check, the flow,
        // refuses.
        confirmarCom(tela, tela.edLarguraFaixa, "12,5");
        EXPECT_EQ(ultimoAviso(), QString::fromUtf8("Informe o valor da vazão do produto"));
        confirmarCom(tela, tela.edVasao, "40");
        EXPECT_EQ(ultimoAviso(), QString::fromUtf8("Escolha o tipo de vazão"));
        // Three refused confirmations have stored no job.
        EXPECT_EQ(contar("Trabalho"), 0);

        const QList<QListWidgetItem*> tipo = tela.lbTipo->findItems("L/ha", Qt::MatchExactly);
        ASSERT_EQ(tipo.size(), 1);
        // List items are not widgets, so the click goes to the viewport at the centre of the
        // item's rectangle.
        QTest::mouseClick(tela.lbTipo->viewport(), Qt::LeftButton, {},
                          tela.lbTipo->visualItemRect(tipo.front()).center());
        // The selection reaches the wizard's logic object, which reports the chosen type text.
        EXPECT_EQ(tela.novoTrabalho().tipoVasao(), "L/ha");
        dialogos.avisos.clear();
        // No notice means every check passed. The confirmation closes the wizard and lets exec()
        // return.
        tocar(tela.pnConfirmar);
        EXPECT_TRUE(dialogos.avisos.empty());
    });
    tela.exec();

    ASSERT_EQ(navegacao.aberturas.size(), 1u);
    const TAberturaTrabalho& abertura = navegacao.aberturas.front();
    EXPECT_EQ(abertura.cliente, "FAZENDA BOA VISTA");
    EXPECT_EQ(abertura.area, QString::fromUtf8("TALHÃO 1"));
    // The width is passed on as the typed text with its comma, while the row stores it as the
    // number 12.5.
    EXPECT_EQ(abertura.larguraFaixa, "12,5");
    EXPECT_EQ(abertura.overSpray, 0);
    EXPECT_EQ(abertura.modoAbertura, 1);
    EXPECT_EQ(abertura.idTrabalho, 1);
    // In this database the type chosen as "L/ha" is stored as IdTipoVasao 1.
    EXPECT_EQ(contar("Trabalho", "IdTrabalho = 1 AND IdArea = 1 AND IdAviao = 1 AND IdPiloto = 1 AND "
                                 "Produto = 'GLIFOSATO' AND LarguraFaixa = 12.5 AND Vasao = 40 AND IdTipoVasao = 1"),
              1);
    EXPECT_EQ(contar("FaseTrabalho"), 1);

    // The keyboard: the screen's title, the box's prompt, numbers with the decimal key.
    ASSERT_GE(dialogos.teclados.size(), 3u);
    // The last keyboard opened was the flow's, so the one before it is the accepted width's.
    const auto& largura = dialogos.teclados[dialogos.teclados.size() - 2];
    EXPECT_EQ(largura.titulo, "Trabalho");
    EXPECT_EQ(largura.prompt, "Largura da Faixa");
    EXPECT_FALSE(largura.alfanumerico);
    EXPECT_TRUE(largura.pontoDecimal);
    EXPECT_EQ(dialogos.teclados.back().prompt, QString::fromUtf8("Vazão"));
}

// Adds one newest job whose choices the wizard should offer on each opening.
class NovoPasso1Semeado : public NovoPasso1 {
protected:
    void SetUp() override {
        NovoPasso1::SetUp();
        // The rows go straight into SQL, so abrirTabelas must reload the tables the wizard reads.
        executar("INSERT INTO Aviao (IdAviao, Prefixo, Aviao) VALUES (1, 'PT-AAA', 'IPANEMA'), "
                 "(2, 'PT-BBB', 'AIR TRACTOR')");
        executar("INSERT INTO Piloto (IdPiloto, Nome, DAC) VALUES (1, 'ANA', '111')");
        executar("INSERT INTO Cliente (IdCliente, Nome) VALUES (1, 'SITIO ALEGRE')");
        executar("INSERT INTO Area (IdArea, IdCliente, Descricao) VALUES (1, 1, 'PASTO')");
        // Job 4 uses aircraft 2, PT-BBB, and type 2, which the tests expect to show as "kg/ha".
        executar("INSERT INTO Trabalho (IdTrabalho, IdArea, IdAviao, IdPiloto, Produto, IdTipoVasao, Vasao, "
                 "LarguraFaixa) VALUES (4, 1, 2, 1, 'UREIA', 2, 90, 18)");
        dm.abrirTabelas();
    }
};

// The same wizard object is shown three times to prove that neither way of closing stores the
// reserved row.
TEST_F(NovoPasso1Semeado, cancelLeavesTheReservedKeyForTheNextShowing) {
    TfmNovoPasso1 tela(dm, telas, gravacao, dialogos, navegacao);
    for (const bool peloCancelar : {true, false}) {
        quandoAberta(tela, [&] {
            // The key reserved on opening is 5, one above the highest stored job, 4.
            EXPECT_EQ(dm.tbTrabalho.campo("IdTrabalho"), 5);
            EXPECT_EQ(tela.linhaAviao.campos[1]->legenda(), "PT-BBB");
            // Two Avançar touches reach the third page, where the newest job's product, width and
            // type are shown.
            tocar(tela.pnAvancar);
            tocar(tela.pnAvancar);
            EXPECT_EQ(tela.edProduto->text(), "UREIA");
            EXPECT_EQ(tela.edLarguraFaixa->text(), "18");
            ASSERT_EQ(tela.lbTipo->selectedItems().size(), 1);
            EXPECT_EQ(tela.lbTipo->selectedItems().front()->text(), "kg/ha");
            // The product is changed so that the next showing can prove the edit was discarded.
            dialogos.digitacoes.emplace_back("OUTRO");
            tocar(tela.edProduto);
            EXPECT_EQ(tela.edProduto->text(), "OUTRO");
            if (peloCancelar) {
                tocar(tela.pnCancelar);
            } else {
                tela.fecharForm(); // closed some other way (F8 and a system close)
            }
        });
        tela.exec();
        // Only the seeded job is stored, whichever way the wizard closed.
        EXPECT_EQ(contar("Trabalho"), 1) << peloCancelar;
        dm.tbTrabalho.ultimo(); // another screen moving the job list stores nothing either
        EXPECT_EQ(contar("Trabalho"), 1) << peloCancelar;
    }
    EXPECT_TRUE(navegacao.aberturas.empty());
    // The next showing starts on the same key and page, with the newest job's product again.
    quandoAberta(tela, [&] {
        // The key is 5 again, the page is back to the first one, and the product comes from job 4
        // rather than the discarded "OUTRO".
        EXPECT_EQ(dm.tbTrabalho.campo("IdTrabalho"), 5);
        EXPECT_EQ(tela.pcPassos->currentWidget(), tela.abaPasso1);
        EXPECT_EQ(tela.edProduto->text(), "UREIA");
        tocar(tela.pnCancelar);
    });
    tela.exec();
}

// Covers the row buttons for paging and deleting.
TEST_F(NovoPasso1Semeado, rowButtonsPageAndDeleteTheShownRecord) {
    TfmNovoPasso1 tela(dm, telas, gravacao, dialogos, navegacao);
    quandoAberta(tela, [&] {
        const TfmNovoPasso1::TLinhaRegistro& aviao = tela.linhaAviao;
        EXPECT_EQ(aviao.campos[1]->legenda(), "PT-BBB");
        // From PT-BBB the previous row is PT-AAA, and proximo goes back to aircraft 2, AIR
        // TRACTOR.
        tocar(aviao.anterior);
        EXPECT_EQ(aviao.campos[1]->legenda(), "PT-AAA");
        tocar(aviao.proximo);
        EXPECT_EQ(aviao.campos[0]->legenda(), "AIR TRACTOR");
        // One scripted answer confirms the one question the delete asks.
        dialogos.respostas = {TDialogos::confirmado};
        tocar(aviao.excluir);
        EXPECT_EQ(dialogos.perguntas,
                  std::vector<QString>{QString::fromUtf8("Tem certeza que deseja excluir ?\r\rAvião: AIR TRACTOR ( "
                                                         "PT-BBB )")});
        // After the delete the row moves to the remaining aircraft.
        EXPECT_EQ(aviao.campos[1]->legenda(), "PT-AAA");
        // The delete is soft: the row stays, marked Deletado = 'S'.
        EXPECT_EQ(contar("Aviao", "IdAviao = 2 AND Deletado = 'S'"), 1);
        // The last pilot deleted: the row shows nothing and "Próximo" refuses.
        dialogos.respostas = {TDialogos::confirmado};
        tocar(tela.linhaPiloto.excluir);
        // With its only pilot gone, the row's legend is empty.
        EXPECT_EQ(tela.linhaPiloto.campos[0]->legenda(), "");
        tocar(tela.pnAvancar);
        EXPECT_EQ(ultimoAviso(), QString::fromUtf8("Efetue o cadastro do Avião e/ou Piloto"));
        tocar(tela.pnCancelar);
    });
    tela.exec();
}

} // namespace
} // namespace aerolavra::teste
