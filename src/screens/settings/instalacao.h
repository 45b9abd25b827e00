#pragma once
// The installation screen: on which serial port and at which speed the receiver talks, and in
// which sense the spray valve's switch reads, with the valve shown live ten times a second so the
// installer can try the switch, and a test of the receiver's link. It edits the settings row the
// settings screen holds in edit mode and never posts it; the serial link, though, is set up again
// from the edited row at once.

#include <QTimer>

#include "platform/dialogos.h"
#include "platform/ligacao_gps.h"
#include "screens/base/navegacao.h"
#include "screens/base/tela_padrao.h"
#include "screens/settings/ajustes.h"

namespace aerolavra {

class TfmInstalacao : public TfmTelaPadrao {
    Q_OBJECT

public:
    static constexpr int intervaloSpray = 100; // ms

    TfmInstalacao(TdmTabelas& dm, TLigacaoGPS& ligacao, TDialogos& dialogos, TNavegacao& navegacao,
                  QWidget* pai = nullptr);

    // Every option group shows the choice the row holds.
    void selecionarOpcoes();
    void atualizarSpray();

    TPainel* const pnSpray;
    TPainel* const pnTestar;
    TPainel* const pnConfirmar;
    QTimer ttSpray;

protected:
    void showEvent(QShowEvent* evento) override;
    void hideEvent(QHideEvent* evento) override;

private:
    void pnTestarClick();
    void pnConfirmarClick();

    TAjustes ajustes_;
    TLigacaoGPS& ligacao_;
    TDialogos& dialogos_;
    TNavegacao& navegacao_;
};

} // namespace aerolavra
