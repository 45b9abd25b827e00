// The notice, the confirmation and the wait screen, driven as the operator drives them.
#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <set>

#include "apoio/dialogos_roteiro.h"
#include "apoio/telas.h"
#include "screens/base/dialogos_tela.h"
#include "screens/base/mensagens.h"
#include "screens/base/teclado.h"
#include "util/sistema.h"

namespace aerolavra {
namespace {

// The dialogs as start-up makes them, fresh for each test.
struct Telas {
    // Members are built in declaration order, so the wait screen exists before the notice's
    // initializer takes its address. dialogos is declared last and gets references to four dialogs
    // that are already built.
    TfmAguarde aguarde;
    TfmMensagemAviso aviso{&aguarde};
    TfmMensagemConfirmacao confirmacao;
    TfmTeclado teclado;
    TDialogosTela dialogos{aviso, confirmacao, teclado, aguarde};
};

using teste::quandoAberta;

// Collects each top-level widget that is visible at the moment of the call. The first test
// compares the result with a one-element vector to show that the notice is the only screen up
// while it is open.
std::vector<QWidget*> telasVisiveis() {
    std::vector<QWidget*> visiveis;
    for (QWidget* janela : QApplication::topLevelWidgets()) {
        if (janela->isVisible()) {
            visiveis.push_back(janela);
        }
    }
    return visiveis;
}

// The wait screen is put up through the same TDialogosTela that then shows the notice. The final
// assertions therefore check that showing a notice takes the wait screen down instead of stacking
// on top of it.
TEST(MensagemAviso, closesTheWaitScreenSoTheNoticeIsTheOnlyScreenShown) {
    Telas telas;
    telas.dialogos.mostrarAguarde();
    ASSERT_TRUE(telas.aguarde.isVisible());
    std::vector<QWidget*> visiveis;
    QString mostrado;
    // The handler is registered before the call that shows the notice. It records the visible
    // screens and the label text while the notice is open, then clicks OK so the showing call can
    // return.
    quandoAberta(telas.aviso, [&] {
        visiveis = telasVisiveis();
        mostrado = telas.aviso.lblMensagem->text();
        QTest::mouseClick(telas.aviso.pnOK, Qt::LeftButton);
    });
    telas.dialogos.aviso(QStringLiteral("Falhou a comunicação com o GPS, verifique a configuração\r\nNo such file"));
    EXPECT_EQ(visiveis, std::vector<QWidget*>{&telas.aviso});
    // The \r\n pair in the message reaches the label as a single \n, so the break becomes one line
    // break, not two.
    EXPECT_EQ(mostrado, QStringLiteral("Falhou a comunicação com o GPS, verifique a configuração\nNo such file"));
    EXPECT_FALSE(telas.aguarde.isVisible());
    EXPECT_FALSE(telas.aviso.isVisible());
}

TEST(MensagemAviso, enterOnThePhysicalKeyboardActsAsOk) {
    // Both the main Return key and the keypad Enter are tried, each on a fresh notice.
    for (const Qt::Key tecla : {Qt::Key_Return, Qt::Key_Enter}) {
        // Built with a null wait screen, so this notice has none to close.
        TfmMensagemAviso aviso(nullptr);
        bool focoNoPOG = false;
        quandoAberta(aviso, [&] {
            // Checks that focus is on edPOG when the notice opens, because the key click is sent
            // to that widget.
            focoNoPOG = aviso.focusWidget() == aviso.edPOG;
            QTest::keyClick(aviso.edPOG, tecla);
        });
        aviso.mostrar(QStringLiteral("Trabalho exportado"));
        EXPECT_TRUE(focoNoPOG) << tecla;
    }
}

TEST(MensagemConfirmacao, eachButtonAnswersEvenOnTheFirstShowing) {
    // In developer mode podeFechar starts true, which would hide the first-showing case this test
    // covers.
    if (modoDesenvolvedor()) {
        GTEST_SKIP() << "developer mode lets every screen close";
    }
    const struct {
        // A pointer to a TPainel* const member of the confirmation screen lets one loop click
        // either button. Cancelar must answer 2 and Confirmar 1.
        TPainel* const TfmMensagemConfirmacao::*botao;
        int resposta;
    } casos[] = {{&TfmMensagemConfirmacao::pnCancelar, 2}, {&TfmMensagemConfirmacao::pnConfirmar, 1}};
    for (const auto& caso : casos) {
        // A fresh Telas per case ensures the confirmation screen has never been closed, and the
        // next line checks this through podeFechar.
        Telas telas; // never closed before
        ASSERT_FALSE(telas.confirmacao.podeFechar);
        QString pergunta;
        quandoAberta(telas.confirmacao, [&] {
            pergunta = telas.confirmacao.lblMensagem->text();
            QTest::mouseClick(telas.confirmacao.*caso.botao, Qt::LeftButton);
        });
        EXPECT_EQ(telas.dialogos.confirmar(QStringLiteral("Tem certeza que deseja limpar todos os trabalhos ?\r\r"
                                                          "Não será possível desfazer essa ação.")),
                  caso.resposta);
        // The two carriage returns leave an empty line between question and detail.
        EXPECT_EQ(pergunta, QStringLiteral("Tem certeza que deseja limpar todos os trabalhos ?\n\n"
                                           "Não será possível desfazer essa ação."));
    }
}

TEST(Aguarde, theTitleCyclesThroughExactlyFourTextsEveryHalfSecond) {
    TfmAguarde aguarde;
    aguarde.show();
    // Showing the screen starts the title timer with a 500 ms interval.
    EXPECT_TRUE(aguarde.ttTitulo->isActive());
    EXPECT_EQ(aguarde.ttTitulo->interval(), 500);
    std::vector<QString> titulos{aguarde.titulo()};
    for (int passo = 0; passo < 8; ++passo) {
        // Invoking the timer's timeout signal emits it at once, so each call advances the title
        // one step without waiting half a second.
        QMetaObject::invokeMethod(aguarde.ttTitulo, "timeout"); // a tick of the timer itself
        titulos.push_back(aguarde.titulo());
    }
    const std::vector<QString> ciclo = {
        QStringLiteral("Aguarde"),
        QStringLiteral(". Aguarde ."),
        QStringLiteral(". . Aguarde . ."),
        QStringLiteral(". . . Aguarde . . ."),
    };
    // Nine titles are collected: the first plus one per tick. Title i must equal ciclo[i % 4], so
    // titles 4 and 8 return to "Aguarde" after the three dotted forms.
    for (std::size_t i = 0; i < titulos.size(); ++i) {
        EXPECT_EQ(titulos[i], ciclo[i % 4]) << i;
    }
    aguarde.fecharForm();
    EXPECT_FALSE(aguarde.ttTitulo->isActive());

    // A title that is not one of the four cycle texts is left unchanged by avancarTitulo.
    aguarde.setTitulo(QStringLiteral("Importando"));
    aguarde.avancarTitulo();
    EXPECT_EQ(aguarde.titulo(), QStringLiteral("Importando"));
}

TEST(Aguarde, nineTapsInTheLowerLeftCornerCloseItOnlyWhenItMayClose) {
    if (modoDesenvolvedor()) {
        GTEST_SKIP() << "developer mode lets every screen close";
    }
    TfmAguarde aguarde;
    const auto tocar = [&](int vezes) {
        // The point 5 px in from the lower-left corner must hit lblToque, while the point at x =
        // 85 on the same row must not. This bounds how far the touch area reaches.
        QWidget* canto = aguarde.childAt(5, aguarde.height() - 5);
        ASSERT_EQ(canto, aguarde.lblToque);
        EXPECT_NE(aguarde.childAt(85, aguarde.height() - 5), aguarde.lblToque);
        for (int i = 0; i < vezes; ++i) {
            QTest::mouseClick(canto, Qt::LeftButton);
        }
    };
    // On the first showing, nine taps leave the screen up because it has never been closed.
    // fecharForm then closes it, and after that taps may close it.
    aguarde.show(); // at start-up: never closed before
    // Lets the events queued by show be handled before the taps are sent.
    QApplication::processEvents();
    tocar(9);
    EXPECT_TRUE(aguarde.isVisible());
    aguarde.fecharForm();

    // Eight taps after this showing leave the screen open and the ninth closes it. The nine taps
    // of the earlier showing therefore do not count toward this one.
    aguarde.show(); // the count starts again at every activation
    QApplication::processEvents();
    tocar(8);
    EXPECT_TRUE(aguarde.isVisible());
    tocar(1);
    EXPECT_FALSE(aguarde.isVisible());
}

TEST(Dialogos, theKeyboardOnAControlReplacesItsTextOnlyWhenConfirmed) {
    // TDialogosRoteiro answers each keyboard request with the next entry of digitacoes, where
    // nullopt stands for a cancelled keyboard, and records each request in teclados.
    teste::TDialogosRoteiro roteiro;
    roteiro.digitacoes = {QStringLiteral("FAZENDA SÃO JOSÉ"), std::nullopt};
    QObject campo;
    campo.setProperty("text", QStringLiteral("Fazenda"));
    // A typed answer makes tecladoCampo return true and write the text into the object's "text"
    // property.
    EXPECT_TRUE(roteiro.tecladoCampo(QStringLiteral("Cliente"), QStringLiteral("Nome"), &campo, true, false));
    EXPECT_EQ(campo.property("text").toString(), QStringLiteral("FAZENDA SÃO JOSÉ"));
    // The nullopt answer returns false and keeps the earlier text. The recorded requests show that
    // each call opened with the field's text at that moment.
    EXPECT_FALSE(roteiro.tecladoCampo(QStringLiteral("Cliente"), QStringLiteral("Nome"), &campo, true, false));
    EXPECT_EQ(campo.property("text").toString(), QStringLiteral("FAZENDA SÃO JOSÉ"));
    ASSERT_EQ(roteiro.teclados.size(), 2u);
    EXPECT_EQ(roteiro.teclados[0].texto, QStringLiteral("Fazenda"));
    EXPECT_EQ(roteiro.teclados[1].texto, QStringLiteral("FAZENDA SÃO JOSÉ"));
}

TEST(Dialogos, theRealKeyboardAnswersNothingOnCancelar) {
    Telas telas;
    // Starting from "12", tapping 7 and then Cancelar must answer nullopt. The same taps ending in
    // Confirmar answer "12" with "7" appended, giving "127".
    quandoAberta(telas.teclado, [&] {
        QTest::mouseClick(telas.teclado.tecla(QStringLiteral("7")), Qt::LeftButton);
        QTest::mouseClick(telas.teclado.pnCancelar, Qt::LeftButton);
    });
    EXPECT_EQ(
        telas.dialogos.teclado(QStringLiteral("Fase"), QStringLiteral("Largura"), QStringLiteral("12"), false, true),
        std::nullopt);
    quandoAberta(telas.teclado, [&] {
        QTest::mouseClick(telas.teclado.tecla(QStringLiteral("7")), Qt::LeftButton);
        QTest::mouseClick(telas.teclado.pnConfirmar, Qt::LeftButton);
    });
    EXPECT_EQ(
        telas.dialogos.teclado(QStringLiteral("Fase"), QStringLiteral("Largura"), QStringLiteral("12"), false, true),
        QStringLiteral("127"));
}

} // namespace
} // namespace aerolavra
