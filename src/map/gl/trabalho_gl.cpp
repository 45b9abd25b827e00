#include "map/gl/trabalho_gl.h"

#include <GL/gl.h>

#include <cmath>
#include <vector>

#include "map/geometria.h"
#include "map/gl/primitivas.h"

namespace aerolavra {

namespace {

// Working lists of the frame, kept between frames so that a frame allocates nothing once the
// track stops growing. The map draws on the user-interface thread only.
struct MemoriaQuadro {
    TListaMantida mantidas;
    TListaSegmentos segmentos;
    LoteQuadro lote;
    std::vector<VerticeLote> grade;
};

MemoriaQuadro& memoria() {
    thread_local MemoriaQuadro m;
    return m;
}

// desenharGradePadrao as one array: the same lines, values and matrix. Of the 12002 lines only
// those that can reach the view are sent, when the view is a plain orthographic window (as every
// map's is); the others would leave no pixel.
void desenharGradeLote(float espacamento, float escala, std::vector<VerticeLote>& grade) {
    if (!(espacamento > 0)) {
        return;
    }
    constexpr float alcance = 500000;
    glPushMatrix();
    glScalef(escala, escala, 0);
    GLfloat p[16], m[16];
    glGetFloatv(GL_PROJECTION_MATRIX, p);
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    const auto pm = [&](int linha, int coluna) { // (P M)[linha][coluna], column-major
        float soma = 0;
        for (int k = 0; k < 4; ++k) {
            soma += p[linha + 4 * k] * m[k + 4 * coluna];
        }
        return soma;
    };
    const bool janelaSimples = pm(0, 1) == 0 && pm(1, 0) == 0 && pm(3, 0) == 0 && pm(3, 1) == 0 && pm(3, 3) == 1;
    const auto alcancaVista = [&](int eixo, float posicao) {
        return !janelaSimples || std::fabs(pm(eixo, eixo) * posicao + pm(eixo, 3)) <= 1.1f;
    };
    grade.clear();
    for (int i = -3000; i <= 3000; ++i) {
        const float posicao = static_cast<float>(i) * espacamento;
        if (alcancaVista(0, posicao)) {
            grade.push_back({posicao, -alcance, 0});
            grade.push_back({posicao, alcance, 0});
        }
        if (alcancaVista(1, posicao)) {
            grade.push_back({-alcance, posicao, 0});
            grade.push_back({alcance, posicao, 0});
        }
    }
    glLineWidth(1);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(0.9f, 0.9f, 0.9f, 1);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, grade.data());
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(grade.size()));
    glDisableClientState(GL_VERTEX_ARRAY);
    glPopMatrix();
}

} // namespace

void desenharGradeQuadro(float espacamento, float escala, ModoDesenho modo) {
    if (modo == ModoDesenho::lote) {
        desenharGradeLote(espacamento, escala, memoria().grade);
    } else {
        desenharGradePadrao(espacamento, escala);
    }
}

void desenharSegmentosImediato(const TListaSegmentos& segmentos) {
    for (const SegmentoFaixa& s : segmentos) {
        if (s.estilo == EstiloSegmento::percurso) {
            desenharLinhaFina(s.inicio.x, s.inicio.y, s.fim.x, s.fim.y, 0, 1, 0, 0);
            continue;
        }
        const CantosFaixa cantos = cantosFaixa(s.largura, s.distancia);
        glPushMatrix();
        glTranslatef(s.inicio.x, s.inicio.y, 0);
        glRotatef(static_cast<float>(-s.rumo), 0, 0, 1);
        switch (s.estilo) {
        case EstiloSegmento::verdeBorda:
            desenharRetanguloVerdeBorda(cantos);
            break;
        case EstiloSegmento::verde:
            desenharRetanguloVerde(cantos);
            break;
        case EstiloSegmento::amareloBorda:
            desenharRetanguloAmareloBorda(cantos);
            break;
        case EstiloSegmento::cor:
            desenharRetanguloCor(s.cor, cantos);
            break;
        case EstiloSegmento::percurso:
            break;
        }
        glPopMatrix();
    }
}

