/*
 * Measures the ground a job really sprayed. calcularAreaReal runs faixasTrabalho, which turns each
 * sprayed segment of the panel's whole-track view into a rectangle in a local plane centred on the
 * swaths. resumirArea then adds those rectangles up and sets the sum against their union.
 * areaUniao finds that union by feeding every rectangle to a new TCobertura through cobrir, then
 * counting its set bits once with celulasCobertas.
 */
#include "area/area_real.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <unordered_map>

#include "map/faixas.h"
#include "map/geometria.h"

namespace aerolavra {

namespace {

// The coverage, one bit per cell, in tiles of 64 x 64 cells made when a swath first reaches them.
class TCobertura {
public:
    explicit TCobertura(double celula) : celula_(celula) {}

    void cobrir(const FaixaLocal& faixa) {
        double yMin = std::numeric_limits<double>::max();
        double yMax = std::numeric_limits<double>::lowest();
        for (const PontoLocal& p : faixa.cantos) {
            yMin = std::min(yMin, p.norte);
            yMax = std::max(yMax, p.norte);
        }
        // Rows whose centre line (j + 0.5) x celula crosses the rectangle.
        const auto j0 = static_cast<std::int64_t>(std::ceil(yMin / celula_ - 0.5));
        // j0 is the lowest row whose centre lies at or above yMin, and j1 the highest at or below
        // yMax. With celula 0.25 and yMin 1.0, 4 - 0.5 = 3.5 rounds up to row 4, whose centre is
        // 1.125; row 3's centre, 0.875, lies outside.
        const auto j1 = static_cast<std::int64_t>(std::floor(yMax / celula_ - 0.5));
        for (std::int64_t j = j0; j <= j1; ++j) {
            const double y = (static_cast<double>(j) + 0.5) * celula_;
            double xa = std::numeric_limits<double>::max();
            double xb = std::numeric_limits<double>::lowest();
            for (std::size_t e = 0; e < 4; ++e) {
                const PontoLocal& p = faixa.cantos[e];
                const PontoLocal& q = faixa.cantos[(e + 1) % 4];
                // An edge counts when one end is at or below the row and the other strictly above.
                // A corner exactly on the row is then met once, and horizontal edges never count.
                if ((p.norte <= y && q.norte > y) || (q.norte <= y && p.norte > y)) {
                    const double x = p.leste + (y - p.norte) / (q.norte - p.norte) * (q.leste - p.leste);
                    xa = std::min(xa, x);
                    xb = std::max(xb, x);
                }
            }
            // No edge crossed this row, so the sentinels are still inverted.
            if (xa > xb) {
                continue;
            }
            // Only columns whose centres (i + 0.5) x celula lie within [xa, xb] are set.
            const auto i0 = static_cast<std::int64_t>(std::ceil(xa / celula_ - 0.5));
            const auto i1 = static_cast<std::int64_t>(std::floor(xb / celula_ - 0.5));
            if (i1 >= i0) {
                cobrirLinha(j, i0, i1);
            }
        }
    }

    std::uint64_t celulasCobertas() const {
        std::uint64_t total = 0;
        for (const auto& [chave, ladrilho] : ladrilhos_) {
            for (const std::uint64_t linha : ladrilho) {
                total += static_cast<std::uint64_t>(std::popcount(linha));
            }
        }
        return total;
    }

private:
    using Ladrilho = std::array<std::uint64_t, 64>;

    static std::int64_t ladrilhoDe(std::int64_t celula) { return celula >> 6; } // floor division by 64

    // The key puts tx in the upper 32 bits and the low 32 bits of ty below it. The map makes an
    // all-zero tile on first use, and unordered_map never moves its elements, so the cached
    // pointer stays valid. The null test is needed because chaveUltimo_ starts at 0, which is also
    // tile (0, 0)'s key.
    Ladrilho& ladrilho(std::int64_t tx, std::int64_t ty) {
        const std::uint64_t chave =
            (static_cast<std::uint64_t>(tx) << 32) ^ (static_cast<std::uint64_t>(ty) & 0xffffffffu);
        if (chave != chaveUltimo_ || ultimo_ == nullptr) {
            ultimo_ = &ladrilhos_[chave];
            chaveUltimo_ = chave;
        }
        return *ultimo_;
    }

    void cobrirLinha(std::int64_t j, std::int64_t i0, std::int64_t i1) {
        const std::int64_t ty = ladrilhoDe(j);
        // This is the row within the tile, 0 to 63 even for negative j: j = -1 gives tile -1, row
        // 63.
        const auto linha = static_cast<std::size_t>(j - ty * 64);
        for (std::int64_t tx = ladrilhoDe(i0); tx <= ladrilhoDe(i1); ++tx) {
            const std::int64_t primeira = std::max(i0, tx * 64) - tx * 64;
            const std::int64_t ultima = std::min(i1, tx * 64 + 63) - tx * 64;
            // A full run is written directly because shifting a 64-bit one by 64 is undefined. For
            // example, i0 = 10 and i1 = 70 set columns 10 to 63 of tile 0 and columns 0 to 6 of
            // tile 1.
            const std::uint64_t bits = (ultima - primeira == 63)
                                           ? ~std::uint64_t{0}
                                           : ((std::uint64_t{1} << (ultima - primeira + 1)) - 1) << primeira;
            ladrilho(tx, ty)[linha] |= bits;
        }
    }

