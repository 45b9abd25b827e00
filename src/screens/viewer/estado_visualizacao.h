#pragma once
// What the job viewer shows and how its controls change it, without a widget: the job read from
// the shared job list, the overspray held with "-" or "+", the grid, the path and the blending,
// the texts of the labels, the parameters of a frame and the legend of the picture page.
//
// Beside the panel's figure it shows the ground really sprayed and the overlap. That takes a
// third of a second on a long job, so it is worked out away from the screen's thread, once for
// each overspray the operator stops on, and kept while the track stays loaded.

#include <QString>

#include <chrono>
#include <future>
#include <map>

#include "area/area_real.h"
#include "map/gl/trabalho_gl.h"
#include "platform/localizar_trabalho.h"
#include "platform/pagina_mapa.h"

namespace aerolavra {

class TEstadoVisualizacao {
public:
    TEstadoVisualizacao() = default;
    TEstadoVisualizacao(const TEstadoVisualizacao&) = delete;
    TEstadoVisualizacao& operator=(const TEstadoVisualizacao&) = delete;
    ~TEstadoVisualizacao();

    // What the screen reads when it is shown: the job, its grid setting and the update rate.
    // The overspray starts at the job's; the path and blending stay as they were left.
    void mostrar(const TTrabalhoLista& trabalho, int grade, int taxaAtualizacao);

    // One redraw tick: a held button moves the overspray by one step, never below 0.
    void passo();
    void pressionar(int passoBotao);
    void soltar() { pressionado_ = false; }

    // Each toggle returns its panel's new caption, which names what the next tap does.
    QString alternarPercurso();
    QString alternarTransparencia();
    static QString legendaPercurso(bool percurso);
    static QString legendaTransparencia(bool semiTransparente);

    QString textoLarguraFaixa() const; // "Largura da Faixa: 18 m"
    QString textoOverSpray() const;    // "20 %"
    QString textoArea() const;         // "12,50 ha": the last frame's sprayed metres by the plain width
    QString textoAreaPainel() const;   // "Área do painel: 12,50 ha"
    QString textoAreaReal() const;     // "Área real: 11,57 ha"
    QString textoSobreposicao() const; // "Sobreposição: 0,30 ha (0,5 %)"

    // The loaded track whose true area is shown, every stored fix of it; nullptr lets it go. A
    // computation still reading the previous one is waited for, and its figures are forgotten.
    void definirTrilha(const TLeitura* leituras);
    // Takes a finished computation; when the figure of the overspray shown is not known and
    // nothing runs, starts its computation. Waits up to `espera` for the one running, so a short
    // job has its figure at once. One runs at a time: while "+" is held on a long job, the
    // overspray the operator stops on is the next one computed.
    void atualizarArea(std::chrono::milliseconds espera = {});
    // Waits for the computation running, if any, and takes its figure.
    void aguardarArea();
    // The true area at the overspray shown; nothing while it is being worked out or without a track.
    const ResultadoArea* areaReal() const;

    ParametrosTrabalho parametros(const TExtensao& extensao) const;
    TDadosPagina dadosPagina() const;

    const TTrabalhoLista& trabalho() const { return trabalho_; }
    double overSpray() const { return overSpray_; }
    int grade() const { return grade_; }
    void definirGrade(int grade) { grade_ = grade; }
    bool percurso() const { return percurso_; }
    bool semiTransparente() const { return semiTransparente_; }

    // The sprayed metres of the last frame drawn.
    double distanciaPulverizada = 0;

private:
    TTrabalhoLista trabalho_;
    int taxaAtualizacao_ = 100;
    double overSpray_ = 0;
    int grade_ = 0;
    bool percurso_ = true;          // on when the program starts
    bool semiTransparente_ = false; // off when the program starts
    bool pressionado_ = false;
    int passoBotao_ = 0;

    void esquecerArea();
    QString semFigura() const; // while the figure is worked out, or without a track
    void colherArea(std::chrono::milliseconds espera);

    const TLeitura* leituras_ = nullptr;
    std::map<double, ResultadoArea> areas_; // by overspray, for the track and width shown
    std::future<ResultadoArea> calculo_;
    double oversprayCalculo_ = 0;
};

} // namespace aerolavra
