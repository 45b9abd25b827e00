#include "map/lote.h"

#include <cmath>

namespace aerolavra {

namespace {

constexpr CorGL corBorda{0, 0, 0, 1};
constexpr CorGL corPercurso{1, 0, 0, 1};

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

VerticeLote vertice(double x, double y, float z, const CorGL& cor) {
    return {static_cast<float>(x), static_cast<float>(y), z, cor.r, cor.g, cor.b, cor.a};
}

} // namespace

CantosFaixa cantosFaixa(double largura, double distancia) {
    const auto meia = static_cast<float>(-largura / 2);
    const auto outraMeia = static_cast<float>(largura / 2);
    const auto d = static_cast<float>(distancia);
    return {meia, 0, meia, d, outraMeia, 0, outraMeia, d};
}

void montarLote(const TListaSegmentos& segmentos, double origemX, double origemY, LoteQuadro& lote) {
    lote.preenchimentos.clear();
    lote.linhas.clear();
    lote.blocos.clear();
    constexpr float passoProfundidade = 1.0f / (2 * segmentosPorBloco + 2);
    for (std::size_t i = 0; i < segmentos.size(); ++i) {
        const std::size_t posicao = i % segmentosPorBloco;
        if (posicao == 0) {
            lote.blocos.push_back({lote.preenchimentos.size(), 0, lote.linhas.size(), 0});
        }
        const SegmentoFaixa& s = segmentos[i];
        const float zPreenchimento = static_cast<float>(2 * posicao + 1) * passoProfundidade;
        const float zLinha = static_cast<float>(2 * posicao + 2) * passoProfundidade;
        // The same single-precision values the one-by-one drawing hands to GL.
        const double tx = static_cast<double>(s.inicio.x) - origemX;
        const double ty = static_cast<double>(s.inicio.y) - origemY;
        if (s.estilo == EstiloSegmento::percurso) {
            lote.linhas.push_back(vertice(tx, ty, zLinha, corPercurso));
            lote.linhas.push_back(vertice(static_cast<double>(s.fim.x) - origemX,
                                          static_cast<double>(s.fim.y) - origemY, zLinha, corPercurso));
            continue;
        }
        const CantosFaixa c = cantosFaixa(s.largura, s.distancia);
        const double angulo = static_cast<double>(static_cast<float>(-s.rumo)) * M_PI / 180.0;
        const double cosseno = std::cos(angulo);
        const double seno = std::sin(angulo);
        const auto colocar = [&](float x, float y, float z, const CorGL& cor) {
            return vertice(tx + cosseno * x - seno * y, ty + seno * x + cosseno * y, z, cor);
        };
        const CorGL cor = corPreenchimento(s);
        // The quad strip p1 p2 p3 p4 is the quad p1 p2 p4 p3.
        lote.preenchimentos.push_back(colocar(c.x1, c.y1, zPreenchimento, cor));
        lote.preenchimentos.push_back(colocar(c.x2, c.y2, zPreenchimento, cor));
        lote.preenchimentos.push_back(colocar(c.x4, c.y4, zPreenchimento, cor));
        lote.preenchimentos.push_back(colocar(c.x3, c.y3, zPreenchimento, cor));
        if (temBorda(s.estilo)) {
            const VerticeLote p1 = colocar(c.x1, c.y1, zLinha, corBorda);
            const VerticeLote p2 = colocar(c.x2, c.y2, zLinha, corBorda);
            const VerticeLote p3 = colocar(c.x3, c.y3, zLinha, corBorda);
            const VerticeLote p4 = colocar(c.x4, c.y4, zLinha, corBorda);
            lote.linhas.insert(lote.linhas.end(), {p1, p3, p3, p4, p4, p2, p2, p1});
        }
    }
    for (std::size_t b = 0; b < lote.blocos.size(); ++b) {
        BlocoLote& bloco = lote.blocos[b];
        const bool ultimo = b + 1 == lote.blocos.size();
        bloco.quantidadePreenchimentos =
            (ultimo ? lote.preenchimentos.size() : lote.blocos[b + 1].primeiroPreenchimento) -
            bloco.primeiroPreenchimento;
        bloco.quantidadeLinhas = (ultimo ? lote.linhas.size() : lote.blocos[b + 1].primeiraLinha) - bloco.primeiraLinha;
    }
}

} // namespace aerolavra
