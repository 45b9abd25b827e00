#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "apoio/trilhas.h"
#include "map/faixas.h"
#include "map/lote.h"
#include "map/vista.h"

using namespace aerolavra;

namespace {

// A segment as the live loop asks about it: a path line has no width.
bool alcanca(const TCorteVista& corte, const SegmentoFaixa& s) {
    return corte.alcanca(s.inicio, s.fim, s.estilo == EstiloSegmento::percurso ? 0 : s.largura);
}

// Keeps, in their order, only the segments that can reach the view.
void manterSegmentosVisiveis(TListaSegmentos& segmentos, const TCorteVista& corte) {
    std::erase_if(segmentos, [&](const SegmentoFaixa& s) { return !alcanca(corte, s); });
}

void esperarPonto(PontoPlano p, double x, double y, const char* caso) {
    EXPECT_NEAR(p.x, x, 1e-9) << caso;
    EXPECT_NEAR(p.y, y, 1e-9) << caso;
}

// The corners of one segment's quad (or line) in view units, as the batched arrays lay them.
std::vector<PontoPlano> cantosNaVista(const SegmentoFaixa& s, double ox, double oy, const TMatrizPlano& m) {
    LoteQuadro lote;
    montarLote({s}, ox, oy, lote);
    std::vector<PontoPlano> cantos;
    for (const VerticeLote& v : s.estilo == EstiloSegmento::percurso ? lote.percurso : lote.cantos) {
        cantos.push_back(m.aplicar(v.x, v.y));
    }
    return cantos;
}

// Exact test of a convex polygon against a rectangle: separated along some axis of either.
bool cruzaRetangulo(const std::vector<PontoPlano>& poligono, const RetanguloVista& r) {
    const auto separado = [&](double nx, double ny, double minR, double maxR) {
        double minP = INFINITY, maxP = -INFINITY;
        for (const PontoPlano& p : poligono) {
            const double v = nx * p.x + ny * p.y;
            minP = std::min(minP, v);
            maxP = std::max(maxP, v);
        }
        return maxP < minR || minP > maxR;
    };
    if (separado(1, 0, r.esquerda, r.direita) || separado(0, 1, r.baixo, r.topo)) {
        return false;
    }
    const std::array<PontoPlano, 4> cantos = {
        {{r.esquerda, r.baixo}, {r.direita, r.baixo}, {r.direita, r.topo}, {r.esquerda, r.topo}}};
    for (std::size_t i = 0; i < poligono.size(); ++i) {
        const PontoPlano a = poligono[i];
        const PontoPlano b = poligono[(i + 1) % poligono.size()];
        const double nx = a.y - b.y, ny = b.x - a.x;
        if (nx == 0 && ny == 0) {
            continue;
        }
        double minR = INFINITY, maxR = -INFINITY;
        for (const PontoPlano& c : cantos) {
            minR = std::min(minR, nx * c.x + ny * c.y);
            maxR = std::max(maxR, nx * c.x + ny * c.y);
        }
        if (separado(nx, ny, minR, maxR)) {
            return false;
        }
    }
    return true;
}

} // namespace

TEST(MatrizPlano, composesAsTheModelViewDoesTheLastCallFirst) {
    TMatrizPlano m;
    m.transladar(10, 0);
    m.escalar(2);
    esperarPonto(m.aplicar(1, 0), 12, 0, "translate, then scale");

    TMatrizPlano r;
    r.rotacionar(90);
    esperarPonto(r.aplicar(1, 0), 0, 1, "counter-clockwise");
    r.transladar(0, -5);
    esperarPonto(r.aplicar(0, 5), 0, 0, "translation inside the turn");
    EXPECT_NEAR(r.escala(), 1, 1e-12);

    TMatrizPlano z;
    z.escalar(0.4);
    z.rotacionar(-135);
    EXPECT_NEAR(z.escala(), 0.4, 1e-12);
    double gl[16];
    z.paraGL(gl);
    EXPECT_EQ(gl[10], 1); // z is kept: the batched drawing orders its primitives by it
    EXPECT_EQ(gl[15], 1);
    EXPECT_NEAR(gl[0], z.a, 0);
    EXPECT_NEAR(gl[4], z.c, 0);
}

