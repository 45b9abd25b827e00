// The power-off screen, with the machine's side (power-off, terminal, sleeps) replaced: no test
// ever switches anything off.

#include <QTest>

#include "records/banco_teste.h"
#include "screens/menu/desligar.h"
#include "util/sistema.h"

namespace aerolavra::teste {
namespace {

// Replaces the screen's machine actions with three functions: power-off is counted and refused,
// the terminal is counted and reported as started, and each wait records its length.
class Desligar : public BancoTeste {
protected:
    Desligar() {
        tela.sistema = {
            [this] {
                ++desligamentos;
                return false; // refused: the screen stays as it is
            },
            [this] {
                ++terminais;
                return true;
            },
            [this](int milissegundos) { esperas.push_back(milissegundos); },
        };
    }

    // Each click on the title counts one toward the seventh tap that reveals the hidden panel.
    void tocarTitulo(int vezes) {
        for (int i = 0; i < vezes; ++i) {
            QTest::mouseClick(tela.pnTitulo, Qt::LeftButton);
        }
    }

    void tocarPainel() {
        // The panel only acts once revealed, so a hidden panel fails the test instead of taking a
        // silent click.
        ASSERT_TRUE(tela.pnChamaExplorer->isVisible());
        QTest::mouseClick(tela.pnChamaExplorer, Qt::LeftButton);
    }

    int desligamentos = 0;
    int terminais = 0;
    int encerramentos = 0;
    std::vector<int> esperas;
    // Declared after the counters so they are initialised before the screen is built; the callback
    // counts program endings.
    TfmDesligar tela{dm, [this] { ++encerramentos; }};
};

TEST_F(Desligar, everySeventhTitleTapRevealsTheHiddenPanelUntilTheNext) {
    // Seven taps reveal the panel and the eighth hides it again; 13 taps leave it hidden and 14
    // reveal it again.
    const std::pair<int, bool> casos[] = {{6, false}, {7, true}, {8, false}, {13, false}, {14, true}};
    for (const auto& [toques, visivel] : casos) {
        tela.show();
        EXPECT_EQ(tela.tag, 0) << "a new showing starts the count again";
        EXPECT_FALSE(tela.pnChamaExplorer->isVisible());
        tocarTitulo(toques);
        EXPECT_EQ(tela.pnChamaExplorer->isVisible(), visivel) << toques;
        EXPECT_TRUE(tela.isVisible());
        // Closing makes the next case start from a new showing with the count at zero.
        tela.fecharForm();
    }
    EXPECT_EQ(terminais + encerramentos + desligamentos, 0);
}

TEST_F(Desligar, theThirdTouchOfTheHiddenPanelStartsATerminalAndEndsTheProgram) {
    tela.show();
    const QRect painel = tela.pnChamaExplorer->geometry();
    EXPECT_EQ(painel.size(), QSize(185, 30));
    EXPECT_EQ(painel.left(), 2);
    EXPECT_EQ(painel.bottom(), tela.height() - 3);
    // The first two touches of the revealed panel hide it again but start nothing.
    for (int toque = 1; toque <= 2; ++toque) {
        tocarTitulo(7);
        tocarPainel();
        EXPECT_FALSE(tela.pnChamaExplorer->isVisible()) << toque;
        EXPECT_EQ(terminais, 0);
        EXPECT_TRUE(tela.isVisible());
    }
    // A new showing starts both counts again: three touches are needed once more.
    tela.fecharForm();
    tela.show();
    for (int toque = 1; toque <= 2; ++toque) {
        tocarTitulo(7);
        tocarPainel();
    }
    EXPECT_EQ(terminais, 0);
    EXPECT_TRUE(dm.adoConexao().isOpen());
    // The third touch starts one terminal, ends the program once, hides the screen and closes the
    // database connection, with no power-off.
    tocarTitulo(7);
    tocarPainel();
    EXPECT_EQ(terminais, 1);
    EXPECT_EQ(encerramentos, 1);
    EXPECT_FALSE(tela.isVisible());
    EXPECT_FALSE(dm.adoConexao().isOpen());
    EXPECT_EQ(desligamentos, 0);
}

TEST_F(Desligar, f8OnTheMenuTakesTheMaintenanceExitAtOnce) {
    // The maintenance exit runs at once, with no taps needed.
    tela.sairParaManutencao();
    EXPECT_EQ(terminais, 1);
    EXPECT_EQ(encerramentos, 1);
    EXPECT_FALSE(dm.adoConexao().isOpen());
}

TEST_F(Desligar, confirmDisconnectsWaitsElevenTimesAndSwitchesTheMachineOff) {
    tela.show();
    QTest::mouseClick(tela.pnConfirmar, Qt::LeftButton);
    // Confirm waits eleven times for 150 each before calling power-off.
    EXPECT_EQ(esperas, std::vector<int>(11, 150));
    EXPECT_EQ(desligamentos, 1);
    EXPECT_EQ(encerramentos, 0);
    EXPECT_FALSE(dm.adoConexao().isOpen());
    // Refused by the system: the screen keeps its shutting-down look.
    EXPECT_TRUE(tela.isVisible());
    EXPECT_EQ(tela.titulo(), "D e s l i g a n d o");
    EXPECT_FALSE(tela.pnConfirmar->isVisible());
    EXPECT_FALSE(tela.pnCancelar->isVisible());
    EXPECT_TRUE(tela.pnAguarde->isVisible());
    EXPECT_EQ(tela.pnAguarde->pos(), QPoint(12, 56));
    EXPECT_EQ(tela.pnAguarde->legenda(), ". . .    A g u a r d e    . . .");
    // and the maintenance exit still works
    for (int toque = 0; toque < 3; ++toque) {
        tocarTitulo(7);
        tocarPainel();
    }
    EXPECT_EQ(terminais, 1);
}

TEST_F(Desligar, cancelOnlyClosesTheScreen) {
    tela.show();
    QTest::mouseClick(tela.pnCancelar, Qt::LeftButton);
    EXPECT_FALSE(tela.isVisible());
    EXPECT_TRUE(dm.adoConexao().isOpen());
    EXPECT_EQ(terminais + encerramentos + desligamentos, 0);
    EXPECT_TRUE(esperas.empty());
}

TEST_F(Desligar, confirmInDesenvolvedorModeEndsTheProgramAndLeavesTheMachineOn) {
    // The fixture runs in developer mode for this test; confirm keeps the same waits but ends the
    // program instead of switching the machine off.
    ASSERT_TRUE(modoDesenvolvedor());
    tela.show();
    QTest::mouseClick(tela.pnConfirmar, Qt::LeftButton);
    EXPECT_EQ(esperas, std::vector<int>(11, 150));
    EXPECT_EQ(desligamentos, 0);
    EXPECT_EQ(encerramentos, 1);
    EXPECT_FALSE(tela.isVisible());
}

} // namespace
} // namespace aerolavra::teste
