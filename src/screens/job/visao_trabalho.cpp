/*
 * Implements the job map's view arithmetic: zoom steps, whole-job framing, re-centring on a tap
 * and the layout of each frame. The zoom buttons and taps change the zoom and pan fields.
 * disporMapa reads those fields every frame and, while the view follows the aircraft, records the
 * centre and heading it used, so a later pan keeps them. trabalhoInteiro switches the view to
 * metres by resizing the projection window. voltarNormal rebuilds the pixel window from the stored
 * panel size, so that size must already be the real one.
 */
#include "screens/job/visao_trabalho.h"

#include <algorithm>

namespace aerolavra {

namespace {

// A whole-job view of no size (one sprayed fix and no swath width) would have no projection at
// all; it gets the side the viewer gives an empty extent.
constexpr double ladoMinimoTrabalhoInteiro = 100;

} // namespace

double TVisaoTrabalho::passoZoomOut(double zoom) {
    if (zoom > 0.3) {
        return zoom - 0.2;
    }
    if (zoom > 0.15) {
        return zoom - 0.1;
    }
    if (zoom > 0.03) {
        return zoom - 0.01;
    }
    // At or below 0.03 no step applies, so repeated zoom-outs stop there.
    return zoom;
}

void TVisaoTrabalho::inicializarGL(int largura, int altura) {
    larguraPainel = largura;
    alturaPainel = altura;
    janela = {-largura / 2.0, largura / 2.0, -altura / 2.0, altura / 2.0};
}

void TVisaoTrabalho::zoomIn() {
    zoomInTravado = true;
    zoomOutTravado = false;
    modoTrabalhoInteiro = false;
    zoom += passoZoomIn;
}

void TVisaoTrabalho::zoomOut() {
    zoomOutTravado = true;
    zoomInTravado = false;
    modoTrabalhoInteiro = false;
    zoom = passoZoomOut(zoom);
}

bool TVisaoTrabalho::trabalhoInteiro(const TExtensao& extensao, double larguraFaixa, pontoMapa posicaoAviao) {
    zoomInTravado = false;
    zoomOutTravado = false;
    if (extensao.primeiraLeitura) {
        return false;
    }
    modoTrabalhoInteiro = true;
    zoom = 1.0;
    // Half a swath plus six swaths is 3.25 swaths on each side. For example, a swath of 20 and an
    // extent of 300 by 200 give 10 + 120 + 300 = 430 metres, so the window runs from -215 to 215.
    double lado =
        larguraFaixa / 2 + 6 * larguraFaixa + std::max(extensao.xMax - extensao.xMin, extensao.yMax - extensao.yMin);
    // Written as a negation so that a NaN side also falls back. Zero comes from a single fix with
    // no swath width.
    if (!(lado > 0)) {
        lado = ladoMinimoTrabalhoInteiro;
    }
    janela = {-lado / 2, lado / 2, -lado / 2, lado / 2};
    tamanhoVisao = lado;
    // The aircraft's position less the extent's centre. For example, an aircraft at (500, 100)
    // over x 0..400 and y 0..200 gives (300, 0).
    deslocamentoX = posicaoAviao.x - (extensao.xMin + extensao.xMax) / 2;
    deslocamentoY = posicaoAviao.y - (extensao.yMin + extensao.yMax) / 2;
    return true;
}

void TVisaoTrabalho::voltarNormal() {
    inicializarGL(larguraPainel, alturaPainel);
    modoTrabalhoInteiro = false;
    zoom = 1.0;
    deslocamentoX = 0;
    deslocamentoY = 0;
    // Integer halving drops one pixel from an odd height: 481 gives 480.
    tamanhoVisao = 2 * (alturaPainel / 2);
}

void TVisaoTrabalho::tocarMapa(double x, double y) {
    modoTrabalhoInteiro = false;
    if (zoomOutTravado) {
        zoomOut();
    }
    if (zoomInTravado) {
        zoomIn();
    }
    const double s = tamanhoVisao;
    // The tap's offset from the panel centre, in view units. With s = 500 on a 500-pixel panel, a
    // tap at x = 350 gives 100. The y term is reversed because panel y grows downward. The zoom
    // step above leaves s unchanged.
    deslocamentoX -= x * s / larguraPainel - s / 2;
    deslocamentoY -= s / 2 - y * s / alturaPainel;
}

double TVisaoTrabalho::pixel() const {
    // One unit in the normal 500-pixel view. In a whole-job view of 430 m on a 500-pixel panel it
    // is 0.86 m.
    return (tamanhoVisao / 2) / (alturaPainel / 2.0);
}

TVisaoTrabalho::Disposicao TVisaoTrabalho::disporMapa(pontoMapa ultimo) {
    Disposicao d;
    d.paraVista.transladar(deslocamentoX, deslocamentoY);
    d.paraVista.escalar(zoom);
    if (aviaoUp) {
        // Unpanned, the turn follows the current bearing and freezes it. Panned, the frozen
        // heading is kept, except in the whole-job view, where the turn stays 0, as it does
        // north-up.
        if (!mapaDeslocado()) {
            d.rotacao = rumoAtual;
            rumoFixo = rumoAtual;
        } else if (!modoTrabalhoInteiro) {
            d.rotacao = rumoFixo;
        }
    }
    d.paraVista.rotacionar(d.rotacao);
    if (mapaDeslocado() && !modoTrabalhoInteiro) {
        // centroFixo is stored negated, so this restores the last fix seen before the pan.
        d.origem = {-centroFixoX, -centroFixoY};
    } else {
        d.origem = {ultimo.x, ultimo.y};
        centroFixoX = -static_cast<double>(ultimo.x);
        centroFixoY = -static_cast<double>(ultimo.y);
    }
    return d;
}

} // namespace aerolavra
