/*
 * Draws the map's shapes with OpenGL immediate mode and keeps no state between calls. Every fill
 * and outline goes through emitir as one four-vertex primitive, with its colour set just before.
 * Each call sets only the line width, colour or blend function it needs, and otherwise draws under
 * the current context and model-view. A frame therefore runs prepararQuadro first and
 * finalizarQuadro last. The rotated line and the grid push and pop the matrix, so the caller's
 * transformation comes back unchanged.
 */
#include "map/gl/primitivas.h"

#include <GL/gl.h>

#include <array>

#include "map/geometria.h"

namespace aerolavra {

namespace {

// One primitive through four corners, in one colour.
void emitir(GLenum modo, const CorGL& cor, const std::array<pontoMapa, 4>& pontos) {
    glColor4f(cor.r, cor.g, cor.b, cor.a);
    glBegin(modo);
    for (const pontoMapa& p : pontos) {
        glVertex2f(p.x, p.y);
    }
    glEnd();
}

void preencher(const CorGL& cor, const CantosFaixa& c) {
    emitir(GL_QUAD_STRIP, cor, {{{c.x1, c.y1}, {c.x2, c.y2}, {c.x3, c.y3}, {c.x4, c.y4}}});
}

} // namespace

void prepararQuadro(bool semiTransparente) {
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // The clear colour's alpha is 0.5, so a frame starts half-transparent white in the colour
    // buffer.
    glClearColor(1, 1, 1, 0.5f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_NORMALIZE);
    glShadeModel(GL_FLAT);
    if (semiTransparente) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }
}

void finalizarQuadro() {
    glFlush();
}

void desenharRetanguloCor(std::uint32_t cor, const CantosFaixa& cantos) {
    preencher(corEmpacotada(cor, alfaFaixa), cantos);
}

void desenharRetanguloVerde(const CantosFaixa& cantos) {
    preencher({0, 1, 0, alfaFaixa}, cantos);
}

void desenharRetanguloVerdeBorda(const CantosFaixa& cantos) {
    desenharRetanguloVerde(cantos);
    desenharBorda(cantos);
}

void desenharRetanguloCorBorda(std::uint32_t cor, const CantosFaixa& cantos) {
    desenharRetanguloCor(cor, cantos);
    desenharBorda(cantos);
}

void desenharRetanguloAmareloBorda(const CantosFaixa& cantos) {
    desenharRetanguloCorBorda(corAmarela, cantos);
}

void desenharBorda(const CantosFaixa& c) {
    glLineWidth(1);
    // The width is set again here because desenharLinhaRotacionada leaves its own width in force:
    // glPopMatrix restores only the matrix.
    emitir(GL_LINE_LOOP, {0, 0, 0, 1}, {{{c.x1, c.y1}, {c.x3, c.y3}, {c.x4, c.y4}, {c.x2, c.y2}}});
}

void desenharLinha(pontoMapa a, pontoMapa b, float r, float g, float b_, float alfa) {
    // The blend function is set on every line, but it only acts while prepararQuadro has left
    // GL_BLEND on.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(r, g, b_, alfa);
    glBegin(GL_LINES);
    glVertex2d(a.x, a.y);
    glVertex2d(b.x, b.y);
    glEnd();
}

void desenharLinhaRotacionada(int largura, float x1, float y1, float x2, float y2, float angulo, float r, float g,
                              float b, float alfa) {
    glPushMatrix();
    // The rotation is in degrees about z through the current origin, so both endpoints turn about
    // that origin, not about the segment.
    glRotatef(angulo, 0, 0, 1);
    glLineWidth(static_cast<GLfloat>(largura));
    desenharLinha({x1, y1}, {x2, y2}, r, g, b, alfa);
    glPopMatrix();
}

void desenharLinhaFina(float x1, float y1, float x2, float y2, float angulo, float r, float g, float b) {
    desenharLinhaRotacionada(1, x1, y1, x2, y2, angulo, r, g, b, 1);
}

void desenharGrade(bool horizontais, bool verticais, float espacamento, float escala, float r, float g, float b,
                   float alfa) {
    // Written as a negated test so that a NaN spacing also returns early.
    if (!(espacamento > 0)) {
        return;
    }
    constexpr float alcance = 500000;
    glPushMatrix();
    glScalef(escala, escala, 0);
    glLineWidth(1);
    // For example, with espacamento 10 the positions run from -30000 to 30000 before glScalef
    // applies escala, and each line spans ±500000.
    for (int i = -3000; i <= 3000; ++i) {
        const float posicao = static_cast<float>(i) * espacamento;
        if (verticais) {
            desenharLinha({posicao, -alcance}, {posicao, alcance}, r, g, b, alfa);
        }
        if (horizontais) {
            desenharLinha({-alcance, posicao}, {alcance, posicao}, r, g, b, alfa);
        }
    }
    glPopMatrix();
}

void desenharGradePadrao(float espacamento, float escala) {
    desenharGrade(true, true, espacamento, escala, 0.9f, 0.9f, 0.9f, 1);
}

} // namespace aerolavra
