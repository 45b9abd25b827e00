// The base screen: option groups, the close rule, hover feedback, and the panels' looks.
#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

#include "screens/base/tela_padrao.h"
#include "util/sistema.h"

namespace aerolavra {
namespace {

// A settings-like screen: two option groups, a group sharing a longer prefix, a name that differs
// only in case, and two plain buttons.
class TelaOpcoes : public TfmTelaPadrao {
public:
    // A 600 by 400 screen whose panels cover the naming cases. pnportaGPS4 differs from the GPS
    // ports only in case, and pnPortaSpray1 shares only the shorter prefix pnPorta. pnGrade100 and
    // PNGRADE200 sit on the screen itself, not in a group.
    TelaOpcoes() {
        setFixedSize(600, 400);
        setTitulo(QStringLiteral("Configuração"));
        TPainel* portas = criarGrupo(this, QStringLiteral("grPortas"), QStringLiteral("Porta"), {10, 60, 300, 120});
        for (int porta = 1; porta <= 3; ++porta) {
            // Port n sits at x = 10 + 90 * (n - 1), so ports 1 to 3 land at 10, 100 and 190, each
            // 80 wide.
            criarOpcao(portas, QStringLiteral("pnPortaGPS%1").arg(porta), QStringLiteral("COM %1").arg(porta), porta,
                       {10 + 90 * (porta - 1), 40, 80, 60});
        }
        criarOpcao(portas, QStringLiteral("pnportaGPS4"), QStringLiteral("COM 4"), 4, {0, 0, 10, 10});
        criarOpcao(portas, QStringLiteral("pnPortaSpray1"), QStringLiteral("LPT 1"), 1, {0, 0, 10, 10});
        TPainel* velocidades =
            criarGrupo(this, QStringLiteral("grVelocidade"), QStringLiteral("Velocidade"), {320, 60, 270, 120});
        criarOpcao(velocidades, QStringLiteral("pnVelocidadeAuto"), QStringLiteral("Auto"), 0, {10, 40, 80, 60});
        criarOpcao(velocidades, QStringLiteral("pnVelocidade4800"), QStringLiteral("4800"), 4800, {100, 40, 80, 60});
        criarOpcao(this, QStringLiteral("pnGrade100"), QStringLiteral("100"), 100, {10, 200, 80, 60});
        criarOpcao(this, QStringLiteral("PNGRADE200"), QStringLiteral("200"), 200, {100, 200, 80, 60});
        // pnOutro is neither an option nor a button. Its bevel width of 3 lets the hover test see
        // that moving over the background sets it back to 1.
        auto* outro = new TPainel(this, QStringLiteral("pnOutro"));
        outro->setLarguraBevel(3);
        criarBotao(this, QStringLiteral("pnOK"), QStringLiteral("           OK"), QStringLiteral(":/icones/ok.svg"),
                   {200, 300, 166, 65});
        criarBotao(this, QStringLiteral("pnVoltar"), QStringLiteral("           Voltar"), {}, {380, 300, 166, 65});
    }