    double celula_;
    std::unordered_map<std::uint64_t, Ladrilho> ladrilhos_;
    Ladrilho* ultimo_ = nullptr; // consecutive rows of a swath mostly fall in one tile
    std::uint64_t chaveUltimo_ = 0;
};

} // namespace

TFaixasTrabalho faixasTrabalho(const TLeitura& leituras, const ParametrosArea& parametros) {
    TFaixasTrabalho resultado;
    resultado.larguraAumentada = larguraAumentada(parametros.largura, parametros.overspray);

    // The same segments as the panel's whole-track view, decided in its plane.
    TListaMantida mantidas;
    montarListaMantida(leituras, parametros.passo, std::nullopt, mantidas);
    TListaSegmentos segmentos;
    resultado.distanciaPainel = decidirSegmentosTrabalho(mantidas, resultado.larguraAumentada, false, segmentos);

    std::vector<std::optional<PontoGeografico>> posicoes(mantidas.size());
    for (std::size_t k = 0; k < mantidas.size(); ++k) {
        posicoes[k] = posicaoGeografica(*mantidas[k]);
    }
    std::vector<std::size_t> pulverizados;
    for (const SegmentoFaixa& s : segmentos) {
        // A segment counts as sprayed unless it is styled as plain track. Both of its fixes,
        // s.indice and s.indice + 1, must also have converted.
        if (s.estilo != EstiloSegmento::percurso && posicoes[s.indice] && posicoes[s.indice + 1]) {
            pulverizados.push_back(s.indice);
        }
    }

    // The centre of the swaths' fixes (of all fixes when nothing was sprayed).
    TCaixa caixa;
    const auto incluir = [&](const PontoGeografico& p) { caixa.incluir(p.longitude, p.latitude); };
    for (const std::size_t k : pulverizados) {
        incluir(*posicoes[k]);
        incluir(*posicoes[k + 1]);
    }
    if (pulverizados.empty()) {
        for (const auto& p : posicoes) {
            if (p) {
                incluir(*p);
            }
        }
    }
    if (!caixa.vazia()) {
        // TCaixa holds longitude on x and latitude on y, hence the swapped order. With no
        // converted fix the box stays empty and the default centre remains, but then no swath is
        // made.
        resultado.projecao = TProjecaoLocal({(caixa.yMin + caixa.yMax) / 2, (caixa.xMin + caixa.xMax) / 2});
    }

    const double meia = resultado.larguraAumentada / 2;
    for (const std::size_t k : pulverizados) {
        const PontoLocal a = resultado.projecao.projetar(*posicoes[k]);
        const PontoLocal b = resultado.projecao.projetar(*posicoes[k + 1]);
        const double dx = b.leste - a.leste;
        const double dy = b.norte - a.norte;
        const double comprimento = std::hypot(dx, dy);
        // Zero length or a non-positive width gives no rectangle; the negated tests also drop NaN.
        if (!(comprimento > 0) || !(meia > 0)) {
            continue;
        }
        // The normal to the left of the travel, half a swath long.
        const double nx = -dy / comprimento * meia;
        const double ny = dx / comprimento * meia;
        FaixaLocal faixa;
        // With a = (0, 0), b = (10, 0) and meia 2, n = (0, 2). The corners are then (0, -2), (10,
        // -2), (10, 2) and (0, 2), and the area is 40 m².
        faixa.cantos = {PontoLocal{a.leste - nx, a.norte - ny}, PontoLocal{b.leste - nx, b.norte - ny},
                        PontoLocal{b.leste + nx, b.norte + ny}, PontoLocal{a.leste + nx, a.norte + ny}};
        faixa.area = comprimento * resultado.larguraAumentada;
        resultado.faixas.push_back(faixa);
    }
    return resultado;
}

double celulaCobertura(double larguraAumentada) {
    // A 36 m swath gives 0.25 and a 5 m swath gives 0.05.
    return std::clamp(larguraAumentada / 100.0, 0.01, 0.25);
}

double areaUniao(const std::vector<FaixaLocal>& faixas, double celula) {
    TCobertura cobertura(celula);
    for (const FaixaLocal& faixa : faixas) {
        cobertura.cobrir(faixa);
    }
    return static_cast<double>(cobertura.celulasCobertas()) * celula * celula;
}

ResultadoArea resumirArea(const TFaixasTrabalho& faixas, double largura) {
    ResultadoArea r;
    double soma = 0;
    for (const FaixaLocal& f : faixas.faixas) {
        soma += f.area;
    }
    // The raster's rim is a cell's fraction off either way: the union never exceeds the sum.
    const double uniao = std::min(soma, areaUniao(faixas.faixas, celulaCobertura(faixas.larguraAumentada)));
    r.hectaresFaixas = soma / 10000.0;
    r.hectaresPulverizados = uniao / 10000.0;
    r.hectaresSobreposicao = (soma - uniao) / 10000.0;
    // With no swaths the share is 0.
    r.percentualSobreposicao = soma > 0 ? (soma - uniao) / soma * 100.0 : 0.0;
    r.distanciaPainel = faixas.distanciaPainel;
    // This uses the plain width, not larguraAumentada.
    r.hectaresPainel = faixas.distanciaPainel * largura / 10000.0;
    r.quantidadeFaixas = faixas.faixas.size();
    return r;
}

ResultadoArea calcularAreaReal(const TLeitura& leituras, const ParametrosArea& parametros) {
    return resumirArea(faixasTrabalho(leituras, parametros), parametros.largura);
}

} // namespace aerolavra
