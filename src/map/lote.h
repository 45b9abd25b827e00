#pragma once
// A frame's segments as vertex arrays, so that the GL layer draws a whole track with a few
// glDrawArrays calls instead of one glBegin/glEnd per rectangle and per line.
//
// The picture must be the one that drawing the segments one by one gives, and with blending on
// that depends on the order: a later rectangle tints the outline of an earlier one, and an
// outline covers the tint of every rectangle before it. Lines (outlines and path) are opaque, so
// a pixel ends as: the last line over it (or what lay below, if none), then every fill drawn after
// that line, blended in order. The arrays carry each primitive's rank in z (later is nearer);
// the lines are drawn first, writing their rank, and the fills after them, in order, passing only
// where they are later than the last line. Blocks keep the ranks within what a 16-bit depth
// buffer resolves; the depth is cleared between blocks.

#include <cstddef>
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
    float r, g, b, a;
};

// Vertex ranges of one depth block: fills as GL_QUADS, lines as GL_LINES.
struct BlocoLote {
    std::size_t primeiroPreenchimento = 0;
    std::size_t quantidadePreenchimentos = 0;
    std::size_t primeiraLinha = 0;
    std::size_t quantidadeLinhas = 0;
};

struct LoteQuadro {
    std::vector<VerticeLote> preenchimentos;
    std::vector<VerticeLote> linhas;
    std::vector<BlocoLote> blocos;
};

inline constexpr std::size_t segmentosPorBloco = 4096;

// Vertices relative to `origemX`, `origemY` (the caller translates by it), each rectangle
// rotated by -rumo about its first fix, exactly as the one-by-one drawing places it.
void montarLote(const TListaSegmentos& segmentos, double origemX, double origemY, LoteQuadro& lote);

} // namespace aerolavra
