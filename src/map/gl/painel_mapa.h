#pragma once
// The map panel of a screen: a QOpenGLWidget with the map's pixel format, whose projection is
// the window its screen gives, and whose frame is whatever drawing its screen hands it.

#include <QOpenGLWidget>

#include <functional>

#include "map/gl/contexto_gl.h"

namespace aerolavra {

class TPainelMapa : public QOpenGLWidget {
public:
    explicit TPainelMapa(QWidget* pai = nullptr);

    // Takes effect at the next frame; the projection is set afresh each time.
    void definirJanelaMapa(const JanelaMapa& janela);
    void definirDesenho(std::function<void()> desenho) { desenho_ = std::move(desenho); }
    void definirAviso(AvisoContexto aviso) { aviso_ = std::move(aviso); }
    // False, after the failure is reported, when the panel has no usable GL context.
    bool verificarContexto();

protected:
    void initializeGL() override;
    void paintGL() override;

private:
    JanelaMapa janela_;
    bool janelaNova_ = true;
    bool avisado_ = false;
    std::function<void()> desenho_;
    AvisoContexto aviso_;
};

} // namespace aerolavra
