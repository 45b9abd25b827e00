/*
 * Turns a frame's segments into the arrays of a LoteQuadro in two passes. The first pass counts
 * rectangles, outlines and path lines to size the arrays, and learns whether every fill shares one
 * colour. The second pass writes each segment's vertices in place, with its rank in its block as
 * z. A last pass derives each block's counts from where the next block starts. Because the vectors
 * are resized rather than rebuilt, a frame reuses the storage of the previous one.
 */
#include "map/lote.h"

#include <algorithm>
#include <cmath>

namespace aerolavra {

namespace {

// Yellow for amareloBorda, the segment's own colour for cor, and green for the other rectangle
// styles, all at alfaFaixa, as the one-by-one fills use.
CorGL corPreenchimento(const SegmentoFaixa& s) {
    switch (s.estilo) {
    case EstiloSegmento::amareloBorda:
        return corEmpacotada(corAmarela, alfaFaixa);
    case EstiloSegmento::cor:
        return corEmpacotada(s.cor, alfaFaixa);
    default:
        return {0, 1, 0, alfaFaixa};
    }
}

bool temBorda(EstiloSegmento estilo) {
    return estilo == EstiloSegmento::verdeBorda || estilo == EstiloSegmento::amareloBorda;
}

bool mesmaCor(const CorGL& a, const CorGL& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

} // namespace

CantosFaixa cantosFaixa(double largura, double distancia) {
    // For example, largura 6 and distancia 20 give p1 (-3, 0), p2 (-3, 20), p3 (3, 0), p4 (3, 20).
    const auto meia = static_cast<float>(-largura / 2);
    const auto outraMeia = static_cast<float>(largura / 2);
    const auto d = static_cast<float>(distancia);
    return {meia, 0, meia, d, outraMeia, 0, outraMeia, d};
}

void montarLote(const TListaSegmentos& segmentos, double origemX, double origemY, LoteQuadro& lote) {
    // Sizes first, so that the arrays of the previous frame are reused and written in place.
    std::size_t retangulos = 0, bordas = 0, percursos = 0;
    CorGL primeira;
    lote.corUnica = true;
    for (const SegmentoFaixa& s : segmentos) {
        if (s.estilo == EstiloSegmento::percurso) {
            ++percursos;
            continue;
        }
        const CorGL cor = corPreenchimento(s);
        // The post-increment makes the first rectangle's colour the reference that every later
        // fill is compared with.
        if (retangulos++ == 0) {
            primeira = cor;
        } else if (!mesmaCor(cor, primeira)) {
            lote.corUnica = false;
        }
        bordas += temBorda(s.estilo);
    }
    lote.cantos.resize(4 * retangulos);
    // With one colour there is a single entry, or none when there are no rectangles. Otherwise
    // there are four entries per rectangle, matching cantos; for example, three rectangles give
    // 12.
    lote.cores.resize(lote.corUnica ? std::min<std::size_t>(retangulos, 1) : 4 * retangulos);
    lote.bordas.resize(8 * bordas);
    lote.percurso.resize(2 * percursos);
    lote.blocos.clear();
    if (lote.corUnica && retangulos > 0) {
        lote.cores[0] = primeira;
    }

    VerticeLote* canto = lote.cantos.data();
    CorGL* cor = lote.cores.data();
    std::uint32_t* borda = lote.bordas.data();
    VerticeLote* percurso = lote.percurso.data();
    // With 4096 segments per block the ranks 1 to 4096 give z from 1/4097 to 4096/4097, evenly
    // spaced.
    constexpr float passoProfundidade = 1.0f / (segmentosPorBloco + 1);
    for (std::size_t i = 0; i < segmentos.size(); ++i) {
        // Path segments take a rank too, so block b holds segments 4096·b to 4096·b + 4095 of
        // every style.
        const std::size_t posicao = i % segmentosPorBloco;
        if (posicao == 0) {
            // A block records where the write pointers stand; its counts stay zero until the final
            // pass.
            lote.blocos.push_back({static_cast<std::size_t>(canto - lote.cantos.data()), 0,
                                   static_cast<std::size_t>(borda - lote.bordas.data()), 0,
                                   static_cast<std::size_t>(percurso - lote.percurso.data()), 0});
        }
        const SegmentoFaixa& s = segmentos[i];
        const float z = static_cast<float>(posicao + 1) * passoProfundidade;
        // The same single-precision arithmetic GL does for the one-by-one drawing: the first fix
        // less the origin (exact), then each corner turned by -rumo and moved there.
        const auto tx = static_cast<float>(static_cast<double>(s.inicio.x) - origemX);
        const auto ty = static_cast<float>(static_cast<double>(s.inicio.y) - origemY);
        if (s.estilo == EstiloSegmento::percurso) {
            *percurso++ = {tx, ty, z};
            *percurso++ = {static_cast<float>(static_cast<double>(s.fim.x) - origemX),
                           static_cast<float>(static_cast<double>(s.fim.y) - origemY), z};
            continue;
        }
        const CantosFaixa c = cantosFaixa(s.largura, s.distancia);
        // Turning by -rumo takes +y onto the direction of travel (sin rumo, cos rumo).
        const float cosseno = s.direcao.y;
        const float seno = -s.direcao.x;
        const auto colocar = [&](float x, float y) {
            return VerticeLote{cosseno * x - seno * y + tx, seno * x + cosseno * y + ty, z};
        };
        // The index is relative to the block's first corner, because desenharLote points the
        // vertex array at that corner.
        const auto p1 = static_cast<std::uint32_t>(canto - lote.cantos.data() - lote.blocos.back().primeiroCanto);
        // The quad strip p1 p2 p3 p4 is the quad p1 p2 p4 p3.
        *canto++ = colocar(c.x1, c.y1);
        *canto++ = colocar(c.x2, c.y2);
        *canto++ = colocar(c.x4, c.y4);
        *canto++ = colocar(c.x3, c.y3);
        if (!lote.corUnica) {
            // fill_n returns the position just past the four colours it wrote, which advances the
            // colour pointer.
            cor = std::fill_n(cor, 4, corPreenchimento(s));
        }
        if (temBorda(s.estilo)) {
            // The corners are stored as p1 p2 p4 p3, so p4 is p1 + 2 and p3 is p1 + 3.
            const std::uint32_t p2 = p1 + 1, p4 = p1 + 2, p3 = p1 + 3;
            for (const std::uint32_t indice : {p1, p3, p3, p4, p4, p2, p2, p1}) {
                *borda++ = indice;
            }
        }
    }
    for (std::size_t b = 0; b < lote.blocos.size(); ++b) {
        BlocoLote& bloco = lote.blocos[b];
        const bool ultimo = b + 1 == lote.blocos.size();
        // A block's end is the next block's start, or the array's size for the last block. An
        // empty segment list leaves no blocks at all.
        bloco.quantidadeCantos = (ultimo ? lote.cantos.size() : lote.blocos[b + 1].primeiroCanto) - bloco.primeiroCanto;
        bloco.quantidadeIndices =
            (ultimo ? lote.bordas.size() : lote.blocos[b + 1].primeiroIndice) - bloco.primeiroIndice;
        bloco.quantidadePercurso =
            (ultimo ? lote.percurso.size() : lote.blocos[b + 1].primeiroPercurso) - bloco.primeiroPercurso;
    }
}

} // namespace aerolavra
