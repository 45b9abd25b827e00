#include "map/lote.h"

#include <cmath>

namespace aerolavra {

namespace {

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

VerticeLote vertice(double x, double y, float z) {
    return {static_cast<float>(x), static_cast<float>(y), z};
}

bool mesmaCor(const CorGL& a, const CorGL& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

} // namespace

CantosFaixa cantosFaixa(double largura, double distancia) {
    const auto meia = static_cast<float>(-largura / 2);
    const auto outraMeia = static_cast<float>(largura / 2);
    const auto d = static_cast<float>(distancia);
    return {meia, 0, meia, d, outraMeia, 0, outraMeia, d};
}

void montarLote(const TListaSegmentos& segmentos, double origemX, double origemY, LoteQuadro& lote) {
    lote.cantos.clear();
    lote.cores.clear();
    lote.corUnica = true;
    lote.bordas.clear();
    lote.percurso.clear();
    lote.blocos.clear();
    constexpr float passoProfundidade = 1.0f / (segmentosPorBloco + 1);
    for (std::size_t i = 0; i < segmentos.size(); ++i) {
        const std::size_t posicao = i % segmentosPorBloco;
        if (posicao == 0) {
            lote.blocos.push_back({lote.cantos.size(), 0, lote.bordas.size(), 0, lote.percurso.size(), 0});
        }
        const SegmentoFaixa& s = segmentos[i];
        const float z = static_cast<float>(posicao + 1) * passoProfundidade;
        // From the same single-precision values the one-by-one drawing hands to GL.
        const double tx = static_cast<double>(s.inicio.x) - origemX;
        const double ty = static_cast<double>(s.inicio.y) - origemY;
        if (s.estilo == EstiloSegmento::percurso) {
            lote.percurso.push_back(vertice(tx, ty, z));
            lote.percurso.push_back(
                vertice(static_cast<double>(s.fim.x) - origemX, static_cast<double>(s.fim.y) - origemY, z));
            continue;
        }
        const CantosFaixa c = cantosFaixa(s.largura, s.distancia);
        const double angulo = static_cast<double>(static_cast<float>(-s.rumo)) * M_PI / 180.0;
        const double cosseno = std::cos(angulo);
        const double seno = std::sin(angulo);
        const auto colocar = [&](float x, float y) {
            return vertice(tx + cosseno * x - seno * y, ty + seno * x + cosseno * y, z);
        };
        const auto p1 = static_cast<std::uint32_t>(lote.cantos.size() - lote.blocos.back().primeiroCanto);
        // The quad strip p1 p2 p3 p4 is the quad p1 p2 p4 p3.
        lote.cantos.push_back(colocar(c.x1, c.y1));
        lote.cantos.push_back(colocar(c.x2, c.y2));
        lote.cantos.push_back(colocar(c.x4, c.y4));
        lote.cantos.push_back(colocar(c.x3, c.y3));
        const CorGL cor = corPreenchimento(s);
        if (!lote.cores.empty() && !mesmaCor(cor, lote.cores.front())) {
            lote.corUnica = false;
        }
        lote.cores.insert(lote.cores.end(), 4, cor);
        if (temBorda(s.estilo)) {
            const std::uint32_t p2 = p1 + 1, p4 = p1 + 2, p3 = p1 + 3;
            lote.bordas.insert(lote.bordas.end(), {p1, p3, p3, p4, p4, p2, p2, p1});
        }
    }
    for (std::size_t b = 0; b < lote.blocos.size(); ++b) {
        BlocoLote& bloco = lote.blocos[b];
        const bool ultimo = b + 1 == lote.blocos.size();
        bloco.quantidadeCantos = (ultimo ? lote.cantos.size() : lote.blocos[b + 1].primeiroCanto) - bloco.primeiroCanto;
        bloco.quantidadeIndices =
            (ultimo ? lote.bordas.size() : lote.blocos[b + 1].primeiroIndice) - bloco.primeiroIndice;
        bloco.quantidadePercurso =
            (ultimo ? lote.percurso.size() : lote.blocos[b + 1].primeiroPercurso) - bloco.primeiroPercurso;
    }
}

} // namespace aerolavra
