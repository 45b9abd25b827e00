/*
 * Turns a track into the ordered list of path lines and swath rectangles that a frame draws.
 * montarListaMantida first thins the track to the kept fixes. One of the two deciding loops then
 * walks each consecutive pair of them, skips pairs too short or too far apart, emits a
 * SegmentoFaixa per drawn pair and sums the sprayed metres. The kept list points into the track,
 * so the track must outlive the list.
 */
#include "map/faixas.h"

#include <typeinfo>

#include "map/geometria.h"
#include "map/vista.h"

namespace aerolavra {

namespace {

constexpr double distanciaSalto = 200.0; // from here on the pair is a jump, not a segment
constexpr double distanciaMinimaAoVivo = 2.0;

// Fills the fields every style shares from kept fixes k and k + 1, so k + 1 must lie within
// mantidas; the direction is taken from the same two points as the bearing the caller passes.
SegmentoFaixa segmento(const TListaMantida& mantidas, std::size_t k, double distancia, double rumo) {
    SegmentoFaixa s;
    s.indice = k;
    s.inicio = mantidas[k]->ponto();
    s.fim = mantidas[k + 1]->ponto();
    s.distancia = distancia;
    s.rumo = rumo;
    s.direcao = direcaoRumo(s.inicio, s.fim);
    return s;
}

} // namespace

void montarListaMantida(const TLeitura& leituras, int passo, std::optional<std::string_view> somenteTrabalho,
                        TListaMantida& mantidas) {
    mantidas.clear();
    for (std::size_t i = 0; i < leituras.size(); ++i) {
        // Positions count every message, not only fixes: with passo 3 the messages at 0, 3, 6...
        // are looked at, and a VTG at position 3 means no fix is kept there.
        if (passo != 0 && static_cast<long long>(i) % passo != 0) {
            continue;
        }
        const TGPSMensagem* mensagem = leituras[i].get();
        // typeid of the dereferenced pointer gives its dynamic type, so only real TGGA objects
        // pass; the null test comes first because dereferencing null would be undefined.
        if (mensagem == nullptr || typeid(*mensagem) != typeid(TGGA)) { // TGGA is final: no cast needed
            continue;
        }
        const auto* fixo = static_cast<const TGGA*>(mensagem);
        if (somenteTrabalho && fixo->idTrabalho() != *somenteTrabalho) {
            continue;
        }
        mantidas.push_back(fixo);
    }
}

double decidirSegmentosTrabalho(const TListaMantida& mantidas, double largura, bool percurso,
                                TListaSegmentos& segmentos) {
    segmentos.clear();
    double pulverizada = 0;
    for (std::size_t k = 0; k + 1 < mantidas.size(); ++k) {
        const double d = calcularDistancia(mantidas[k]->ponto(), mantidas[k + 1]->ponto());
        // Written as !(d > 0) so a NaN distance is skipped as well as 0.
        if (!(d > 0) || d >= distanciaSalto) {
            continue;
        }
        const double rumo = calcularRumo(mantidas[k]->ponto(), mantidas[k + 1]->ponto());
        // The starting fix's valve state decides the segment; a closed one is kept only as a path
        // line (default style, width 0) and adds nothing to the sprayed distance.
        if (mantidas[k]->sprayFechado()) {
            if (percurso) {
                segmentos.push_back(segmento(mantidas, k, d, rumo));
            }
            continue;
        }
        pulverizada += d;
        SegmentoFaixa s = segmento(mantidas, k, d, rumo);
        s.estilo = EstiloSegmento::verdeBorda;
        s.largura = largura;
        segmentos.push_back(s);
    }
    return pulverizada;
}

ResultadoAoVivo decidirSegmentosAoVivo(const TListaMantida& mantidas, const ParametrosAoVivo& parametros,
                                       TListaSegmentos& segmentos, const TCorteVista* corte) {
    segmentos.clear();
    ResultadoAoVivo resultado;
    const double aumentada = larguraAumentada(parametros.largura, parametros.overspray);
    const long long n = static_cast<long long>(mantidas.size());
    for (long long k = 0; k + 1 < n; ++k) {
        const TGGA& fixo = *mantidas[k];
        const TGGA& proximo = *mantidas[k + 1];
        const double d = calcularDistancia(fixo.ponto(), proximo.ponto());
        if (d <= distanciaMinimaAoVivo || d >= distanciaSalto) {
            continue;
        }
        const long long j = k + parametros.atraso;
        // Example: atraso 3, k 5, n 20 gives j 8, strictly inside 0..18, so fix 8's valve state is
        // used; k 16 gives j 19, outside, so fix 16's own.
        const bool fechado = (j > 0 && j < n - 2 ? *mantidas[j] : fixo).sprayFechado();
        const bool atual = fixo.idTrabalho() == parametros.trabalhoAtual;
        EstiloSegmento estilo = EstiloSegmento::percurso;
        double largura = 0;
        if (fechado) {
            if (!parametros.percurso || !atual) {
                continue;
            }
        } else if (atual) {
            // Added before the view cut below, so the total also covers segments left out of the
            // list.
            resultado.distanciaPulverizada += d;
            estilo = parametros.borda ? EstiloSegmento::verdeBorda : EstiloSegmento::verde;
            largura = aumentada;
        } else if (parametros.borda) {
            estilo = EstiloSegmento::amareloBorda;
            largura = parametros.largura; // the other job's swaths keep the plain width here
        } else {
            estilo = EstiloSegmento::cor;
            largura = aumentada;
        }
        if (corte != nullptr && !corte->alcanca(fixo.ponto(), proximo.ponto(), largura)) {
            continue;
        }
        SegmentoFaixa s =
            segmento(mantidas, static_cast<std::size_t>(k), d, calcularRumo(fixo.ponto(), proximo.ponto()));
        s.estilo = estilo;
        s.largura = largura;
        if (estilo == EstiloSegmento::cor) {
            s.cor = corAmarela;
        }
        segmentos.push_back(s);
    }
    // Every pair, drawn or not, turns the heading: after the loop it is the last pair's.
    if (n >= 2) {
        resultado.rumo = calcularRumo(mantidas[n - 2]->ponto(), mantidas[n - 1]->ponto());
    }
    return resultado;
}

} // namespace aerolavra
