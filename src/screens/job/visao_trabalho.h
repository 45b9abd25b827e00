#pragma once
// What the job screen's map shows and how: the scale, the pan, the whole-job view, north-up or
// heading-up, and the two zoom latches that turn every tap on the map into a zoom step. Plain
// C++: the screen binds it to its panels and the frame reads it.
//
// View units are pixels in the normal view (one unit a pixel, the origin at the centre of the map
// panel) and metres in the whole-job view. While the view is panned the map stops following the
// aircraft: it keeps the place and heading of the last frame before the pan, and the aircraft
// moves across it until "C e n t r a l i z a r".

#include "gps/sentencas.h"
#include "map/vista.h"
#include "track/extensao.h"

namespace aerolavra {

class TVisaoTrabalho {
public:
    static constexpr double passoPan = 50;     // view units per arrow
    static constexpr double passoZoomIn = 0.2; // no upper limit

    // One zoom-out step: 0.2 down to 0.3, then 0.1 down to 0.15, then 0.01 down to 0.03; below
    // that it stays. From 1.0: 0.8, 0.6, 0.4, 0.2, 0.1, 0.09 ... 0.03, 0.02.
    static double passoZoomOut(double zoom);

    // The map panel at this size, with the pixel projection: one unit a pixel, centred.
    void inicializarGL(int largura, int altura);

    // The zoom buttons: each latches its own zoom and releases the other, leaves the whole-job
    // view and takes one step.
    void zoomIn();
    void zoomOut();

    // The whole-job view: the sprayed extent with a margin of 3.25 swath widths round its larger
    // side, square, in metres, its centre in the centre of the view. Releases both latches first;
    // with nothing sprayed yet that is all it does (false).
    bool trabalhoInteiro(const TExtensao& extensao, double larguraFaixa, pontoMapa posicaoAviao);

    // "C e n t r a l i z a r": back to the pixel projection at zoom 1.0, following the aircraft.
    // The latches stay as they are.
    void voltarNormal();

    void setaCima() { deslocamentoY -= passoPan; }
    void setaBaixo() { deslocamentoY += passoPan; }
    void setaDireita() { deslocamentoX -= passoPan; }
    void setaEsquerda() { deslocamentoX += passoPan; }

    // A tap at (x, y) panel pixels from the top left: one zoom step when a zoom is latched, then
    // the tapped point becomes the centre of the view.
    void tocarMapa(double x, double y);

    bool mapaDeslocado() const { return deslocamentoX != 0 || deslocamentoY != 0; }

    // The size of one panel pixel in view units.
    double pixel() const;

    // How a frame lays the map: the turn it gives the map in degrees (counter-clockwise), and
    // where the map's point `origem` lands: in the centre, or where it lay when the pan began.
    // Taking it also freezes the heading and the place of a map that follows the aircraft, for
    // the frames after a pan. `ultimo` is the last kept fix of the frame.
    struct Disposicao {
        double rotacao = 0;
        PontoPlano origem;      // a map point; the vertices are laid relative to it
        TMatrizPlano paraVista; // from map metres less `origem` to view units
    };
    Disposicao disporMapa(pontoMapa ultimo);

    int larguraPainel = 500;
    int alturaPainel = 500;
    RetanguloVista janela{-250, 250, -250, 250}; // the projection
    double tamanhoVisao = 500;
    double zoom = 1.0;
    double deslocamentoX = 0;
    double deslocamentoY = 0;
    double centroFixoX = 0;
    double centroFixoY = 0;
    double rumoAtual = 0; // bearing of the last kept segment, degrees
    double rumoFixo = 0;  // the heading kept while panned
    bool aviaoUp = true;
    bool modoTrabalhoInteiro = false;
    bool ocultarNorte = false;
    bool zoomInTravado = false;
    bool zoomOutTravado = false;
};

} // namespace aerolavra
