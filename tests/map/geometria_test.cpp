/*
 * Tests the planar map helpers: the bearing between two points and its unit direction vector,
 * dropping noise under half a metre, planar distance, the decimation step for an update rate,
 * swath widening by overspray, and unpacking a packed colour into float channels. Points are
 * single-precision pontoMapa values, and results are compared as doubles, mostly with tolerances.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "map/geometria.h"

using namespace aerolavra;

namespace {

struct CasoRumo {
    std::string nome;
    pontoMapa de;
    pontoMapa para;
    double rumo;
};

} // namespace

TEST(Geometria, bearingIsClockwiseFromNorthInTheRangeOfARotationAngle) {
    // Bearings go from −270 (excluded) to 90 (included), so southeast is written −225 rather than
    // 135. Components under 0.5 m are dropped before the angle is taken. The 0.5 m case keeps its
    // component: atan(0.5 / −10) ≈ −2.862°, minus 180 gives ≈ −182.862.
    const CasoRumo casos[] = {
        {"nordeste", {0, 0}, {10, 10}, 45},
        {"sudeste", {0, 0}, {10, -10}, -225},
        {"sudoeste", {0, 0}, {-10, -10}, -135},
        {"noroeste", {0, 0}, {-10, 10}, -45},
        {"norte", {0, 0}, {0, 10}, 0},
        {"sul", {0, 0}, {0, -10}, 180},
        {"sul com resíduo em x", {0, 0}, {0.4f, -10}, 180},
        {"leste", {0, 0}, {10, 0}, 90},
        {"oeste", {0, 0}, {-10, 0}, -90},
        {"mesmo lugar", {5, 5}, {5, 5}, 0},
        {"resíduo em x", {0, 0}, {0.3f, 10}, 0},
        {"resíduo em y", {0, 0}, {-10, 0.2f}, -90},
        {"resíduo em y ao sul de quase leste", {0, 0}, {10, -0.4f}, 90},
        {"meio metro não é resíduo", {0, 0}, {0.5f, -10}, std::atan(0.5 / -10) * 180 / M_PI - 180},
        {"longe da origem", {-5251471.5f, -2500428.5f}, {-5251461.5f, -2500418.5f}, 45},
    };
    for (const CasoRumo& c : casos) {
        const double rumo = calcularRumo(c.de, c.para);
        EXPECT_NEAR(rumo, c.rumo, 1e-9) << c.nome;
        // The direction of travel that the batched drawing turns the swaths to.
        const pontoMapa direcao = direcaoRumo(c.de, c.para);
        EXPECT_NEAR(direcao.x, std::sin(rumo * M_PI / 180), 1e-6) << c.nome;
        EXPECT_NEAR(direcao.y, std::cos(rumo * M_PI / 180), 1e-6) << c.nome;
        if (rumo != 180) { // due south is the one bearing written outside the range
            EXPECT_GT(rumo, -270) << c.nome;
            EXPECT_LE(rumo, 90) << c.nome;
        }
    }
}

// A magnitude under 0.5 becomes 0. A magnitude of 0.5 or more is kept with its sign.
TEST(Geometria, residueIsOnlyTheNoiseUnderHalfAMetre) {
    EXPECT_EQ(desprezarResiduo(0), 0);
    EXPECT_EQ(desprezarResiduo(0.49), 0);
    EXPECT_EQ(desprezarResiduo(-0.49), 0);
    EXPECT_EQ(desprezarResiduo(0.5), 0.5);
    EXPECT_EQ(desprezarResiduo(-0.5), -0.5);
    EXPECT_EQ(desprezarResiduo(1e-9), 0);
    EXPECT_EQ(desprezarResiduo(-120.25), -120.25);
}

// Distance is plain Euclidean, 3-4-5 in either direction, with no residue dropping.
TEST(Geometria, distanceIsPlanarWithoutRoundingSmallDifferences) {
    EXPECT_DOUBLE_EQ(calcularDistancia({0, 0}, {3, 4}), 5);
    EXPECT_DOUBLE_EQ(calcularDistancia({3, 4}, {0, 0}), 5);
    EXPECT_EQ(calcularDistancia({7, 7}, {7, 7}), 0);
    EXPECT_DOUBLE_EQ(calcularDistancia({0, 0}, {0.25f, 0}), 0.25); // no residue rule here
    // Far from the origin the single-precision positions still give the exact metre difference.
    EXPECT_DOUBLE_EQ(calcularDistancia({-5251471.5f, -2500428.5f}, {-5251471.5f, -2500228.5f}), 200);
}

// The step falls as the rate rises: 10 gives 10, 50 gives 6, 100 gives 1, 110 and 119 give 0. A
// rate of 0 gives 11 and 15 gives 10.
TEST(Geometria, decimationStepFollowsTheUpdateRate) {
    const std::pair<int, int> casos[] = {{10, 10}, {50, 6}, {100, 1}, {110, 0}, {119, 0}, {0, 11}, {15, 10}};
    for (const auto& [taxa, passo] : casos) {
        EXPECT_EQ(passoLeituras(taxa), passo) << taxa;
    }
}

// The width grows by a percentage: 18 × 1.5 = 27 and 20 × 1.125 = 22.5. The packed colour keeps
// red in its lowest byte, so 0x00336699 gives red 0x99, green 0x66 and blue 0x33, each divided by
// 255. Alpha is passed through as given.
TEST(Geometria, widthGrowsByTheOversprayAndPackedColoursHaveRedLowest) {
    EXPECT_DOUBLE_EQ(larguraAumentada(18, 0), 18);
    EXPECT_DOUBLE_EQ(larguraAumentada(18, 50), 27);
    EXPECT_DOUBLE_EQ(larguraAumentada(20, 12.5), 22.5);

    const CorGL amarela = corEmpacotada(corAmarela, alfaFaixa);
    EXPECT_EQ(amarela.r, 1);
    EXPECT_EQ(amarela.g, 1);
    EXPECT_EQ(amarela.b, 0);
    EXPECT_FLOAT_EQ(amarela.a, 0.4f);
    const CorGL cor = corEmpacotada(0x00336699, 1);
    EXPECT_FLOAT_EQ(cor.r, 0x99 / 255.0f);
    EXPECT_FLOAT_EQ(cor.g, 0x66 / 255.0f);
    EXPECT_FLOAT_EQ(cor.b, 0x33 / 255.0f);
}
