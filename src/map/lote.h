#pragma once
// A frame's segments as vertex arrays, so that the GL layer draws a whole track with a few
// glDrawArrays calls instead of one glBegin/glEnd per rectangle and per line.
//
// The picture must be the one that drawing the segments one by one gives, and with blending on
// that depends on the order: a later rectangle tints the outline of an earlier one, and an
// outline covers the tint of every rectangle before it. Lines (outlines and path) are opaque, so
// a pixel ends as: the last line over it (or what lay below, if none), then every fill drawn after
// that line, blended in order. Each segment's vertices carry its rank in z (later is nearer):
// the lines are drawn first, in any order, each pixel keeping the latest; then the fills, in
// order, pass only where no line of the same or a later segment lies. Blocks keep the ranks
// within what a 16-bit depth buffer resolves; the depth is cleared between blocks.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "map/faixas.h"
#include "map/geometria.h"

namespace aerolavra {

// The corners of a swath rectangle of width w and length d that starts at the origin and runs
// along +y: p1 (-w/2, 0), p2 (-w/2, d), p3 (w/2, 0), p4 (w/2, d). A quad strip through
// p1, p2, p3, p4 fills it; the outline runs p1, p3, p4, p2 so that it does not cross itself.
struct CantosFaixa {
    float x1, y1, x2, y2, x3, y3, x4, y4;
};
CantosFaixa cantosFaixa(double largura, double distancia);

struct VerticeLote {
    float x, y, z;
};

// Ranges of one depth block in the arrays of LoteQuadro.
struct BlocoLote {
    std::size_t primeiroCanto = 0; // rectangles: 4 corners each
    std::size_t quantidadeCantos = 0;
    std::size_t primeiroIndice = 0; // outlines: 8 indices into the corners each
    std::size_t quantidadeIndices = 0;
    std::size_t primeiroPercurso = 0; // path lines: 2 vertices each
    std::size_t quantidadePercurso = 0;
};

struct LoteQuadro {
    std::vector<VerticeLote> cantos;   // p1, p2, p4, p3 of each rectangle: GL_QUADS
    std::vector<CorGL> cores;          // fill colour of each corner
    bool corUnica = true;              // every fill has the colour cores[0]
    std::vector<std::uint32_t> bordas; // GL_LINES through p1 p3, p3 p4, p4 p2, p2 p1, in black
    std::vector<VerticeLote> percurso; // GL_LINES, in red
    std::vector<BlocoLote> blocos;
};

inline constexpr std::size_t segmentosPorBloco = 4096;

// Vertices relative to `origemX`, `origemY` (the caller translates by it), each rectangle
// rotated by -rumo about its first fix, exactly as the one-by-one drawing places it.
void montarLote(const TListaSegmentos& segmentos, double origemX, double origemY, LoteQuadro& lote);

} // namespace aerolavra
