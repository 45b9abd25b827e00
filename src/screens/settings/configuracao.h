#pragma once
// The settings screen, where the operator tunes the map and the recorder: the grid over the job
// area, the magnetic declination, the delay of the spray state along the drawn track, and how
// many fixes a track file keeps. It is also the door to the installation screen and to the
// clean-up of the data. Its only way out is OK, which posts the settings row with every change
// made here and on the installation screen.

#include <QLabel>

#include "platform/dialogos.h"
#include "screens/base/navegacao.h"
#include "screens/base/tela_padrao.h"
#include "screens/settings/ajustes.h"
#include "screens/settings/instalacao.h"

namespace aerolavra {

class TfmConfiguracao : public TfmTelaPadrao {
    Q_OBJECT

public:
    TfmConfiguracao(TdmTabelas& dm, TDialogos& dialogos, TNavegacao& navegacao, TfmInstalacao& instalacao,
                    QWidget* pai = nullptr);

    // Set when the serial link could not be opened at start-up: the installation screen then
    // opens above this one as soon as it is shown.
    bool abrirInstalacao = false;

    void atualizaDeclinacao(int passo);
    void atualizaDelay(int passo);

    // The groups, in the order they are made.
    TPainel* const pnGrupoDeclinacao;
    TPainel* const pnGrupoDelay;
    TPainel* const pnGrupoLimpar;

    QLabel* const lblDeclinacao;
    QLabel* const lblDelay;
    TPainel* const pnDiminuirDeclinacao;
    TPainel* const pnAumentarDeclinacao;
    TPainel* const pnDiminuirDelay;
    TPainel* const pnAumentarDelay;
    TPainel* const pnLimparTrabalhos;
    TPainel* const pnLimparTudo;
    TPainel* const pnInstalacao;
    TPainel* const pnConfirmar;

protected:
    void showEvent(QShowEvent* evento) override;

private:
    void limpar(bool limparTudo);
    void pnConfirmarClick();

    TAjustes ajustes_;
    TDialogos& dialogos_;
    TNavegacao& navegacao_;
    TfmInstalacao& instalacao_;
};

} // namespace aerolavra
