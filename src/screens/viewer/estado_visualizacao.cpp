/*
 * Holds the viewer's state apart from any widget. mostrar loads a job, passo applies a held button
 * on each tick, and the text methods format the labels. The true area is computed by std::async on
 * another thread and stored in areas_ by overspray. atualizarArea starts and collects that work,
 * while esquecerArea waits for it and drops the stored figures whenever the track or the job
 * changes.
 */
#include "screens/viewer/estado_visualizacao.h"

#include <algorithm>

#include "screens/base/legendas_mapa.h"
#include "util/texto.h"

namespace aerolavra {

namespace {

QString real(double valor) {
    return QString::fromStdString(realParaTexto(valor));
}

QString decimal(double valor, int casas) {
    return QString::fromStdString(formatarReal(valor, casas));
}

} // namespace

TEstadoVisualizacao::~TEstadoVisualizacao() {
    esquecerArea(); // the worker reads a track this object does not own
}

void TEstadoVisualizacao::mostrar(const TTrabalhoLista& trabalho, int grade, int taxaAtualizacao) {
    trabalho_ = trabalho;
    overSpray_ = trabalho.overSpray;
    grade_ = grade;
    taxaAtualizacao_ = taxaAtualizacao;
    pressionado_ = false;
    distanciaPulverizada = 0;
    esquecerArea(); // another job, or the same with another width
}

void TEstadoVisualizacao::pressionar(int passoBotao) {
    pressionado_ = true;
    passoBotao_ = passoBotao;
}

void TEstadoVisualizacao::passo() {
    if (pressionado_) {
        // For example, an overspray of 2 with a step of -5 gives max(0, -3) = 0.
        overSpray_ = std::max(0.0, overSpray_ + passoBotao_);
    }
}

QString TEstadoVisualizacao::legendaPercurso(bool percurso) {
    return QString::fromStdString(aerolavra::legendaPercurso(percurso));
}

QString TEstadoVisualizacao::legendaTransparencia(bool semiTransparente) {
    return QString::fromStdString(aerolavra::legendaTransparencia(semiTransparente));
}

QString TEstadoVisualizacao::alternarPercurso() {
    return QString::fromStdString(aerolavra::alternarPercurso(percurso_));
}

QString TEstadoVisualizacao::alternarTransparencia() {
    return QString::fromStdString(aerolavra::alternarTransparencia(semiTransparente_));
}

QString TEstadoVisualizacao::textoLarguraFaixa() const {
    return QStringLiteral("Largura da Faixa: ") + real(trabalho_.larguraFaixa) + QStringLiteral(" m");
}

QString TEstadoVisualizacao::textoOverSpray() const {
    return real(overSpray_) + QStringLiteral(" %");
}

QString TEstadoVisualizacao::textoArea() const {
    return QString::fromStdString(formatarArea(distanciaPulverizada, trabalho_.larguraFaixa));
}

QString TEstadoVisualizacao::textoAreaPainel() const {
    return QStringLiteral("Área do painel: ") + textoArea();
}

QString TEstadoVisualizacao::semFigura() const {
    // With no track the label shows a dash; with a track but no figure yet it shows "calculando…".
    return leituras_ == nullptr ? QStringLiteral("—") : QStringLiteral("calculando…");
}

QString TEstadoVisualizacao::textoAreaReal() const {
    const ResultadoArea* area = areaReal();
    return QStringLiteral("Área real: ") +
           (area != nullptr ? decimal(area->hectaresPulverizados, 2) + QStringLiteral(" ha") : semFigura());
}

QString TEstadoVisualizacao::textoSobreposicao() const {
    const ResultadoArea* area = areaReal();
    return QStringLiteral("Sobreposição: ") +
           (area != nullptr ? decimal(area->hectaresSobreposicao, 2) + QStringLiteral(" ha (") +
                                  decimal(area->percentualSobreposicao, 1) + QStringLiteral(" %)")
                            : semFigura());
}

void TEstadoVisualizacao::esquecerArea() {
    // The running computation is waited for and then reset, so valid() becomes false and a new
    // computation may start. The stored figures are cleared because they belong to the previous
    // track or width.
    if (calculo_.valid()) {
        calculo_.wait();
        calculo_ = {};
    }
    areas_.clear();
}

void TEstadoVisualizacao::definirTrilha(const TLeitura* leituras) {
    esquecerArea();
    leituras_ = leituras;
}

void TEstadoVisualizacao::colherArea(std::chrono::milliseconds espera) {
    // get() is called only on a finished future and leaves it invalid, which frees the slot for
    // the next computation. The figure is stored under the overspray that was current when the
    // computation started, not the current one.
    if (calculo_.valid() && calculo_.wait_for(espera) == std::future_status::ready) {
        areas_[oversprayCalculo_] = calculo_.get();
    }
}

void TEstadoVisualizacao::atualizarArea(std::chrono::milliseconds espera) {
    colherArea(std::chrono::milliseconds(0));
    // Only one computation runs at a time. If "+" is held from 10 to 14 while the computation for
    // 10 runs, then once it is collected, 14 is started and 11 to 13 are never computed.
    if (leituras_ != nullptr && !calculo_.valid() && !areas_.contains(overSpray_)) {
        oversprayCalculo_ = overSpray_;
        // The track is only read, and stays loaded until definirTrilha lets it go.
        calculo_ = std::async(std::launch::async, [leituras = leituras_,
                                                   parametros = ParametrosArea{trabalho_.larguraFaixa, overSpray_, 1}] {
            return calcularAreaReal(*leituras, parametros);
        });
    }
    // The first collect frees the slot for a new start, and this one waits up to `espera` for the
    // computation just started.
    colherArea(espera);
}

void TEstadoVisualizacao::aguardarArea() {
    if (calculo_.valid()) {
        calculo_.wait();
    }
    // After the wait the future is ready, so a zero-length collect is enough to take its figure.
    colherArea(std::chrono::milliseconds(0));
}

const ResultadoArea* TEstadoVisualizacao::areaReal() const {
    const auto area = areas_.find(overSpray_);
    // The lookup is by exact overspray value, which is the job's overspray plus whole steps.
    // Without a track the result is nothing, whatever is stored.
    return leituras_ != nullptr && area != areas_.end() ? &area->second : nullptr;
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
    // The page shows the panel's figure, which comes from the last frame's sprayed metres, not the
    // true area.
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
