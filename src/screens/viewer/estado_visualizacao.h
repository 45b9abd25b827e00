#pragma once
// What the job viewer shows and how its controls change it, without a widget: the job read from
// the shared job list, the overspray held with "-" or "+", the grid, the path and the blending,
// the texts of the labels, the parameters of a frame and the legend of the picture page.

#include <QString>

#include "map/gl/trabalho_gl.h"
#include "platform/localizar_trabalho.h"
#include "platform/pagina_mapa.h"

namespace aerolavra {

class TEstadoVisualizacao {
public:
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

    ParametrosTrabalho parametros(const TExtensao& extensao) const;
    TDadosPagina dadosPagina() const;

    const TTrabalhoLista& trabalho() const { return trabalho_; }
    double overSpray() const { return overSpray_; }
    int grade() const { return grade_; }
    void definirGrade(int grade) { grade_ = grade; }
    bool percurso() const { return percurso_; }
    bool semiTransparente() const { return semiTransparente_; }
    bool pressionado() const { return pressionado_; }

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
};

} // namespace aerolavra
