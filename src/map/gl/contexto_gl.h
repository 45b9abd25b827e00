#pragma once
// The GL context of a map: the pixel format every map asks for, the two-dimensional window the
// caller gives, and an offscreen context with a framebuffer of its own for pictures made without
// a screen (the track tool, the tests, the benchmark). Where no context can be made the failure
// is reported in the words the panels have always shown, and nothing is drawn.

#include <QImage>
#include <QSurfaceFormat>

#include <functional>
#include <memory>
#include <string>

#include "track/extensao.h"

class QOffscreenSurface;
class QOpenGLContext;
class QOpenGLFramebufferObject;

namespace aerolavra {

inline constexpr const char* tituloFalhaContexto = "Error";
inline constexpr const char* falhaEscolherFormato = "ChoosePixelFormat failed.";
inline constexpr const char* falhaDefinirFormato = "SetPixelFormat failed.";

// Receives the text and the caption of a failure (a message box on the screens).
using AvisoContexto = std::function<void(const std::string& texto, const std::string& titulo)>;

struct JanelaMapa {
    double esquerda = -1;
    double direita = 1;
    double baixo = -1;
    double topo = 1;
};

// RGBA with 24 colour bits, 16 depth bits, no alpha or stencil, double buffered.
QSurfaceFormat formatoMapa();

// Projection: the orthographic window; model-view: the identity. Needs a current context.
void definirJanela(const JanelaMapa& janela);

// The job viewer's view of a whole track: the larger side of the sprayed extent (100 when it is
// 0) plus five swath widths, centred, so the swaths at the edges fit.
double tamanhoTela(const TExtensao& extensao);
JanelaMapa janelaTrabalho(const TExtensao& extensao, double largura);

class TContextoMapa {
public:
    TContextoMapa();
    ~TContextoMapa();
    TContextoMapa(const TContextoMapa&) = delete;
    TContextoMapa& operator=(const TContextoMapa&) = delete;

    // Makes the context and a framebuffer of largura x altura pixels current and sets the window.
    // False, after `aviso` has the failure, when either cannot be made. A second call replaces
    // the framebuffer and sets the window afresh.
    bool inicializar(int largura, int altura, const JanelaMapa& janela, const AvisoContexto& aviso);
    bool valido() const { return quadro_ != nullptr; }
    // The picture drawn so far, without alpha.
    QImage imagem() const;

private:
    std::unique_ptr<QOffscreenSurface> superficie_;
    std::unique_ptr<QOpenGLContext> contexto_;
    std::unique_ptr<QOpenGLFramebufferObject> quadro_;
};

} // namespace aerolavra
