#pragma once
// The drawing routines everything on the map is made of: the start and end of a frame, the
// filled and outlined swath rectangles, the coloured lines and the distance grid. They keep no
// state of their own and draw into whatever GL context is current, under whatever model-view
// transformation the caller has set; coordinates are metres or pixels, as the caller works.
// OpenGL 1.1 in immediate mode: these are also the reference the batched drawing is held to.

#include <cstdint>

#include "gps/sentencas.h"
#include "map/lote.h"

namespace aerolavra {

// Identity model-view, white clear, colour and depth buffers cleared, flat shading; blending
// (source alpha, one minus source alpha) on exactly when `semiTransparente`.
void prepararQuadro(bool semiTransparente);
// The end of a frame. The panel's widget swaps its own buffers; here the commands are sent.
void finalizarQuadro();

// Fills are 40 % opaque while blending is on, solid otherwise; the outlined ones draw
// desenharBorda over the fill.
void desenharRetanguloCor(std::uint32_t cor, const CantosFaixa& cantos);
void desenharRetanguloVerde(const CantosFaixa& cantos);
void desenharRetanguloVerdeBorda(const CantosFaixa& cantos);
void desenharRetanguloCorBorda(std::uint32_t cor, const CantosFaixa& cantos);
void desenharRetanguloAmareloBorda(const CantosFaixa& cantos);
// Black line loop of width 1 through p1, p3, p4, p2.
void desenharBorda(const CantosFaixa& cantos);

// One segment in the colour, at the current line width.
void desenharLinha(pontoMapa a, pontoMapa b, float r, float g, float b_, float alfa);
void desenharLinhaRotacionada(int largura, float x1, float y1, float x2, float y2, float angulo, float r, float g,
                              float b, float alfa);
void desenharLinhaFina(float x1, float y1, float x2, float y2, float angulo, float r, float g, float b);

// 6001 lines per axis, one every espacamento * escala units through the origin of the current
// frame, reaching past any view; nothing (and the matrix stack untouched) unless espacamento > 0.
void desenharGrade(bool horizontais, bool verticais, float espacamento, float escala, float r, float g, float b,
                   float alfa);
// Both axes in light grey (0.9, 0.9, 0.9).
void desenharGradePadrao(float espacamento, float escala);

} // namespace aerolavra
