#include "map/oclusao.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#include "map/lote.h"

namespace aerolavra {

namespace {

constexpr int bitsPorPalavra = 64;

// A rectangle in frame pixels: centre, unit axis along it and its half-length, half-width across.
struct RetanguloPixels {
    double cx = 0;
    double cy = 0;
    double ux = 0;
    double uy = 1;
    double meioComprimento = 0;
    double meiaLargura = 0;

    bool finito() const {
        return std::isfinite(cx) && std::isfinite(cy) && std::isfinite(ux) && std::isfinite(uy) &&
               std::isfinite(meioComprimento) && std::isfinite(meiaLargura);
    }
    RetanguloPixels crescido(double folga) const {
        RetanguloPixels r = *this;
        r.meioComprimento += folga;
        r.meiaLargura += folga;
        return r;
    }
};

// Narrows [de, ate] (x less the centre) to the x of a row where |alfa x + beta| <= meio.
bool restringir(double alfa, double beta, double meio, double& de, double& ate) {
    if (std::fabs(alfa) < 1e-12) {
        return std::fabs(beta) <= meio;
    }
    double a = (-meio - beta) / alfa;
    double b = (meio - beta) / alfa;
    if (a > b) {
        std::swap(a, b);
    }
    de = std::max(de, a);
    ate = std::min(ate, b);
    return de <= ate;
}

// Calls f(linha, de, ate) for every row of the frame with pixel centres inside the rectangle,
// with the first and last such pixel of that row, while f returns true. False when f stopped it.
template <typename F> bool percorrer(const RetanguloPixels& r, int largura, int altura, F f) {
    // Across is (-uy, ux).
    const double meiaAltura = r.meioComprimento * std::fabs(r.uy) + r.meiaLargura * std::fabs(r.ux);
    const double primeira = std::max(0.0, std::ceil(r.cy - meiaAltura - 0.5));
    const double ultima = std::min(altura - 1.0, std::floor(r.cy + meiaAltura - 0.5));
    for (double linha = primeira; linha <= ultima; ++linha) {
        const double dy = linha + 0.5 - r.cy;
        double de = -std::numeric_limits<double>::infinity();
        double ate = std::numeric_limits<double>::infinity();
        if (!restringir(r.ux, dy * r.uy, r.meioComprimento, de, ate) ||
            !restringir(-r.uy, dy * r.ux, r.meiaLargura, de, ate)) {
            continue;
        }
        const double primeiro = std::max(0.0, std::ceil(r.cx + de - 0.5));
        const double ultimo = std::min(largura - 1.0, std::floor(r.cx + ate - 0.5));
        if (primeiro <= ultimo && !f(static_cast<int>(linha), static_cast<int>(primeiro), static_cast<int>(ultimo))) {
            return false;
        }
    }
    return true;
}

// From the map less the origin to frame pixels: the view's transformation, then its window
// stretched over the frame.
struct ParaPixels {
    TMatrizPlano paraVista;
    RetanguloVista janela;
    double sx = 1;
    double sy = 1;