void desenharLote(const LoteQuadro& lote) {
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnable(GL_DEPTH_TEST);
    glLineWidth(1);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    for (const BlocoLote& bloco : lote.blocos) {
        // Lines first, each pixel keeping the latest segment's line and its rank.
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
        glDepthFunc(GL_LEQUAL);
        const VerticeLote* cantos = lote.cantos.data() + bloco.primeiroCanto;
        if (bloco.quantidadeIndices > 0) {
            glColor4f(0, 0, 0, 1);
            glVertexPointer(3, GL_FLOAT, 0, cantos);
            glDrawElements(GL_LINES, static_cast<GLsizei>(bloco.quantidadeIndices), GL_UNSIGNED_INT,
                           lote.bordas.data() + bloco.primeiroIndice);
        }
        if (bloco.quantidadePercurso > 0) {
            glColor4f(1, 0, 0, 1);
            glVertexPointer(3, GL_FLOAT, 0, lote.percurso.data());
            glDrawArrays(GL_LINES, static_cast<GLint>(bloco.primeiroPercurso),
                         static_cast<GLsizei>(bloco.quantidadePercurso));
        }
        // Then the fills in their order, only where no line of the same or a later segment lies.
        if (bloco.quantidadeCantos > 0) {
            glDepthMask(GL_FALSE);
            glDepthFunc(GL_LESS);
            glVertexPointer(3, GL_FLOAT, 0, cantos);
            if (lote.corUnica) {
                const CorGL& cor = lote.cores.front();
                glColor4f(cor.r, cor.g, cor.b, cor.a);
            } else {
                glEnableClientState(GL_COLOR_ARRAY);
                glColorPointer(4, GL_FLOAT, 0, lote.cores.data() + bloco.primeiroCanto);
            }
            glDrawArrays(GL_QUADS, 0, static_cast<GLsizei>(bloco.quantidadeCantos));
            glDisableClientState(GL_COLOR_ARRAY);
        }
        // A software renderer starts rasterizing what it has while the next block is prepared.
        glFlush();
    }
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    glDisable(GL_DEPTH_TEST);
    glDisableClientState(GL_VERTEX_ARRAY);
}

double desenharFaixas(const TLeitura& leituras, const ParametrosTrabalho& p, ModoDesenho modo) {
    MemoriaQuadro& m = memoria();
    const double aumentada = larguraAumentada(p.largura, p.overspray);
    montarListaMantida(leituras, passoLeituras(p.taxaAtualizacao), std::nullopt, m.mantidas);
    desenharGradeQuadro(p.espacamentoGrade, p.escalaGrade, modo);
    // The centre of the sprayed extent goes to the centre of the view (as GL holds it, in single
    // precision: both ways of drawing place the track from the same value).
    const auto centroX = static_cast<float>((p.extensao.xMin + p.extensao.xMax) / 2);
    const auto centroY = static_cast<float>((p.extensao.yMin + p.extensao.yMax) / 2);
    const double pulverizada = decidirSegmentosTrabalho(m.mantidas, aumentada, p.percurso, m.segmentos);
    if (modo == ModoDesenho::lote) {
        montarLote(m.segmentos, centroX, centroY, m.lote);
        desenharLote(m.lote);
    } else {
        glTranslatef(-centroX, -centroY, 0);
        desenharSegmentosImediato(m.segmentos);
    }
    m.mantidas.clear();
    return pulverizada;
}

double desenharTrabalho(const TLeitura& leituras, bool semiTransparente, const ParametrosTrabalho& parametros,
                        ModoDesenho modo) {
    prepararQuadro(semiTransparente);
    const double pulverizada = desenharFaixas(leituras, parametros, modo);
    finalizarQuadro();
    return pulverizada;
}

} // namespace aerolavra
