#include "map/gl/painel_mapa.h"

#include <QOpenGLContext>

#include <GL/gl.h>

namespace aerolavra {

TPainelMapa::TPainelMapa(QWidget* pai) : QOpenGLWidget(pai) {
    setFormat(formatoMapa());
    // Colour only, as the offscreen context: the alpha a frame leaves behind (the half-transparent
    // white it clears with, the 40 % fills) would otherwise let the window show through the map.
    setTextureFormat(GL_RGB8);
}

void TPainelMapa::definirJanelaMapa(const JanelaMapa& janela) {
    janela_ = janela;
    janelaNova_ = true;
    update();
}

bool TPainelMapa::verificarContexto() {
    if (context() != nullptr && context()->isValid()) {
        return true;
    }
    if (!avisado_ && aviso_) {
        avisado_ = true; // once, not at every redraw
        aviso_(falhaEscolherFormato, tituloFalhaContexto);
    }
    return false;
}

void TPainelMapa::initializeGL() {
    // The batched drawing keeps the order of its primitives in the depth buffer.
    GLint bitsProfundidade = 0;
    glGetIntegerv(GL_DEPTH_BITS, &bitsProfundidade);
    if (bitsProfundidade < 16 && !avisado_ && aviso_) {
        avisado_ = true;
        aviso_(falhaDefinirFormato, tituloFalhaContexto);
    }
    janelaNova_ = true;
}

void TPainelMapa::paintGL() {
    if (janelaNova_) {
        definirJanela(janela_);
        janelaNova_ = false;
    }
    if (desenho_) {
        desenho_();
    }
}

} // namespace aerolavra
