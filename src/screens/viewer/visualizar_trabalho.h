#pragma once
// The job viewer: a finished or interrupted job on the ground, its whole track with the sprayed
// swaths fitted into a square map, with the overspray, the grid, the path and the blending to
// play with, the area applied as the panel counts it with the ground really sprayed and the overlap
// beneath, "Copiar", which takes the job's picture page and track file to the pen-drive, and
// "Relatório", which writes the job's operational report beside them. Its state lives in
// TEstadoVisualizacao; the loaded track in the job locator.

#include <QImage>
#include <QLabel>
#include <QTimer>

#include <chrono>

#include "map/gl/painel_mapa.h"
#include "platform/dialogos.h"
#include "platform/localizar_trabalho.h"
#include "records/dm_tabelas.h"
#include "screens/base/tela_padrao.h"
#include "screens/viewer/estado_visualizacao.h"

namespace aerolavra {

class TfmVisualizarTrabalho : public TfmTelaPadrao {
    Q_OBJECT

public:
    static constexpr int intervaloDesenho = 200; // ms
    // How long a redraw waits for the true area it has asked for: a short job's figure is shown
    // at once, a long one's when it is ready, and the map never stalls.
    static constexpr std::chrono::milliseconds esperaArea{40};

    TfmVisualizarTrabalho(TdmTabelas& dm, TLocalizarTrabalho& localizar, TDialogos& dialogos, QWidget* pai = nullptr);

    // Loads the job's track (the wait screen meanwhile) and shows the viewer modally; "Copiar" only
    // when `permitirSalvar`. The shared job list stands on the job. A missing file is told and
    // shows nothing. "Relatório" goes with "Copiar".
    void lerArquivoVisualizar(const QString& idTrabalho, bool permitirSalvar);

    // The map's window: the larger side of the sprayed extent (100 m when there is none) and five
    // swath widths, centred on the extent.
    void GLInit();
    // The map as drawn now, from the panel's own framebuffer: nothing above the viewer shows in it.
    QImage imagemMapa();

    // One tick of the redraw timer: the overspray step, its label and a new frame.
    void ttDesenhaTudoViewTimer();
    void pnSavarClick();
    // Writes the operational report, with the overspray shown, into the pen-drive's folder
    // "Aerolavra" under the name of the copy's picture and track, and tells how it went.
    void pnRelatorioClick();
    void pnVoltarClick();

    TEstadoVisualizacao& estado() { return estado_; }

    TPainelMapa* const pnMapa;
    QLabel* const imgLogo;
    QLabel* const lblLarguraFaixa;
    TPainel* const grpOverSpray;
    QLabel* const lblValorOverSpray;
    TPainel* const Panel2;
    TPainel* const pnOverSprayMais;
    TPainel* const grpGrade;
    TPainel* const pnGrade0;
    TPainel* const pnGrade50;
    TPainel* const pnGrade100;
    TPainel* const pnGrade150;
    TPainel* const pnGrade200;
    TPainel* const pnGrade250;
    TPainel* const pnPercurso;
    TPainel* const pnAreaOpaca;
    TPainel* const pnArea;
    QLabel* const lblAreaPainel;
    QLabel* const lblAreaReal;
    QLabel* const lblSobreposicao;
    TPainel* const pnSavar;
    TPainel* const pnRelatorio;
    TPainel* const pnVoltar;
    QTimer* const ttDesenhaTudoView;

protected:
    void showEvent(QShowEvent* evento) override;
    void hideEvent(QHideEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void pnGrade0Click(TPainel* painel);
    int configuracao(const char* coluna, int padrao) const;
    void mostrarAreas();
    // The notice that ends "Relatório".
    QString gravarRelatorioPenDrive();

    TdmTabelas& dm_;
    TLocalizarTrabalho& localizar_;
    TDialogos& dialogos_;
    TEstadoVisualizacao estado_;
};

} // namespace aerolavra
