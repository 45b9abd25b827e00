#pragma once
// The export screen: the jobs of this panel above, the jobs to be copied to the pen-drive below,
// "Descer" and "Subir" between them, "Visualizar" and "Excluir" for a job above, and "Confirmar",
// which copies each chosen job's track file into the pen-drive's folder "Aerolavra" under a name
// that tells the job. Every copy is checked: the notice at the end names each job not copied.

#include <QTableWidget>

#include "platform/dialogos.h"
#include "platform/localizar_trabalho.h"
#include "screens/base/navegacao.h"
#include "screens/base/tela_padrao.h"
#include "screens/transfer/listas_escolha.h"

namespace aerolavra {

class TfmExportar : public TfmTelaPadrao {
    Q_OBJECT

public:
    // `qrListaTrabalhos` is the shared job list, closed except while the screen is shown.
    TfmExportar(TLocalizarTrabalho& localizar, TDialogos& dialogos, TNavegacao& navegacao,
                QWidget* pai = nullptr);

    // The menu's "Exportar p/ o Pen-drive": without a pen-drive or a job it says so; otherwise the
    // jobs are listed and the screen shown. The job list is closed again when it returns.
    void exportarParaPenDrive();
    // Every job of the open job list offered, in its order; none chosen.
    void preencherListas();

    const TListasEscolha& listas() const { return listas_; }
    // The number of jobs chosen.
    int quantidadeExportar() const { return static_cast<int>(listas_.escolhidos().size()); }

    QTableWidget* const vleDisponiveis;
    QTableWidget* const vleExportar;
    TPainel* const pnDescer;
    TPainel* const pnSubir;
    TPainel* const pnVisualizar;
    TPainel* const pnExcluir;
    TPainel* const pnCancelar;
    TPainel* const pnConfirmar;

    void pnVisualizarClick();
    void pnExcluirClick();
    void pnConfirmarClick();

private:
    QTableWidget* criarLista(const QString& nome, const QString& titulo, const QRect& geometria);
    // The lists shown as listas_ holds them.
    void mostrar();

    TLocalizarTrabalho& localizar_;
    TConsulta& qrListaTrabalhos_; // the shared job list, localizar_'s
    TDialogos& dialogos_;
    TNavegacao& navegacao_;
    TListasEscolha listas_;
    bool mostrando_ = false;
};

} // namespace aerolavra
