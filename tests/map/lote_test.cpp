/*
 * Checks how montarLote turns a list of swath segments into one frame's batched arrays. Each
 * rectangle becomes four corners placed relative to the given origin, and its outline becomes
 * index pairs within its block. Path lines go to their own vertex array, with their own colours
 * and a flag for a single colour. Segments are split into depth blocks of segmentosPorBloco, and
 * each block records where its corners, indices and path vertices start and how many there are.
 * Within a block, later segments get a nearer depth, so the order of drawing is kept.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "map/lote.h"

using namespace aerolavra;

namespace {

// Builds a segment from a fix, a length and a bearing in degrees clockwise from north: sin gives
// the east part and cos the north part, so 90 gives direction (1, 0) and -135 gives (-0.707,
// -0.707). The end point is left unset; only the path cases below set it.
SegmentoFaixa faixa(pontoMapa inicio, double distancia, double rumo, double largura,
                    EstiloSegmento estilo = EstiloSegmento::verdeBorda) {
    SegmentoFaixa s;
    s.estilo = estilo;
    s.inicio = inicio;
    s.distancia = distancia;
    s.rumo = rumo;
    s.direcao = {static_cast<float>(std::sin(rumo * M_PI / 180)), static_cast<float>(std::cos(rumo * M_PI / 180))};
    s.largura = largura;
    return s;
}

// The corners are floats taken relative to a nearby origin, so 1e-3 allows for rounding in the
// float math.
void esperarVertice(const VerticeLote& v, float x, float y, const char* nome) {
    EXPECT_NEAR(v.x, x, 1e-3) << nome;
    EXPECT_NEAR(v.y, y, 1e-3) << nome;
}

} // namespace

TEST(Lote, rectangleStartsAtItsFixAndRunsAlongTheBearingRelativeToTheOrigin) {
    const TListaSegmentos segmentos = {
        faixa({1000, 500}, 20, 90, 10),   // east
        faixa({1000, 500}, 20, -135, 10), // south-west
    };
    LoteQuadro lote;
    // The origin (990, 510) puts the fix (1000, 500) at (10, -10). With width 10 and half width 5,
    // the east rectangle runs from x 10 to 30, with its left side at y -5 and its right side at y
    // -15.
    montarLote(segmentos, 990, 510, lote);
    ASSERT_EQ(lote.cantos.size(), 8u);
    // p1, p2, p4, p3: left start, left end, right end, right start, seen along the travel.
    esperarVertice(lote.cantos[0], 10, -5, "p1 leste");
    esperarVertice(lote.cantos[1], 30, -5, "p2 leste");
    esperarVertice(lote.cantos[2], 30, -15, "p4 leste");
    esperarVertice(lote.cantos[3], 10, -15, "p3 leste");
    const float r = 0.70710678f;
    // For the south-west pass the left normal of (-r, -r) is (r, -r), so p1 is the fix plus 5
    // times that, and p2 adds 20 times the direction.
    esperarVertice(lote.cantos[4], 10 + 5 * r, -10 - 5 * r, "p1 sudoeste");
    esperarVertice(lote.cantos[5], 10 + 5 * r - 20 * r, -10 - 5 * r - 20 * r, "p2 sudoeste");
    // The outline runs p1, p3, p4, p2 back to p1 for each rectangle, within its block.
    EXPECT_EQ(lote.bordas, (std::vector<std::uint32_t>{0, 3, 3, 2, 2, 1, 1, 0, 4, 7, 7, 6, 6, 5, 5, 4}));
    // Both segments are verdeBorda, so one colour serves the whole batch: green with alpha 0.4.
    EXPECT_TRUE(lote.corUnica);
    EXPECT_EQ(lote.cores[0].g, 1);
    EXPECT_FLOAT_EQ(lote.cores[0].a, 0.4f);
}

TEST(Lote, ranksGrowWithTheOrderAndRestartInEachDepthBlock) {
    TListaSegmentos segmentos;
    // There are segmentosPorBloco + 3 segments, so the last three fall into a second block.
    // Because the styles are mixed, corUnica must be false.
    for (std::size_t i = 0; i < segmentosPorBloco + 3; ++i) {
        SegmentoFaixa s =
            faixa({0, static_cast<float>(i)}, 1, 0, 4, i % 3 == 0 ? EstiloSegmento::verde : EstiloSegmento::verdeBorda);
        if (i % 5 == 1) {
            s.estilo = EstiloSegmento::percurso;
            s.fim = {0, static_cast<float>(i + 1)};
        }
        if (i == segmentosPorBloco + 1) {
            s.estilo = EstiloSegmento::amareloBorda;
        }
        segmentos.push_back(s);
    }
    LoteQuadro lote;
    montarLote(segmentos, 0, 0, lote);
    ASSERT_EQ(lote.blocos.size(), 2u);
    EXPECT_FALSE(lote.corUnica);

    std::size_t cantos = 0, indices = 0, percurso = 0;
    for (const BlocoLote& b : lote.blocos) {
        EXPECT_EQ(b.primeiroCanto, cantos);
        EXPECT_EQ(b.primeiroIndice, indices);
        EXPECT_EQ(b.primeiroPercurso, percurso);
        cantos += b.quantidadeCantos;
        indices += b.quantidadeIndices;
        percurso += b.quantidadePercurso;
        // Indices stay within the block's own corners.
        for (std::size_t i = b.primeiroIndice; i < b.primeiroIndice + b.quantidadeIndices; ++i) {
            EXPECT_LT(lote.bordas[i], b.quantidadeCantos);
        }
        // Later segments lie nearer, strictly, and within the depth range.
        float anterior = 0;
        // The step is 4 because each rectangle has four corners sharing one depth.
        for (std::size_t i = b.primeiroCanto; i < b.primeiroCanto + b.quantidadeCantos; i += 4) {
            EXPECT_GT(lote.cantos[i].z, anterior);
            EXPECT_LT(lote.cantos[i].z, 1);
            anterior = lote.cantos[i].z;
        }
    }
    EXPECT_EQ(cantos, lote.cantos.size());
    EXPECT_EQ(indices, lote.bordas.size());
    EXPECT_EQ(percurso, lote.percurso.size());
    // The three segments of the second block add 4 corners per rectangle and 2 vertices per path
    // line.
    EXPECT_EQ(lote.blocos[1].quantidadeCantos / 4 + lote.blocos[1].quantidadePercurso / 2, 3u);
    // A path line between two rectangles takes the rank between theirs.
    EXPECT_GT(lote.percurso[0].z, lote.cantos[0].z);
    EXPECT_LT(lote.percurso[0].z, lote.cantos[4].z);
}
