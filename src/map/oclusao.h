#pragma once
// Segments that leave no pixel because later segments paint over them. With blending off the
// swath fills are opaque and every pixel of the map shows the latest segment that touches it
// (its outline over its own fill), so a segment whose every pixel lies inside the fills of later
// segments can be left out without changing the picture. A job whose field is flown again and
// again piles its swaths up in the view, and most of them are buried this way.
//
// The segments are walked from the latest back, over a mask of the pixels whose centres lie
// inside the fill of a segment already walked. A segment is buried when every pixel it can touch
// is in the mask: the centres inside its rectangle and, for an outline or a path line, every
// centre a one-pixel line can reach.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "map/faixas.h"
#include "map/vista.h"

namespace aerolavra {

// One bit a pixel of the frame, rows from the bottom as GL counts them. Kept between frames, so
// that a frame allocates nothing once the panel keeps its size.
class TMascaraPixels {
public:
    void limpar(int largura, int altura);
    int largura() const { return largura_; }
    int altura() const { return altura_; }
    // Pixels de..ate of a row, both included and within the frame.
    bool cheia(int linha, int de, int ate) const;
    void marcar(int linha, int de, int ate);

private:
    int largura_ = 0;
    int altura_ = 0;
    std::size_t palavrasPorLinha_ = 0;
    std::vector<std::uint64_t> bits_;
};

// What the batched arrays send of a segment, as GL receives it: its first fix less the origin in
// single precision, then the rectangle's direction, length and sides, or the path line's last
// fix. Two segments that send the same bits cover the same pixels, whatever the renderer.
struct GeometriaGL {
    std::array<float, 7> valores{};
    bool percurso = false;

    bool mesmosBits(const GeometriaGL& outra) const;
    std::uint64_t hash() const;
};

// Working memory of descartarEncobertos, kept between frames: the mask, and the geometries already
// walked in an open-addressed table that a new frame empties by moving to the next generation.
class TMemoriaOclusao {
public:
    TMascaraPixels mascara;

    // Room for n geometries, all forgotten.
    void iniciar(std::size_t n);
    // Whether the geometry was already walked, and whether one of its segments had lines (outline
    // or path), which `linhas` adds to.
    struct Vista {
        bool antes = false;
        bool comLinhas = false;
    };
    Vista registrar(const GeometriaGL& geometria, bool linhas);

private:
    struct Entrada {
        GeometriaGL geometria;
        std::uint32_t geracao = 0;
        bool linhas = false;
    };
    std::vector<Entrada> tabela_;
    std::uint32_t geracao_ = 0;
};

// The pixels a one-pixel line can touch lie within this distance of the line: half a pixel
// across its major axis, up to half a pixel past its ends along it (at most sqrt(1.25) pixels
// from the line for a diagonal); and a vertex lands within `folgaVerticePixels` of where the
// arithmetic here puts it (single-precision transformation, sub-pixel snapping).
inline constexpr double folgaVerticePixels = 1.0 / 32;
inline constexpr double alcanceLinhaPixels = 1.125 + folgaVerticePixels;

// The segments that are not buried under later fills, in their order, into `aparentes` (emptied
// first), for a frame of largura x altura pixels over the window of `corte`. Only a frame drawn
// without blending may leave the others out. When the map does not come out at the same scale on
// both axes, every segment is kept.
void descartarEncobertos(const TListaSegmentos& segmentos, const TCorteVista& corte, int largura, int altura,
                         TMemoriaOclusao& memoria, TListaSegmentos& aparentes);

} // namespace aerolavra