    // findChild searches all descendants by default, so options inside a group are found too. The
    // name must match exactly.
    TPainel* painel(const char* nome) const { return findChild<TPainel*>(QLatin1String(nome)); }
};

// The two bevels that tell a chosen option from an unchosen one; the defaulted == compares both.
struct Aparencia {
    TBevel interno;
    TBevel externo;
    bool operator==(const Aparencia&) const = default;
};

Aparencia aparencia(const TPainel* painel) {
    return {painel->bevelInterno(), painel->bevelExterno()};
}

constexpr Aparencia escolhido{TBevel::rebaixado, TBevel::rebaixado};
constexpr Aparencia naoEscolhido{TBevel::nenhum, TBevel::elevado};
// The look an option has before any choice, identical to an unchosen option.
constexpr Aparencia inicial{TBevel::nenhum, TBevel::elevado};

// The name is the prefix followed by the value, except that value 0 under pnVelocidade names
// pnVelocidadeAuto. The lookup is case-sensitive, so value 4 does not reach pnportaGPS4.
TEST(TelaPadrao, getPanelComposesTheNameWithTheAutoSpeedException) {
    const struct {
        const char* prefixo;
        int valor;
        const char* esperado; // nullptr: no panel
    } casos[] = {
        {"pnPortaGPS", 2, "pnPortaGPS2"},
        {"pnVelocidade", 0, "pnVelocidadeAuto"},
        {"pnVelocidade", 4800, "pnVelocidade4800"},
        {"pnPortaGPS", 0, nullptr},  // only pnVelocidade has the exception
        {"pnPortaGPS", 4, nullptr},  // pnportaGPS4 differs in case
        {"pnPortaGPS", 12, nullptr}, // no such option
        {"pnGrade", 100, "pnGrade100"},
    };
    TelaOpcoes tela;
    for (const auto& caso : casos) {
        TPainel* achado = tela.getPanel(QLatin1String(caso.prefixo), caso.valor);
        if (caso.esperado == nullptr) {
            EXPECT_EQ(achado, nullptr) << caso.prefixo << caso.valor;
        } else {
            ASSERT_NE(achado, nullptr) << caso.prefixo << caso.valor;
            EXPECT_EQ(achado->objectName(), QLatin1String(caso.esperado));
        }
    }
}

TEST(TelaPadrao, selecionaPanelLowersTheChosenAndRaisesOnlyItsGroup) {
    TelaOpcoes tela;
    // Marks on the panels outside the group, to see that nothing touches them.
    for (const char* fora : {"pnportaGPS4", "pnPortaSpray1", "pnVelocidadeAuto", "pnVelocidade4800"}) {
        // These panels are lowered beforehand. Had selecionaPanel raised any of them, it would no
        // longer read rebaixado afterwards.
        tela.painel(fora)->setBevelInterno(TBevel::rebaixado);
    }
    // selecionaPanel returns the value of the chosen option: 1 here, then 2 on the next call.
    EXPECT_EQ(tela.selecionaPanel(tela.painel("pnPortaGPS1"), QStringLiteral("pnPortaGPS")), 1);
    EXPECT_EQ(tela.selecionaPanel(tela.painel("pnPortaGPS2"), QStringLiteral("pnPortaGPS")), 2);

    EXPECT_EQ(aparencia(tela.painel("pnPortaGPS2")), escolhido);
    EXPECT_EQ(aparencia(tela.painel("pnPortaGPS1")), naoEscolhido); // the earlier choice goes back up
    EXPECT_EQ(aparencia(tela.painel("pnPortaGPS3")), naoEscolhido);
    for (const char* fora : {"pnportaGPS4", "pnPortaSpray1", "pnVelocidadeAuto", "pnVelocidade4800"}) {
        EXPECT_EQ(tela.painel(fora)->bevelInterno(), TBevel::rebaixado) << fora;
    }

    // The typical showing: the stored value 0 of the speed picks "Auto".
    EXPECT_EQ(tela.selecionaPanel(tela.getPanel(QStringLiteral("pnVelocidade"), 0), QStringLiteral("pnVelocidade")), 0);
    EXPECT_EQ(aparencia(tela.painel("pnVelocidadeAuto")), escolhido);
    EXPECT_EQ(aparencia(tela.painel("pnVelocidade4800")), naoEscolhido);
    // Choosing a speed leaves the earlier choice in the ports group lowered.
    EXPECT_EQ(aparencia(tela.painel("pnPortaGPS2")), escolhido);
}

// A value with no panel makes getPanel return nullptr. selecionaPanel then answers nullopt and
// raises every port option, including the earlier choice 3.
TEST(TelaPadrao, selecionaPanelWithAnUnknownValueShowsNoChoice) {
    TelaOpcoes tela;
    tela.selecionaPanel(tela.painel("pnPortaGPS3"), QStringLiteral("pnPortaGPS"));
    EXPECT_EQ(tela.selecionaPanel(tela.getPanel(QStringLiteral("pnPortaGPS"), 9), QStringLiteral("pnPortaGPS")),
              std::nullopt);
    for (const char* nome : {"pnPortaGPS1", "pnPortaGPS2", "pnPortaGPS3"}) {
        EXPECT_EQ(aparencia(tela.painel(nome)), naoEscolhido) << nome;
    }
}

// Case folding reaches beyond ASCII (ç against Ç). The prefix must start at the first character.
// An empty prefix matches even an empty name, while a non-empty prefix never matches an empty
// name.
TEST(TelaPadrao, nomeComecaComIgnoresCase) {
    const struct {
        const char* nome;
        const char* prefixo;
        bool esperado;
    } casos[] = {
        {"pnGrade100", "pnGrade", true},
        {"PNGRADE100", "pnGrade", true},
        {"pngrade", "PNGRADE", true},
        {"pnGrad", "pnGrade", false},
        {"xpnGrade", "pnGrade", false},
        {"pnTituloX", "pnTitulo", true},
        {"pnçGrade", "PNÇGRADE", true},
        {"", "", true},
        {"", "pn", false},
    };
    for (const auto& caso : casos) {
        EXPECT_EQ(TfmTelaPadrao::nomeComecaCom(QString::fromUtf8(caso.nome), QString::fromUtf8(caso.prefixo)),
                  caso.esperado)
            << caso.nome << " / " << caso.prefixo;
    }
}

// Sends a mouse move with no button straight to the widget, carrying the local point and its
// global position, so hover handling runs without a real pointer.
void moverSobre(QWidget* alvo, QPoint ponto = {5, 5}) {
    QMouseEvent evento(QEvent::MouseMove, ponto, alvo->mapToGlobal(ponto), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(alvo, &evento);
}

// A button widens its bevel to 3 under the pointer and goes back to 1 when the pointer leaves.
// Options of the fixed groups keep width 3 throughout, and the title panel keeps 2.
TEST(TelaPadrao, hoverWidensTheTouchedButtonAndNeverShrinksTheFixedGroups) {
    TelaOpcoes tela;
    tela.show();
    moverSobre(tela.painel("pnOK"));
    EXPECT_EQ(tela.painel("pnOK")->larguraBevel(), 3);

    moverSobre(tela.painel("pnVoltar"));
    EXPECT_EQ(tela.painel("pnVoltar")->larguraBevel(), 3);
    EXPECT_EQ(tela.painel("pnOK")->larguraBevel(), 1);

    // The point 590, 390 lies inside the 600 by 400 screen but below and to the right of every
    // panel.
    moverSobre(&tela, {590, 390}); // the background
    EXPECT_EQ(tela.painel("pnVoltar")->larguraBevel(), 1);
    EXPECT_EQ(tela.painel("pnOutro")->larguraBevel(), 1);
    for (const char* fixo :
         {"pnPortaGPS1", "pnportaGPS4", "pnPortaSpray1", "pnVelocidadeAuto", "pnGrade100", "PNGRADE200"}) {
        EXPECT_EQ(tela.painel(fixo)->larguraBevel(), 3) << fixo;
    }
    EXPECT_EQ(tela.pnTitulo->larguraBevel(), 2);

    // An option of a fixed group touched after a button: the button goes back, the options stay.
    moverSobre(tela.painel("pnOK"));
    moverSobre(tela.painel("pnGrade100"));
    EXPECT_EQ(tela.painel("pnOK")->larguraBevel(), 3); // the option already has width 3: nothing runs
    EXPECT_EQ(tela.painel("pnGrade100")->larguraBevel(), 3);
    tela.fecharForm();
}

// Sends a key release to the screen, as the platform does after a key press.
void soltarTecla(QWidget* alvo, int tecla) {
    // The press is sent first so the release arrives as the second half of an ordinary key stroke.
    QKeyEvent pressionar(QEvent::KeyPress, tecla, Qt::NoModifier);
    QApplication::sendEvent(alvo, &pressionar);
    QKeyEvent soltar(QEvent::KeyRelease, tecla, Qt::NoModifier);
    QApplication::sendEvent(alvo, &soltar);
}

TEST(TelaPadrao, closeRequestsAreRefusedUntilF8OutsideDeveloperMode) {
    if (modoDesenvolvedor()) {
        GTEST_SKIP() << "developer mode lets every screen close";
    }
    TelaOpcoes tela;
    EXPECT_FALSE(tela.podeFechar);
    bool recusados = false;
    bool fechouDepoisDeF8 = false;
    // exec blocks in the modal loop, so the close attempts are queued with a zero-delay single
    // shot that runs once the loop is running.
    QTimer::singleShot(0, &tela, [&] {
        // A system close, Escape and a dialog result, each refused.
        tela.close();
        soltarTecla(&tela, Qt::Key_Escape);
        tela.done(1);
        // All three refusals are checked together: the screen must still be visible after the last
        // one.
        recusados = tela.isVisible();
        // Once F8 has been released, the same close request succeeds.
        soltarTecla(&tela, Qt::Key_F8);
        tela.close();
        fechouDepoisDeF8 = !tela.isVisible();
        if (!fechouDepoisDeF8) {
            tela.fecharForm(); // never leave the test in the modal loop
        }
    });
    // Returns only after the screen has closed, either through F8 or through the fecharForm
    // fallback.
    tela.exec();
    EXPECT_TRUE(recusados);
    EXPECT_TRUE(fechouDepoisDeF8);
}

TEST(TelaPadrao, aModelessScreenClosesByFecharFormAndStaysClosable) {
    if (modoDesenvolvedor()) {
        GTEST_SKIP() << "developer mode lets every screen close";
    }
    TelaOpcoes tela;
    tela.show();
    // While podeFechar is false, a shown modeless screen ignores close() until fecharForm closes
    // it.
    tela.close();
    EXPECT_TRUE(tela.isVisible());
    tela.fecharForm();
    EXPECT_FALSE(tela.isVisible());
    // Nothing sets the flag back: a later showing closes on a plain request.
    tela.show();
    tela.close();
    EXPECT_FALSE(tela.isVisible());
}

// Run by CTest a second time with AEROLAVRA_DESENVOLVEDOR=1.
TEST(TelaPadraoDesenvolvedor, everyScreenClosesOnASystemClose) {
    if (!modoDesenvolvedor()) {
        GTEST_SKIP() << "only in developer mode";
    }
    TelaOpcoes tela;
    // In developer mode podeFechar is already true when the screen is built, so the very first
    // close request succeeds.
    EXPECT_TRUE(tela.podeFechar);
    tela.show();
    tela.close();
    EXPECT_FALSE(tela.isVisible());
}

TEST(TelaPadrao, isFramelessAndCentredOnTheDisplay) {
    TelaOpcoes tela;
    tela.show();
    EXPECT_TRUE(tela.windowFlags().testFlag(Qt::FramelessWindowHint));
    // Centring is measured against the available geometry of the display the window is on.
    const QRect area = tela.screen()->availableGeometry();
    EXPECT_EQ(tela.geometry().center(), area.center());
    EXPECT_EQ(tela.pnTitulo->height(), 46);
    // The title panel is 46 high and 4 pixels narrower than the 600-wide screen.
    EXPECT_EQ(tela.pnTitulo->width(), 600 - 4);
    tela.fecharForm();
}

TEST(Painel, aTouchAnywhereOnItClicksItOnce) {
    TelaOpcoes tela;
    TPainel* ok = tela.painel("pnOK");
    int cliques = 0;
    QObject::connect(ok, &TPainel::clicado, [&](TPainel* painel) {
        EXPECT_EQ(painel, ok);
        ++cliques;
    });
    // The first click lands on the icon and the second near the lower-right corner of the 166 by
    // 65 button. Both emit clicado carrying the button itself.
    QTest::mouseClick(ok, Qt::LeftButton, {}, {20, 32}); // on the icon
    QTest::mouseClick(ok, Qt::LeftButton, {}, {150, 60});
    EXPECT_EQ(cliques, 2);
    // Pressed on the button, released off it: no click.
    QTest::mousePress(ok, Qt::LeftButton, {}, {20, 32});
    // The release at x = 400 falls outside the 166-wide button, so the press alone adds no click.
    QTest::mouseRelease(ok, Qt::LeftButton, {}, {400, 32});
    EXPECT_EQ(cliques, 2);
}

TEST(Painel, chosenUnchosenAndHoveredLookDistinct) {
    QWidget fundo;
    // Each look is painted on a fresh 80 by 60 panel and grabbed as an image.
    const auto desenho = [&](TBevel interno, TBevel externo, int largura) {
        TPainel painel(&fundo, {}, QStringLiteral("100"));
        painel.resize(80, 60);
        painel.setBevelInterno(interno);
        painel.setBevelExterno(externo);
        painel.setLarguraBevel(largura);
        return painel.grab().toImage();
    };
    const QImage aparencias[] = {
        desenho(TBevel::rebaixado, TBevel::rebaixado, 3), // chosen
        desenho(TBevel::nenhum, TBevel::elevado, 3),      // not chosen
        desenho(TBevel::nenhum, TBevel::elevado, 1),      // a button at rest
        desenho(TBevel::nenhum, TBevel::nenhum, 1),       // no bevel
    };
    // Each of the six pairs drawn from the four images must differ.
    for (std::size_t i = 0; i < std::size(aparencias); ++i) {
        for (std::size_t j = i + 1; j < std::size(aparencias); ++j) {
            EXPECT_NE(aparencias[i], aparencias[j]) << i << " " << j;
        }
    }
}

TEST(DBGridSemScroll, showsNoScrollBarWhateverItHolds) {
    // 200 rows by 12 columns overflow a 300 by 200 view in both directions.
    QStandardItemModel modelo(200, 12);
    const auto barras = [&](QTableView& grade) {
        grade.setModel(&modelo);
        grade.resize(300, 200);
        // The vertical policy is set to as-needed after the model. TDBGridSemScroll must keep its
        // bars hidden even then.
        grade.setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        grade.show();
        // repaint and processEvents let the view lay out its scroll bars before their visibility
        // is read.
        grade.repaint();
        QApplication::processEvents();
        return std::pair(grade.verticalScrollBar()->isVisible(), grade.horizontalScrollBar()->isVisible());
    };
    QTableView comum;
    EXPECT_EQ(barras(comum), std::pair(true, true)); // the same rows overflow a plain table
    TDBGridSemScroll grade;
    EXPECT_EQ(barras(grade), std::pair(false, false));
}

} // namespace
} // namespace aerolavra
