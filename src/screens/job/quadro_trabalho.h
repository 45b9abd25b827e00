#pragma once
// One frame of the job screen's map: the distance grid, the north indicator, the job's swaths and
// path as the live swath loop decides them, the guidance line to the selected go-to point and the
// aircraft on the last kept fix, north-up or heading-up.
//
// A frame is made in two halves. The plan reads the track and the view state and keeps nothing
// but values (the segments, the arrays, the transformations), so that it can be tested without a
// display and drawn at any later paint even if the track is gone by then. The drawing turns the
// plan into GL. Vertices are laid relative to a point near the aircraft, in double precision,
// so that the map keeps its sub-metre detail far from the plane's origin.

#include <array>
#include <cstddef>
#include <optional>
#include <string>

#include "gps/sentencas.h"
#include "map/faixas.h"
#include "map/gl/trabalho_gl.h"
#include "map/lote.h"
#include "map/oclusao.h"
#include "map/vista.h"
#include "screens/job/visao_trabalho.h"
#include "track/extensao.h"

namespace aerolavra {

// What a frame reads.
struct TEntradaQuadro {
    const TLeitura* leituras = nullptr;
    TExtensao extensao;                    // of the job's sprayed fixes
    std::optional<pontoMapa> posicaoAviao; // the latest accepted fix
    double largura = 0;                    // the job's swath width, metres
    double overspray = 0;                  // percent
    int taxaAtualizacao = 100;
    int atraso = 0;            // kept fixes
    int grade = 0;             // metres between grid lines, 0 for none
    std::string trabalhoAtual; // the job's key as text
    bool somenteTrabalhoAtual = false;
    bool mostrarBorda = true;
    bool mostrarPercurso = true;
    bool semiTransparente = false;
    const TGGA* alvoGoto = nullptr; // the selected go-to point, when there is a list
    bool linhaGuia = false;         // go-to mode with the guidance on
    std::array<int, 3> corAviao{0, 0, 0};
};

// What a frame draws, as values.
struct TPlanoQuadro {
    ModoDesenho modo = ModoDesenho::lote;
    RetanguloVista janela; // the projection
    bool semiTransparente = false;
    float espacamentoGrade = 0;
    float escalaGrade = 1;
    bool norte = true;
    double tamanhoVisao = 500;
    double pixel = 1;
    double anguloNorte = 0;
    TMatrizPlano mapa;         // model-view of the map, for vertices relative to `origem`
    PontoPlano origem;         // a map point
    TListaSegmentos segmentos; // decided; in batched frames only those that can reach the view
    // A batched frame drawn without blending leaves out of its arrays the segments buried under
    // the fills of later ones, which changes no pixel.
    bool descartarEncobertos = true;
    std::size_t encobertos = 0; // of `segmentos`, left out of the arrays
    int larguraPixels = 500;    // the frame the arrays were made for
    int alturaPixels = 500;
    LoteQuadro lote;
    bool linhaGuia = false;
    PontoPlano inicioGuia; // relative to `origem`
    PontoPlano fimGuia;
    PontoPlano aviao; // relative to `origem`
    double rumoAviao = 0;
    std::array<int, 3> corAviao{0, 0, 0};
    double distanciaAplicada = 0; // of the current job's sprayed segments, metres
    TListaMantida mantidas;       // the kept list; empty between frames
    TListaSegmentos aparentes;    // working lists of the arrays, kept for their memory
    TMemoriaOclusao oclusao;
};

// The frame without GL: the kept list, the heading, the whole-job view grown with the job, the
// place of the map, the segments and the totals. Updates the view state as the frame does.
void prepararMapaTrabalho(const TEntradaQuadro& entrada, TVisaoTrabalho& visao, TPlanoQuadro& plano,
                          ModoDesenho modo = ModoDesenho::lote);

// The GL of a plan into the current context: projection, a cleared frame, grid, north, map,
// guidance line and aircraft.
void desenharPlano(const TPlanoQuadro& plano);

// Both halves: one whole frame. Returns the sprayed distance.
double desenharQuadroTrabalho(const TEntradaQuadro& entrada, TVisaoTrabalho& visao, TPlanoQuadro& plano,
                              ModoDesenho modo = ModoDesenho::lote);

// The blue N and cross, 0.4 of the view towards the upper right, at the same size in pixels in
// every view; turned by `angulo` degrees. Under the identity.
void desenharNorte(double tamanhoVisao, double pixel, double angulo);

// The aircraft, nose towards +y, a true-size symbol of 10 m span, in `cor` (0..255 each).
void desenharAviao(const std::array<int, 3>& cor);

} // namespace aerolavra