TEST(CorteVista, keepsWhatReachesTheViewAndDropsWhatCannot) {
    // A 500 x 500 pixel view at zoom 1 following a fix at (1000, 2000).
    TMatrizPlano m;
    const RetanguloVista vista{-250, 250, -250, 250};
    const auto faixa = [](double x, double y, double rumoGraus, double d, double largura) {
        SegmentoFaixa s;
        s.estilo = EstiloSegmento::verdeBorda;
        s.inicio = {static_cast<float>(x), static_cast<float>(y)};
        s.rumo = rumoGraus;
        s.direcao = {static_cast<float>(std::sin(rumoGraus * M_PI / 180)),
                     static_cast<float>(std::cos(rumoGraus * M_PI / 180))};
        s.fim = {static_cast<float>(x + d * s.direcao.x), static_cast<float>(y + d * s.direcao.y)};
        s.distancia = d;
        s.largura = largura;
        return s;
    };
    SegmentoFaixa linha = faixa(1000 - 400, 2000, 90, 800, 0); // a path right across, both ends outside
    linha.estilo = EstiloSegmento::percurso;
    const struct {
        const char* caso;
        SegmentoFaixa segmento;
        bool alcanca;
    } casos[] = {
        {"in the middle", faixa(1000, 2000, 0, 12, 20), true},
        {"far east", faixa(1600, 2000, 0, 12, 20), false},
        {"starts outside, runs in", faixa(1000, 2000 - 400, 0, 190, 20), true},
        {"only its half width reaches in", faixa(1000 + 255, 2000, 0, 12, 20), true},
        {"beyond the margin", faixa(1000 + 275, 2000, 0, 12, 20), false},
        {"a path across, both ends outside", linha, true},
        {"south-west, outside", faixa(1000 - 300, 2000 - 300, -135, 12, 20), false},
    };
    for (const auto& c : casos) {
        const TCorteVista corte{1000, 2000, m, vista, 3};
        EXPECT_EQ(alcanca(corte, c.segmento), c.alcanca) << c.caso;
    }
}

// Over a long job and views of every kind (following, panned and turned, zoomed out, the whole job
// in metres), no segment that is dropped has any part in the view, and a close view drops most.
TEST(CorteVista, neverDropsASegmentThatShowsAndDropsMostAtCloseRange) {
    const TrilhaCarregada trilha = teste::trabalhoVaiVem(20000);
    TListaMantida mantidas;
    montarListaMantida(trilha.leituras, 0, std::nullopt, mantidas);
    TListaSegmentos todos;
    ParametrosAoVivo p;
    p.largura = 20;
    p.overspray = 10;
    p.percurso = true;
    p.trabalhoAtual = "1";
    decidirSegmentosAoVivo(mantidas, p, todos);
    ASSERT_GT(todos.size(), 19000u);
    const pontoMapa ultimo = mantidas.back()->ponto();

    struct Vista {
        const char* caso;
        double zoom, rotacao, deslX, deslY, meioLado;
    };
    const Vista vistas[] = {
        {"following at zoom 1", 1, 0, 0, 0, 250},      {"heading-up, panned", 1, 37, 120, -80, 250},
        {"zoomed in", 3.4, -135, 0, 0, 250},           {"zoomed out", 0.1, 90, 0, 0, 250},
        {"whole job in metres", 1, 0, -1000, 0, 1200},
    };
    for (const Vista& v : vistas) {
        TMatrizPlano m;
        m.transladar(v.deslX, v.deslY);
        m.escalar(v.zoom);
        m.rotacionar(v.rotacao);
        const RetanguloVista vista{-v.meioLado, v.meioLado, -v.meioLado, v.meioLado};
        const double margem = 3 * v.meioLado / 250;
        TListaSegmentos mantidos = todos;
        const TCorteVista corte{ultimo.x, ultimo.y, m, vista, margem};
        manterSegmentosVisiveis(mantidos, corte);
        // Deciding with the cut leaves out exactly the same segments.
        TListaSegmentos decididos;
        decidirSegmentosAoVivo(mantidas, p, decididos, &corte);
        ASSERT_EQ(decididos.size(), mantidos.size()) << v.caso;
        for (std::size_t i = 0; i < decididos.size(); ++i) {
            ASSERT_EQ(decididos[i].indice, mantidos[i].indice) << v.caso;
        }
        std::vector<bool> mantido(mantidas.size());
        for (const SegmentoFaixa& k : mantidos) {
            mantido[k.indice] = true;
        }
        std::size_t cruzam = 0;
        for (const SegmentoFaixa& s : todos) {
            const bool cruza = cruzaRetangulo(cantosNaVista(s, ultimo.x, ultimo.y, m), vista);
            cruzam += cruza;
            if (cruza) {
                ASSERT_TRUE(mantido[s.indice]) << v.caso << ": segment " << s.indice << " shows but was dropped";
            }
        }
        // Kept in their order.
        EXPECT_TRUE(std::is_sorted(mantidos.begin(), mantidos.end(),
                                   [](const SegmentoFaixa& a, const SegmentoFaixa& b) { return a.indice < b.indice; }))
            << v.caso;
        // What is kept is what shows, give or take the segments the margin and the round bound take in.
        EXPECT_LE(mantidos.size(), cruzam + cruzam / 2 + 50) << v.caso;
    }
    TListaSegmentos perto = todos;
    manterSegmentosVisiveis(perto, TCorteVista{ultimo.x, ultimo.y, TMatrizPlano{}, {-250, 250, -250, 250}, 3});
    EXPECT_LT(perto.size(), todos.size() / 5);
    EXPECT_GT(perto.size(), 0u);
}
