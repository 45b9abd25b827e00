/*
 * Builds the GL context the maps draw into. formatoMapa is the format both the offscreen surface
 * and its context ask for. TContextoMapa::inicializar creates those two only once, then on every
 * call makes the context current, replaces the framebuffer and sets the viewport and window.
 * imagem reads that framebuffer back. valido() reports whether the last inicializar got far enough
 * to keep a framebuffer.
 */
#include "map/gl/contexto_gl.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>

namespace aerolavra {

QSurfaceFormat formatoMapa() {
    QSurfaceFormat formato;
    formato.setRenderableType(QSurfaceFormat::OpenGL);
    formato.setRedBufferSize(8);
    formato.setGreenBufferSize(8);
    formato.setBlueBufferSize(8);
    formato.setAlphaBufferSize(0);
    formato.setDepthBufferSize(16);
    formato.setStencilBufferSize(0);
    formato.setSamples(0);
    formato.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    return formato;
}

void definirJanela(const JanelaMapa& janela) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluOrtho2D(janela.esquerda, janela.direita, janela.baixo, janela.topo);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

double tamanhoTela(const TExtensao& e) {
    const double tamanho = e.tamanho();
    // An empty extent still gets a side of 100 instead of a zero-size window.
    return tamanho == 0 ? 100.0 : tamanho;
}

JanelaMapa janelaTrabalho(const TExtensao& extensao, double largura) {
    // Example: extent 0 and width 20 give side 100 + 100 = 200, so the window runs from -100 to
    // 100 on both axes.
    const double lado = tamanhoTela(extensao) + 5 * largura;
    return {-lado / 2, lado / 2, -lado / 2, lado / 2};
}

TContextoMapa::TContextoMapa() = default;

TContextoMapa::~TContextoMapa() {
    if (contexto_ && superficie_ && contexto_->makeCurrent(superficie_.get())) {
        quadro_.reset(); // the framebuffer goes with its context current
        contexto_->doneCurrent();
    }
}

bool TContextoMapa::inicializar(int largura, int altura, const JanelaMapa& janela, const AvisoContexto& aviso) {
    const auto falhar = [&](const char* texto) {
        if (aviso) {
            aviso(texto, tituloFalhaContexto);
        }
        return false;
    };
    if (!contexto_) {
        superficie_ = std::make_unique<QOffscreenSurface>();
        superficie_->setFormat(formatoMapa());
        superficie_->create();
        contexto_ = std::make_unique<QOpenGLContext>();
        contexto_->setFormat(formatoMapa());
        if (!superficie_->isValid() || !contexto_->create()) {
            // Both are released so the next call tries again from scratch instead of reusing a
            // half-made context.
            contexto_.reset();
            superficie_.reset();
            return falhar(falhaEscolherFormato);
        }
    }
    if (!contexto_->makeCurrent(superficie_.get())) {
        return falhar(falhaDefinirFormato);
    }
    // The old framebuffer is dropped first, so any later failure leaves quadro_ empty and valido()
    // false.
    quadro_.reset();
    QOpenGLFramebufferObjectFormat formatoQuadro;
    formatoQuadro.setAttachment(QOpenGLFramebufferObject::Depth);
    formatoQuadro.setSamples(0);
    formatoQuadro.setInternalTextureFormat(GL_RGB8);
    auto quadro = std::make_unique<QOpenGLFramebufferObject>(largura, altura, formatoQuadro);
    if (!quadro->isValid() || !quadro->bind()) {
        return falhar(falhaDefinirFormato);
    }
    // The batched drawing keeps the order of its primitives in the depth buffer.
    GLint bitsProfundidade = 0;
    glGetIntegerv(GL_DEPTH_BITS, &bitsProfundidade);
    if (bitsProfundidade < 16) {
        return falhar(falhaDefinirFormato);
    }
    quadro_ = std::move(quadro);
    glViewport(0, 0, largura, altura);
    definirJanela(janela);
    return true;
}

QImage TContextoMapa::imagem() const {
    if (!quadro_) {
        return {};
    }
    // glFinish waits for the queued drawing, so the read-back holds the whole frame.
    glFinish();
    return quadro_->toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace aerolavra
