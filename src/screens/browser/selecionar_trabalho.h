#pragma once
// The job browser: a client, an area, a pair of dates and the job itself, one step at a time in
// the order the search-order screen chose; on the job step the job is continued, viewed, flown
// again ("Go to") or deleted. Its steps and queries live in TBuscaTrabalhos.

#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>

#include "screens/base/tela_padrao.h"
#include "screens/browser/busca_trabalhos.h"
#include "screens/browser/continuacao.h"
#include "screens/browser/grade_consulta.h"

namespace aerolavra {

class TfmSelecionarTrabalho : public TfmTelaPadrao {
    Q_OBJECT

    // Before the widgets: the grids are made on the queries.
    TLocalizarTrabalho& localizar_;
    TEstadoTelas& telas_;
    TDialogos& dialogos_;
    TNavegacao& navegacao_;
    TdmTabelas& dm_;
    TBuscaTrabalhos busca_;
    TContinuacaoTrabalho continuacao_;

public:
    TfmSelecionarTrabalho(TdmTabelas& dm, TLocalizarTrabalho& localizar, TEstadoGravacao& gravacao, TEstadoTelas& telas,
                          TDialogos& dialogos, TNavegacao& navegacao, QWidget* pai = nullptr);
    ~TfmSelecionarTrabalho() override;

    TBuscaTrabalhos& busca() { return busca_; }
    TContinuacaoTrabalho& continuacao() { return continuacao_; }

    void atualizarNavegacao();
    void excluirTrabalhoAtualQueryTrabalhos();

    QLabel* const lblFiltros;
    TPainel* const pnFiltrar;
    QStackedWidget* const paginas;
    TGradeConsulta* const grdCliente;
    TGradeConsulta* const grdArea;
    TGradeConsulta* const grdData;
    TGradeConsulta* const grdTrabalho;
    TPainel* const imgCima;
    TPainel* const pnExcluir;
    TPainel* const imgBaixo;
    TPainel* const pnVoltar;
    TPainel* const pnAvancar;
    TPainel* const pnContinuar;
    TPainel* const pnVisualizar;
    TPainel* const pnNavegarAte;
    TPainel* const pnCancelar;
    QLabel* const lblFiltro;
    QLineEdit* const edFiltro;

protected:
    void showEvent(QShowEvent* evento) override;
    void hideEvent(QHideEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    void pnFiltrarClick();
    void pnContinuarClick();
    void pnVisualizarClick();
    void pnNavegarAteClick();
    TGradeConsulta* grade(TipoPasso tipo) const;

    bool abrindo_ = false;
};

} // namespace aerolavra
