#include "screens/viewer/estado_visualizacao.h"

#include <algorithm>

#include "util/texto.h"

namespace aerolavra {

namespace {

QString real(double valor) {
    return QString::fromStdString(realParaTexto(valor));
}

} // namespace

void TEstadoVisualizacao::mostrar(const TTrabalhoLista& trabalho, int grade, int taxaAtualizacao) {
    trabalho_ = trabalho;
    overSpray_ = trabalho.overSpray;
    grade_ = grade;
    taxaAtualizacao_ = taxaAtualizacao;
    pressionado_ = false;
    distanciaPulverizada = 0;
}

void TEstadoVisualizacao::pressionar(int passoBotao) {
    pressionado_ = true;
    passoBotao_ = passoBotao;
}

void TEstadoVisualizacao::passo() {
    if (pressionado_) {
        overSpray_ = std::max(0.0, overSpray_ + passoBotao_);
    }
}

QString TEstadoVisualizacao::legendaPercurso(bool percurso) {
    return percurso ? QStringLiteral("Percurso Off") : QStringLiteral("Percurso On");
}

QString TEstadoVisualizacao::legendaTransparencia(bool semiTransparente) {
    return semiTransparente ? QString::fromUtf8("Área Opaca") : QString::fromUtf8("Área Semi-Transparente");
}

QString TEstadoVisualizacao::alternarPercurso() {
    percurso_ = !percurso_;
    return legendaPercurso(percurso_);
}

QString TEstadoVisualizacao::alternarTransparencia() {
    semiTransparente_ = !semiTransparente_;
    return legendaTransparencia(semiTransparente_);
}

QString TEstadoVisualizacao::textoLarguraFaixa() const {
    return QStringLiteral("Largura da Faixa: ") + real(trabalho_.larguraFaixa) + QStringLiteral(" m");
}

QString TEstadoVisualizacao::textoOverSpray() const {
    return real(overSpray_) + QStringLiteral(" %");
}

QString TEstadoVisualizacao::textoArea() const {
    return QString::fromStdString(formatarReal(distanciaPulverizada * trabalho_.larguraFaixa / 10000.0, 2)) +
           QStringLiteral(" ha");
}

ParametrosTrabalho TEstadoVisualizacao::parametros(const TExtensao& extensao) const {
    ParametrosTrabalho p;
    p.percurso = percurso_;
    p.espacamentoGrade = 1;
    p.largura = trabalho_.larguraFaixa;
    p.overspray = overSpray_;
    p.taxaAtualizacao = taxaAtualizacao_;
    p.extensao = extensao;
    p.escalaGrade = static_cast<float>(grade_); // one line every grade metres; none for "Sem"
    return p;
}

TDadosPagina TEstadoVisualizacao::dadosPagina() const {
    TDadosPagina d;
    d.inicio = trabalho_.inicio;
    d.area = textoArea();
    d.overSpray = real(overSpray_);
    d.larguraFaixa = real(trabalho_.larguraFaixa);
    d.aviao = trabalho_.aviao;
    d.vasao = trabalho_.vasao;
    d.produto = trabalho_.produto;
    d.descricaoArea = trabalho_.descricaoArea;
    d.cliente = trabalho_.cliente;
    d.grade = grade_;
    return d;
}

} // namespace aerolavra
