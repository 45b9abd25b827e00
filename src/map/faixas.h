#pragma once
// Which segments of a track are drawn, and how. Between each two consecutive kept fixes the
// aircraft either sprayed (a rectangle as wide as the swath, laid along the segment, whose length
// is added to the sprayed distance) or did not (a thin red path line, when the path is shown).
// The decisions are plain data here, so the rules are tested without a display; the GL layer
// only draws the list in its order.
//
// Two loops share the rules: the whole-track loop of the job viewer and the live loop of the job
// screen, which adds the spray delay, the job filter and the border and area choices.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "gps/sentencas.h"

namespace aerolavra {

// The fixes of a track that a frame draws: plain pointers into the track, in track order.
using TListaMantida = std::vector<const TGGA*>;

// Keeps the fixes at message positions 0, passo, 2*passo... (every fix when passo is 0) of the
// whole track; other kinds of message count for the position but are never kept. With
// `somenteTrabalho`, only fixes of that job are kept. `mantidas` is emptied first.
void montarListaMantida(const TLeitura& leituras, int passo, std::optional<std::string_view> somenteTrabalho,
                        TListaMantida& mantidas);

enum class EstiloSegmento : std::uint8_t {
    percurso,     // thin red line from fix k to fix k + 1
    verdeBorda,   // green rectangle with black outline
    verde,        // green rectangle without outline
    amareloBorda, // yellow rectangle with black outline
    cor,          // rectangle of the packed colour `cor`, without outline
};

struct SegmentoFaixa {
    std::size_t indice = 0; // k: the segment runs from kept fix k to kept fix k + 1
    EstiloSegmento estilo = EstiloSegmento::percurso;
    pontoMapa inicio;
    pontoMapa fim;
    double distancia = 0;
    double rumo = 0;
    pontoMapa direcao{0, 1}; // (sin rumo, cos rumo): the unit vector of the travel
    double largura = 0;      // rectangles only
    std::uint32_t cor = 0;   // EstiloSegmento::cor only
};

using TListaSegmentos = std::vector<SegmentoFaixa>;

// Whole-track loop. Segments of 0 m, or of 200 m and more (a gap in reception, a resumed job far
// away), are skipped. Returns the sprayed distance; `segmentos` is emptied first.
double decidirSegmentosTrabalho(const TListaMantida& mantidas, double larguraAumentada, bool percurso,
                                TListaSegmentos& segmentos);

struct ParametrosAoVivo {
    double largura = 0;   // W, the swath width
    double overspray = 0; // percent
    bool percurso = false;
    bool borda = true;
    int atraso = 0;                 // kept fixes, -10 to 10
    std::string_view trabalhoAtual; // decimal text of the current job's IdTrabalho
};

struct ResultadoAoVivo {
    double distanciaPulverizada = 0; // of the current job's segments only
    std::optional<double> rumo;      // bearing of the last pair; nothing when there is no pair
};

struct TCorteVista;

// Live loop. Segments of 2 m or less, or of 200 m and more, are skipped. The spray state of
// segment k is that of kept fix k + atraso when that index lies strictly between 0 and n - 2,
// otherwise fix k's own; whether the segment belongs to the current job is always decided by fix k.
// With `corte`, a segment that cannot reach that view still counts for the distance and the
// heading but is left out of `segmentos`.
ResultadoAoVivo decidirSegmentosAoVivo(const TListaMantida& mantidas, const ParametrosAoVivo& parametros,
                                       TListaSegmentos& segmentos, const TCorteVista* corte = nullptr);

} // namespace aerolavra
