// The job screen's view state, without a display: zoom, latches, taps, pan, the whole-job view
// and how a frame lays the map.

#include <gtest/gtest.h>

#include <vector>

#include "screens/job/visao_trabalho.h"

namespace aerolavra {
namespace {

// Exercises the job screen's view state with no display: each test builds a TVisaoTrabalho, sets
// its public fields or calls its buttons, and reads back the zoom, the two zoom latches, the pixel
// offsets, the view size and window, and the layout disporMapa returns. A zoom button latches
// itself and leaves whole-job mode, a map tap re-centres and repeats a latched step, and the
// arrows pan by fixed amounts until voltarNormal resumes following. trabalhoInteiro frames the
// sprayed extent north up. Once panned, disporMapa keeps the last unpanned place and heading while
// the aircraft moves on.
TEST(VisaoTrabalho, zoomOutLadderFromOneStopsAtTwoHundredths) {
    TVisaoTrabalho v;
    // From 1.0 the ladder drops by 0.2 down to 0.2, then to 0.1, then by 0.01 down to 0.02, where
    // it holds for the last two steps.
    const std::vector<double> esperados = {0.8,  0.6,  0.4,  0.2,  0.1,  0.09, 0.08, 0.07,
                                           0.06, 0.05, 0.04, 0.03, 0.02, 0.02, 0.02};
    for (std::size_t i = 0; i < esperados.size(); ++i) {
        v.zoomOut();
        EXPECT_NEAR(v.zoom, esperados[i], 1e-9) << "step " << i + 1;
    }
    // Zooming in has no upper limit.
    v.zoom = 1.0;
    for (int i = 0; i < 50; ++i) {
        v.zoomIn();
    }
    // Each zoomIn adds 0.2 here: 1.0 + 50 × 0.2 = 11.0.
    EXPECT_NEAR(v.zoom, 11.0, 1e-9);
}

TEST(VisaoTrabalho, eachZoomButtonLatchesItselfAndReleasesTheOther) {
    TVisaoTrabalho v;
    v.modoTrabalhoInteiro = true;
    v.zoomIn();
    EXPECT_TRUE(v.zoomInTravado);
    EXPECT_FALSE(v.zoomOutTravado);
    EXPECT_FALSE(v.modoTrabalhoInteiro);
    // One zoomIn from 1.0 gives 1.2 and also clears modoTrabalhoInteiro.
    EXPECT_NEAR(v.zoom, 1.2, 1e-12);
    v.modoTrabalhoInteiro = true;
    v.zoomOut();
    EXPECT_FALSE(v.zoomInTravado);
    EXPECT_TRUE(v.zoomOutTravado);
    EXPECT_FALSE(v.modoTrabalhoInteiro);
    // A zoomOut from 1.2 steps back to 1.0.
    EXPECT_NEAR(v.zoom, 1.0, 1e-12);
    // "C e n t r a l i z a r" keeps the latch; the whole-job button releases both.
    v.voltarNormal();
    EXPECT_TRUE(v.zoomOutTravado);
    // An empty extent is enough: the latches are released even though nothing is framed.
    v.trabalhoInteiro(TExtensao{}, 20, {0, 0});
    EXPECT_FALSE(v.zoomInTravado);
    EXPECT_FALSE(v.zoomOutTravado);
}

TEST(VisaoTrabalho, tapCentresTheTappedPointAndALatchedZoomStepsFirst) {
    // The expected offsets are in screen pixels on the 500 × 500 view: x is the centre minus the
    // tap and y is the tap minus the centre, so (400, 100) gives 250 − 400 = −150 and 100 − 250 =
    // −150.
    const struct {
        const char* caso;
        double x, y;
        bool travarZoomOut, travarZoomIn;
        double zoom, deslX, deslY;
    } casos[] = {
        {"the centre keeps following", 250, 250, false, false, 1.0, 0, 0},
        {"upper right", 400, 100, false, false, 1.0, -150, -150},
        {"lower left", 50, 450, false, false, 1.0, 200, 200},
        {"centre with zoom out latched", 250, 250, true, false, 0.6, 0, 0}, // the button took one step
        {"right edge with zoom in latched", 500, 250, false, true, 1.4, -250, 0},
    };
    for (const auto& c : casos) {
        TVisaoTrabalho v;
        v.inicializarGL(500, 500);
        if (c.travarZoomOut) {
            v.zoomOut();
        }
        if (c.travarZoomIn) {
            v.zoomIn();
        }
        v.modoTrabalhoInteiro = true;
        // With a latch set, the tap repeats that button's step: 0.8 becomes 0.6 and 1.2 becomes
        // 1.4.
        v.tocarMapa(c.x, c.y);
        EXPECT_FALSE(v.modoTrabalhoInteiro) << c.caso;
        EXPECT_NEAR(v.zoom, c.zoom, 1e-12) << c.caso;
        EXPECT_DOUBLE_EQ(v.deslocamentoX, c.deslX) << c.caso;
        EXPECT_DOUBLE_EQ(v.deslocamentoY, c.deslY) << c.caso;
        // In these cases mapaDeslocado is true exactly when either offset is non-zero.
        EXPECT_EQ(v.mapaDeslocado(), c.deslX != 0 || c.deslY != 0) << c.caso;
    }
}

TEST(VisaoTrabalho, arrowsStopFollowingAndCentringResumesAtZoomOneInPixels) {
    const struct {
        const char* seta;
        void (TVisaoTrabalho::*acao)();
        double deslX, deslY;
    } setas[] = {
        {"cima", &TVisaoTrabalho::setaCima, 0, -50},
        {"baixo", &TVisaoTrabalho::setaBaixo, 0, 50},
        {"direita", &TVisaoTrabalho::setaDireita, -50, 0},
        {"esquerda", &TVisaoTrabalho::setaEsquerda, 50, 0},
    };
    for (const auto& s : setas) {
        TVisaoTrabalho v;
        v.inicializarGL(500, 500);
        TExtensao e;
        e.incluir({0, 0});
        e.incluir({300, 100});
        // Frames a 300 × 100 extent in metres, and the zoomIn that follows leaves whole-job mode.
        v.trabalhoInteiro(e, 20, {300, 100});
        v.zoomIn();
        // Offsets are zeroed so that each arrow's 50-pixel step is read on its own.
        v.deslocamentoX = v.deslocamentoY = 0;
        (v.*s.acao)();
        EXPECT_EQ(v.deslocamentoX, s.deslX) << s.seta;
        EXPECT_EQ(v.deslocamentoY, s.deslY) << s.seta;
        EXPECT_TRUE(v.mapaDeslocado()) << s.seta;
        // voltarNormal returns to zoom 1.0 and to the 500-pixel view with a window of ±250.
        v.voltarNormal();
        EXPECT_FALSE(v.mapaDeslocado()) << s.seta;
        EXPECT_EQ(v.zoom, 1.0);
        EXPECT_EQ(v.tamanhoVisao, 500);
        EXPECT_EQ(v.janela.esquerda, -250) << "the metre projection is dropped";
        EXPECT_EQ(v.janela.topo, 250);
        EXPECT_FALSE(v.modoTrabalhoInteiro);
    }
}

TEST(VisaoTrabalho, wholeJobFramesTheSprayedExtentWithItsMargin) {
    TExtensao e;
    e.incluir({1000, 2000});
    e.incluir({1800, 2300}); // 800 x 300
    TVisaoTrabalho v;
    v.zoom = 2.2;
    ASSERT_TRUE(v.trabalhoInteiro(e, 20, {1500, 2100}));
    // The side is half the swath width plus six widths plus the extent's 800 width: 10 + 120 + 800
    // = 930.
    const double lado = 20.0 / 2 + 6 * 20 + 800;
    EXPECT_TRUE(v.modoTrabalhoInteiro);
    EXPECT_EQ(v.zoom, 1.0);
    EXPECT_DOUBLE_EQ(v.tamanhoVisao, lado);
    EXPECT_DOUBLE_EQ(v.janela.esquerda, -lado / 2);
    EXPECT_DOUBLE_EQ(v.janela.topo, lado / 2);
    // The extent's centre is (1400, 2150), so the offsets are the fix minus that centre: 100 and
    // −50.
    EXPECT_DOUBLE_EQ(v.deslocamentoX, 1500 - 1400);
    EXPECT_DOUBLE_EQ(v.deslocamentoY, 2100 - 2150);
    // A frame then puts the centre of the extent in the centre of the view.
    const TVisaoTrabalho::Disposicao d = v.disporMapa({1500, 2100});
    // paraVista takes the extent's centre, measured from the frame origin, to the middle of the
    // view.
    const PontoPlano centro = d.paraVista.aplicar(1400 - d.origem.x, 2150 - d.origem.y);
    EXPECT_NEAR(centro.x, 0, 1e-9);
    EXPECT_NEAR(centro.y, 0, 1e-9);
    EXPECT_EQ(d.rotacao, 0) << "the whole job is north up";

    // Nothing sprayed: only the latches go.
    TVisaoTrabalho novo;
    novo.zoomIn();
    // With an empty extent it returns false.
    EXPECT_FALSE(novo.trabalhoInteiro(TExtensao{}, 20, {0, 0}));
    EXPECT_FALSE(novo.zoomInTravado);
    EXPECT_FALSE(novo.modoTrabalhoInteiro);
    // The zoom stays 1.2 and the view keeps its default 500.
    EXPECT_NEAR(novo.zoom, 1.2, 1e-12);
    EXPECT_EQ(novo.tamanhoVisao, 500);
}

// Following heading-up the map turns by the heading about the last fix; once panned it keeps the
// place and heading of the last frame before the pan while the aircraft moves on.
TEST(VisaoTrabalho, panFreezesThePlaceAndHeadingOfTheMap) {
    TVisaoTrabalho v;
    v.rumoAtual = 30;
    TVisaoTrabalho::Disposicao d = v.disporMapa({100, 200});
    EXPECT_EQ(d.rotacao, 30);
    EXPECT_EQ(d.origem.x, 100);
    EXPECT_EQ(d.origem.y, 200);
    // The fixed centre holds the negated x of the fix that was framed.
    EXPECT_EQ(v.centroFixoX, -100);
    EXPECT_EQ(v.rumoFixo, 30);

    // The pan freezes the frame, so the new fix and heading 75 below do not move the map.
    v.setaDireita();
    v.rumoAtual = 75;
    d = v.disporMapa({180, 260});
    EXPECT_EQ(d.rotacao, 30) << "the heading of the last frame before the pan";
    EXPECT_EQ(d.origem.x, 100) << "the place of the last frame before the pan";
    EXPECT_EQ(d.origem.y, 200);

    // Turning heading-up off gives north up even while the map is panned.
    v.aviaoUp = false;
    d = v.disporMapa({180, 260});
    EXPECT_EQ(d.rotacao, 0) << "north up";

    // Ending the pan resumes following, and the frame takes the newest fix and heading.
    v.voltarNormal();
    v.aviaoUp = true;
    d = v.disporMapa({180, 260});
    EXPECT_EQ(d.rotacao, 75);
    EXPECT_EQ(d.origem.x, 180);
}

} // namespace
} // namespace aerolavra
