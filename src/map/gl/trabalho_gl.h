#pragma once
// The whole-track view: the grid, then every kept segment of the track as path or swath, centred
// on the sprayed extent. Two ways of drawing the same frame: one glBegin/glEnd per primitive
// (the reference), and the batched arrays of lote.h, which the screens use.

#include "gps/sentencas.h"
#include "map/faixas.h"
#include "map/lote.h"
#include "track/extensao.h"

namespace aerolavra {

enum class ModoDesenho { lote, imediato };

struct ParametrosTrabalho {
    bool percurso = true;
    float espacamentoGrade = 1;
    double largura = 0;   // W, metres
    double overspray = 0; // percent
    int taxaAtualizacao = 100;
    TExtensao extensao;
    float escalaGrade = 0; // metres per grid line; 0 draws no visible grid
};

// One complete frame: prepararQuadro, desenharFaixas, finalizarQuadro. Returns the sprayed distance.
double desenharTrabalho(const TLeitura& leituras, bool semiTransparente, const ParametrosTrabalho& parametros,
                        ModoDesenho modo = ModoDesenho::lote);
// The grid under the identity, then the track centred on its extent. Returns the sprayed distance.
double desenharFaixas(const TLeitura& leituras, const ParametrosTrabalho& parametros,
                      ModoDesenho modo = ModoDesenho::lote);

// The light grey grid of a frame, under the caller's model-view: batched, with only the lines
// that can reach the view (as desenharFaixas draws it), or one line at a time.
void desenharGradeQuadro(float espacamento, float escala, ModoDesenho modo = ModoDesenho::lote);

// Each segment with the drawing routines, rectangles translated to their first fix and rotated
// by -rumo, under the caller's model-view.
void desenharSegmentosImediato(const TListaSegmentos& segmentos);
// The arrays of montarLote, under the caller's model-view (which must keep z). Uses the depth
// buffer and leaves depth testing off.
void desenharLote(const LoteQuadro& lote);

} // namespace aerolavra