    PontoPlano ponto(double x, double y) const {
        const PontoPlano v = paraVista.aplicar(x, y);
        return {(v.x - janela.esquerda) * sx, (v.y - janela.baixo) * sy};
    }
    PontoPlano vetor(double x, double y) const {
        return {(paraVista.a * x + paraVista.c * y) * sx, (paraVista.b * x + paraVista.d * y) * sy};
    }
    // The same scale on both axes, so that a distance in pixels means the same in every direction.
    bool semelhanca() const {
        const PontoPlano i = vetor(1, 0);
        const PontoPlano j = vetor(0, 1);
        const double ii = i.x * i.x + i.y * i.y;
        const double jj = j.x * j.x + j.y * j.y;
        return ii > 0 && std::isfinite(ii) && std::isfinite(jj) && std::fabs(ii - jj) <= 1e-9 * ii &&
               std::fabs(i.x * j.x + i.y * j.y) <= 1e-9 * ii;
    }
};

RetanguloPixels linhaEmPixels(PontoPlano a, PontoPlano b) {
    RetanguloPixels r;
    r.cx = (a.x + b.x) / 2;
    r.cy = (a.y + b.y) / 2;
    const double comprimento = std::hypot(b.x - a.x, b.y - a.y);
    if (comprimento > 1e-9) {
        r.ux = (b.x - a.x) / comprimento;
        r.uy = (b.y - a.y) / comprimento;
        r.meioComprimento = comprimento / 2;
    }
    return r;
}

GeometriaGL geometriaGL(const SegmentoFaixa& s, const TCorteVista& corte) {
    GeometriaGL g;
    g.percurso = s.estilo == EstiloSegmento::percurso;
    const auto relativo = [&](pontoMapa p, std::size_t i) {
        g.valores[i] = static_cast<float>(static_cast<double>(p.x) - corte.origemX);
        g.valores[i + 1] = static_cast<float>(static_cast<double>(p.y) - corte.origemY);
    };
    relativo(s.inicio, 0);
    if (g.percurso) {
        relativo(s.fim, 2);
    } else {
        const CantosFaixa cantos = cantosFaixa(s.largura, s.distancia);
        g.valores[2] = s.direcao.x;
        g.valores[3] = s.direcao.y;
        g.valores[4] = cantos.y2; // the length
        g.valores[5] = cantos.x1; // the sides
        g.valores[6] = cantos.x3;
    }
    return g;
}

// The segment in frame pixels: the rectangle the arrays lay along its direction, or its path line.
RetanguloPixels emPixels(const GeometriaGL& g, const ParaPixels& paraPixels) {
    const auto& v = g.valores;
    if (g.percurso) {
        return linhaEmPixels(paraPixels.ponto(v[0], v[1]), paraPixels.ponto(v[2], v[3]));
    }
    const double comprimento = v[4];
    const double largura = static_cast<double>(v[6]) - v[5];
    const PontoPlano centro = paraPixels.ponto(v[0] + v[2] * comprimento / 2, v[1] + v[3] * comprimento / 2);
    const PontoPlano eixo = paraPixels.vetor(v[2], v[3]);
    const double escala = std::hypot(eixo.x, eixo.y);
    RetanguloPixels r;
    r.cx = centro.x;
    r.cy = centro.y;
    if (escala > 0) {
        r.ux = eixo.x / escala;
        r.uy = eixo.y / escala;
    }
    // A width or length below zero turns the quad over; it covers the same rectangle.
    r.meioComprimento = std::fabs(comprimento) / 2 * escala;
    r.meiaLargura = std::fabs(largura) / 2 * escala;
    return r;
}

// The bits of word p that pixels de..ate of a row cover, the row's words being primeira..ultima.
std::uint64_t bitsDaPalavra(int p, int primeira, int ultima, int de, int ate) {
    const int inicio = p == primeira ? de % bitsPorPalavra : 0;
    const int fim = p == ultima ? ate % bitsPorPalavra : bitsPorPalavra - 1;
    return (~std::uint64_t{0} >> (bitsPorPalavra - 1 - (fim - inicio))) << inicio;
}

bool temBorda(EstiloSegmento estilo) {
    return estilo == EstiloSegmento::verdeBorda || estilo == EstiloSegmento::amareloBorda;
}

} // namespace

void TMascaraPixels::limpar(int largura, int altura) {
    largura_ = std::max(largura, 0);
    altura_ = std::max(altura, 0);
    palavrasPorLinha_ = (static_cast<std::size_t>(largura_) + bitsPorPalavra - 1) / bitsPorPalavra;
    bits_.assign(palavrasPorLinha_ * static_cast<std::size_t>(altura_), 0);
}

bool TMascaraPixels::cheia(int linha, int de, int ate) const {
    const std::uint64_t* palavras = bits_.data() + static_cast<std::size_t>(linha) * palavrasPorLinha_;
    const int primeira = de / bitsPorPalavra;
    const int ultima = ate / bitsPorPalavra;
    for (int p = primeira; p <= ultima; ++p) {
        const std::uint64_t bits = bitsDaPalavra(p, primeira, ultima, de, ate);
        if ((palavras[p] & bits) != bits) {
            return false;
        }
    }
    return true;
}

void TMascaraPixels::marcar(int linha, int de, int ate) {
    std::uint64_t* palavras = bits_.data() + static_cast<std::size_t>(linha) * palavrasPorLinha_;
    const int primeira = de / bitsPorPalavra;
    const int ultima = ate / bitsPorPalavra;
    for (int p = primeira; p <= ultima; ++p) {
        palavras[p] |= bitsDaPalavra(p, primeira, ultima, de, ate);
    }
}

bool GeometriaGL::mesmosBits(const GeometriaGL& outra) const {
    return percurso == outra.percurso && std::memcmp(valores.data(), outra.valores.data(), sizeof valores) == 0;
}

std::uint64_t GeometriaGL::hash() const {
    std::uint64_t h = percurso ? 0x9E3779B97F4A7C15u : 0;
    for (const float v : valores) {
        h = (h ^ std::bit_cast<std::uint32_t>(v)) * 0x100000001B3u;
        h ^= h >> 29;
    }
    return h;
}

void TMemoriaOclusao::iniciar(std::size_t n) {
    std::size_t capacidade = 16;
    while (capacidade < 2 * n) {
        capacidade *= 2;
    }
    if (tabela_.size() < capacidade) {
        tabela_.assign(capacidade, Entrada{});
        geracao_ = 0;
    }
    if (++geracao_ == 0) { // after four thousand million frames, the generations start again
        std::fill(tabela_.begin(), tabela_.end(), Entrada{});
        geracao_ = 1;
    }
}

TMemoriaOclusao::Vista TMemoriaOclusao::registrar(const GeometriaGL& geometria, bool linhas) {
    // Never full: iniciar leaves at least twice the room of the segments.
    const std::size_t mascaraIndice = tabela_.size() - 1;
    for (std::size_t i = geometria.hash() & mascaraIndice;; i = (i + 1) & mascaraIndice) {
        Entrada& e = tabela_[i];
        if (e.geracao != geracao_) {
            e = {geometria, geracao_, linhas};
            return {false, linhas};
        }
        if (e.geometria.mesmosBits(geometria)) {
            const Vista vista{true, e.linhas};
            e.linhas = e.linhas || linhas;
            return vista;
        }
    }
}

void descartarEncobertos(const TListaSegmentos& segmentos, const TCorteVista& corte, int largura, int altura,
                         TMemoriaOclusao& memoria, TListaSegmentos& aparentes) {
    aparentes.clear();
    const ParaPixels paraPixels{corte.paraVista, corte.vista, largura / (corte.vista.direita - corte.vista.esquerda),
                                altura / (corte.vista.topo - corte.vista.baixo)};
    if (largura <= 0 || altura <= 0 || !paraPixels.semelhanca()) {
        aparentes = segmentos;
        return;
    }
    TMascaraPixels& mascara = memoria.mascara;
    mascara.limpar(largura, altura);
    memoria.iniciar(segmentos.size());
    // Latest first: whether a segment shows depends only on the ones after it. The segments that
    // show are gathered backwards and turned round at the end.
    for (std::size_t i = segmentos.size(); i-- > 0;) {
        const SegmentoFaixa& s = segmentos[i];
        const bool linhas = s.estilo == EstiloSegmento::percurso || temBorda(s.estilo);
        const GeometriaGL g = geometriaGL(s, corte);
        // The same values drawn again later (a flight played twice into the job): the same pixels,
        // outline and all when the later one has one too.
        const TMemoriaOclusao::Vista vista = memoria.registrar(g, linhas);
        if (vista.antes && (vista.comLinhas || !linhas)) {
            continue;
        }
        const RetanguloPixels r = emPixels(g, paraPixels);
        if (!r.finito()) {
            aparentes.push_back(s); // nothing is known of what it touches
            continue;
        }
        const RetanguloPixels alcance = r.crescido(linhas ? alcanceLinhaPixels : folgaVerticePixels);
        if (percorrer(alcance, largura, altura,
                      [&](int linha, int de, int ate) { return mascara.cheia(linha, de, ate); })) {
            continue; // under the fills of later segments
        }
        aparentes.push_back(s);
        if (s.estilo != EstiloSegmento::percurso) {
            const RetanguloPixels preenchido = r.crescido(-folgaVerticePixels);
            if (preenchido.meioComprimento > 0 && preenchido.meiaLargura > 0) {
                percorrer(preenchido, largura, altura, [&](int linha, int de, int ate) {
                    mascara.marcar(linha, de, ate);
                    return true;
                });
            }
        }
    }
    std::reverse(aparentes.begin(), aparentes.end());
}

} // namespace aerolavra
