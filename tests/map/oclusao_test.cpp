// Which segments a frame drawn without blending may leave out: those whose every pixel lies under
// the fills of later segments. Here one unit of the map is one pixel of a 101 x 101 frame whose
// pixel centres lie on whole units, unless a case zooms or turns it; the pixels themselves are
// compared with GL in the job screen's drawing tests.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "map/geometria.h"
#include "map/oclusao.h"

using namespace aerolavra;

namespace {

SegmentoFaixa faixa(double x0, double y0, double x1, double y1, double largura,
                    EstiloSegmento estilo = EstiloSegmento::verdeBorda) {
    SegmentoFaixa s;
    s.estilo = estilo;
    s.inicio = {static_cast<float>(x0), static_cast<float>(y0)};
    s.fim = {static_cast<float>(x1), static_cast<float>(y1)};
    s.distancia = calcularDistancia(s.inicio, s.fim);
    s.rumo = calcularRumo(s.inicio, s.fim);
    s.direcao = direcaoRumo(s.inicio, s.fim);
    s.largura = largura;
    return s;
}

SegmentoFaixa percurso(double x0, double y0, double x1, double y1) {
    return faixa(x0, y0, x1, y1, 0, EstiloSegmento::percurso);
}

TCorteVista corte(double zoom = 1, double rotacao = 0) {
    TCorteVista c;
    c.paraVista.escalar(zoom);
    c.paraVista.rotacionar(rotacao);
    c.vista = {-50.5, 50.5, -50.5, 50.5};
    return c;
}

// The first segment of the list, under the others drawn after it: is it left out?
bool enterrado(const TListaSegmentos& segmentos, const TCorteVista& c = corte(), int lado = 101) {
    TMemoriaOclusao memoria;
    TListaSegmentos aparentes;
    descartarEncobertos(segmentos, c, lado, lado, memoria, aparentes);
    // Every later segment always shows here.
    EXPECT_GE(aparentes.size(), segmentos.size() - 1);
    return aparentes.size() < segmentos.size();
}

constexpr auto semBorda = EstiloSegmento::verde;

} // namespace

TEST(Oclusao, leavesOutOnlyWhatLaterFillsCoverWithAllItsLinePixels) {
    const SegmentoFaixa passada = faixa(0, -20, 0, 20, 20);
    const struct {
        const char* caso;
        TListaSegmentos segmentos; // the first is the one in question
        bool enterrado;
    } casos[] = {
        {"the same swath flown again", {passada, passada}, true},
        {"the same swath without outline, later without either",
         {faixa(0, -20, 0, 20, 20, semBorda), faixa(0, -20, 0, 20, 20, semBorda)},
         true},
        {"its outline shows beside a later fill of the same size",
         {passada, faixa(0, -20, 0, 20, 20, semBorda)},
         false},
        {"another colour over it", {passada, faixa(0, -20, 0, 20, 20, EstiloSegmento::amareloBorda)}, true},
        {"inside a wider and longer swath", {faixa(0, -10, 0, 10, 10), faixa(0, -20, 0, 20, 30)}, true},
        {"an outline one pixel inside the later edge may still show",
         {faixa(0, -10, 0, 10, 28), faixa(0, -20, 0, 20, 30)},
         false},
        {"an outline one and a half pixels inside does not",
         {faixa(0, -10, 0, 10, 27), faixa(0, -20, 0, 20, 30)},
         true},
        {"a fill without outline one pixel inside",
         {faixa(0, -10, 0, 10, 28, semBorda), faixa(0, -20, 0, 20, 30)},
         true},
        {"an end one pixel inside the later end", {faixa(0, -10, 0, 19, 10), faixa(0, -20, 0, 20, 30)}, false},
        {"a later path line covers nothing", {passada, percurso(0, -20, 0, 20)}, false},
        {"a path line inside a later swath", {percurso(0, -10, 0, 10), passada}, true},
        {"a path line crossing the later edge", {percurso(0, 0, 20, 0), passada}, false},
        {"two later swaths side by side cover it together",
         {faixa(0, -10, 0, 10, 10), faixa(-6, -20, -6, 20, 14), faixa(6, -20, 6, 20, 14)},
         true},
        {"a gap between them shows it",
         {faixa(0, -10, 0, 10, 10), faixa(-8, -20, -8, 20, 14), faixa(8, -20, 8, 20, 14)},
         false},
        {"a later swath across it covers only its middle", {passada, faixa(-30, 0, 30, 0, 10)}, false},
        {"a wider swath is not buried by a narrower one after it", {faixa(0, -20, 0, 20, 30), passada}, false},
        {"only its pixels inside the frame count", {faixa(0, 30, 0, 80, 10), faixa(0, 25, 0, 52, 20)}, true},
        {"wholly outside the frame", {faixa(70, 0, 90, 0, 10)}, true},
        // A width below zero (a job brought from elsewhere) turns the quad over, same pixels.
        {"a swath turned over is not buried by a narrower one",
         {faixa(0, -10, 0, 10, -30), faixa(0, -20, 0, 20, 20)},
         false},
        {"a swath turned over buries what it covers", {faixa(0, -10, 0, 10, 10), faixa(0, -20, 0, 20, -30)}, true},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(enterrado(c.segmentos), c.enterrado) << c.caso;
    }
}

TEST(Oclusao, marginsAreInPixelsOfTheFrameWhateverTheZoomAndTurn) {
    // At zoom 2 the outline one metre inside the later edge lies two pixels inside it.
    const TListaSegmentos umMetro = {faixa(0, -10, 0, 10, 18), faixa(0, -12, 0, 12, 20)};
    EXPECT_FALSE(enterrado(umMetro, corte(1)));
    EXPECT_TRUE(enterrado(umMetro, corte(2)));
    EXPECT_TRUE(enterrado(umMetro, corte(2, 37)));
    EXPECT_FALSE(enterrado(umMetro, corte(0.5, 37)));
    // A diagonal pass under the same pass flown again, and under a wider one.
    const SegmentoFaixa diagonal = faixa(-10, -10, 10, 10, 12);
    EXPECT_TRUE(enterrado({diagonal, diagonal}, corte(1, 20)));
    EXPECT_TRUE(enterrado({diagonal, faixa(-12, -12, 12, 12, 16)}, corte(1, 20)));
    EXPECT_FALSE(enterrado({diagonal, faixa(-12, -12, 12, 12, 13)}, corte(1, 20)));
}

TEST(Oclusao, keepsTheOrderAndEverySegmentWhenTheFrameStretchesOneAxis) {
    const SegmentoFaixa passada = faixa(0, -20, 0, 20, 20);
    TListaSegmentos segmentos = {faixa(0, -10, 0, 10, 10), passada, percurso(0, 20, 40, 20),
                                 faixa(0, -5, 0, 5, 4, semBorda), passada};
    for (std::size_t i = 0; i < segmentos.size(); ++i) {
        segmentos[i].indice = i;
    }
    TMemoriaOclusao memoria;
    TListaSegmentos aparentes;
    descartarEncobertos(segmentos, corte(), 101, 101, memoria, aparentes);
    std::vector<std::size_t> indices;
    for (const SegmentoFaixa& s : aparentes) {
        indices.push_back(s.indice);
    }
    EXPECT_EQ(indices, (std::vector<std::size_t>{2, 4}));

    // The window on 101 x 50 pixels: a unit is not as long across as up, and nothing is left out.
    descartarEncobertos(segmentos, corte(), 101, 50, memoria, aparentes);
    EXPECT_EQ(aparentes.size(), segmentos.size());
}
