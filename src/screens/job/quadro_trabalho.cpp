#include "screens/job/quadro_trabalho.h"

#include <GL/gl.h>

#include "map/geometria.h"
#include "map/gl/contexto_gl.h"
#include "map/gl/primitivas.h"

namespace aerolavra {

namespace {

// Outlines and path lines are one pixel wide; a segment whose rectangle lies this many pixels
// outside the view leaves nothing in it.
constexpr double margemPixels = 3;

PontoPlano relativo(pontoMapa p, PontoPlano origem) {
    return {static_cast<double>(p.x) - origem.x, static_cast<double>(p.y) - origem.y};
}

// The arrays leave out what lies under later fills at the pixel centres of the frame the plan was
// made for; a frame of another size, or one sampled more than once a pixel, may show it.
bool quadroPlanejado(int largura, int altura) {
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    GLint amostragem = 0;
    glGetIntegerv(GL_SAMPLE_BUFFERS, &amostragem);
    return viewport[2] == largura && viewport[3] == altura && amostragem == 0;
}

} // namespace

void prepararMapaTrabalho(const TEntradaQuadro& e, TVisaoTrabalho& visao, TPlanoQuadro& plano, ModoDesenho modo) {
    plano.modo = modo;
    plano.semiTransparente = e.semiTransparente;

    // The target of the guidance stands for the last fixes until the frame has kept some.
    const TGGA* alvo = e.alvoGoto;
    pontoMapa anterior{0, 0};
    pontoMapa ultimo{0, 0};
    if (alvo != nullptr) {
        anterior = ultimo = alvo->ponto();
    }

    static const TLeitura semLeituras;
    const std::optional<std::string_view> filtro =
        e.somenteTrabalhoAtual ? std::optional<std::string_view>(e.trabalhoAtual) : std::nullopt;
    montarListaMantida(e.leituras != nullptr ? *e.leituras : semLeituras, passoLeituras(e.taxaAtualizacao), filtro,
                       plano.mantidas);
    const std::size_t n = plano.mantidas.size();
    if (n >= 1) {
        ultimo = plano.mantidas[n - 1]->ponto();
    }
    // The heading is the bearing of the last two kept fixes; with fewer there is none, and the
    // map stays north up (a bearing from anything else would turn it by a meaningless angle).
    anterior = n >= 2 ? plano.mantidas[n - 2]->ponto() : ultimo;

    // The whole-job view grows with the job.
    if (visao.modoTrabalhoInteiro) {
        visao.trabalhoInteiro(e.extensao, e.largura, e.posicaoAviao.value_or(ultimo));
    }
    visao.rumoAtual = calcularRumo(anterior, ultimo);

    plano.janela = visao.janela;
    plano.espacamentoGrade = static_cast<float>(e.grade);
    plano.escalaGrade = static_cast<float>(visao.zoom);

    const TVisaoTrabalho::Disposicao disposicao = visao.disporMapa(ultimo);
    plano.mapa = disposicao.paraVista;
    plano.origem = disposicao.origem;
    // The indicator turns with the map, so that it always points to the map's north.
    plano.norte = !visao.ocultarNorte;
    plano.tamanhoVisao = visao.tamanhoVisao;
    plano.pixel = visao.pixel();
    plano.anguloNorte = disposicao.rotacao;

    ParametrosAoVivo parametros;
    parametros.largura = e.largura;
    parametros.overspray = e.overspray;
    parametros.percurso = e.mostrarPercurso;
    parametros.borda = e.mostrarBorda;
    parametros.atraso = e.atraso;
    parametros.trabalhoAtual = e.trabalhoAtual;
    // Batched frames send only what can reach the view; the reference sends everything.
    const TCorteVista corte{plano.origem.x, plano.origem.y, plano.mapa, plano.janela, margemPixels * plano.pixel};
    const ResultadoAoVivo resultado = decidirSegmentosAoVivo(plano.mantidas, parametros, plano.segmentos,
                                                             modo == ModoDesenho::lote ? &corte : nullptr);
    if (resultado.rumo) {
        visao.rumoAtual = *resultado.rumo;
    }
    plano.distanciaAplicada = resultado.distanciaPulverizada;
    plano.encobertos = 0;
    plano.larguraPixels = visao.larguraPainel;
    plano.alturaPixels = visao.alturaPainel;
    if (modo == ModoDesenho::lote) {
        const TListaSegmentos* desenhados = &plano.segmentos;
        if (plano.descartarEncobertos && !plano.semiTransparente) {
            descartarEncobertos(plano.segmentos, corte, plano.larguraPixels, plano.alturaPixels, plano.oclusao,
                                plano.aparentes);
            plano.encobertos = plano.segmentos.size() - plano.aparentes.size();
            desenhados = &plano.aparentes;
        }
        montarLote(*desenhados, plano.origem.x, plano.origem.y, plano.lote);
    }

    plano.linhaGuia = e.linhaGuia && alvo != nullptr;
    if (plano.linhaGuia) {
        plano.inicioGuia = relativo(n >= 2 ? plano.mantidas[n - 1]->ponto() : alvo->ponto(), plano.origem);
        plano.fimGuia = relativo(alvo->ponto(), plano.origem);
    }
    plano.mantidas.clear();

    plano.aviao = relativo(ultimo, plano.origem);
    plano.rumoAviao = visao.rumoAtual;
    plano.corAviao = e.corAviao;
}

void desenharPlano(const TPlanoQuadro& p) {
    definirJanela({p.janela.esquerda, p.janela.direita, p.janela.baixo, p.janela.topo});
    prepararQuadro(p.semiTransparente);
    desenharGradeQuadro(p.espacamentoGrade, p.escalaGrade, p.modo);
    if (p.norte) {
        desenharNorte(p.tamanhoVisao, p.pixel, p.anguloNorte);
    }
    double matriz[16];
    p.mapa.paraGL(matriz);
    glMultMatrixd(matriz);
    if (p.modo == ModoDesenho::lote) {
        if (p.encobertos > 0 && !quadroPlanejado(p.larguraPixels, p.alturaPixels)) {
            thread_local LoteQuadro completo;
            montarLote(p.segmentos, p.origem.x, p.origem.y, completo);
            desenharLote(completo);
        } else {
            desenharLote(p.lote);
        }
    } else {
        glPushMatrix();
        glTranslated(-p.origem.x, -p.origem.y, 0);
        desenharSegmentosImediato(p.segmentos);
        glPopMatrix();
    }
    if (p.linhaGuia) {
        desenharLinhaRotacionada(2, static_cast<float>(p.inicioGuia.x), static_cast<float>(p.inicioGuia.y),
                                 static_cast<float>(p.fimGuia.x), static_cast<float>(p.fimGuia.y), 0, 0.5f, 0.5f, 0, 1);
    }
    glTranslated(p.aviao.x, p.aviao.y, 0);
    glRotated(-p.rumoAviao, 0, 0, 1);
    desenharAviao(p.corAviao);
    finalizarQuadro();
}

double desenharQuadroTrabalho(const TEntradaQuadro& entrada, TVisaoTrabalho& visao, TPlanoQuadro& plano,
                              ModoDesenho modo) {
    prepararMapaTrabalho(entrada, visao, plano, modo);
    desenharPlano(plano);
    return plano.distanciaAplicada;
}

void desenharNorte(double tamanhoVisao, double pixel, double angulo) {
    const double m = pixel;
    glPushMatrix();
    glLineWidth(3);
    glTranslated(0.4 * tamanhoVisao, 0.4 * tamanhoVisao, 0);
    glRotated(angulo, 0, 0, 1);
    glColor4f(0, 0, 1, 1);
    glBegin(GL_LINE_STRIP); // the letter N
    glVertex2d(-10 * m, 20 * m);
    glVertex2d(-10 * m, 50 * m);
    glVertex2d(10 * m, 20 * m);
    glVertex2d(10 * m, 50 * m);
    glEnd();
    glBegin(GL_LINES); // the cross
    glVertex2d(-20 * m, 0);
    glVertex2d(20 * m, 0);
    glVertex2d(0, -40 * m);
    glVertex2d(0, 20 * m);
    glEnd();
    glPopMatrix();
}

void desenharAviao(const std::array<int, 3>& cor) {
    glColor4f(static_cast<float>(cor[0]) / 255, static_cast<float>(cor[1]) / 255, static_cast<float>(cor[2]) / 255, 1);
    glBegin(GL_QUADS);
    // fuselage
    glVertex2f(-0.5f, 4);
    glVertex2f(0.5f, 4);
    glVertex2f(0.5f, -5);
    glVertex2f(-0.5f, -5);
    // tail plane
    glVertex2f(-3, -3);
    glVertex2f(3, -3);
    glVertex2f(3, -4);
    glVertex2f(-3, -4);
    // wings
    glVertex2f(-5, 0);
    glVertex2f(-5, 2);
    glVertex2f(5, 2);
    glVertex2f(5, 0);
    glEnd();
}

} // namespace aerolavra
