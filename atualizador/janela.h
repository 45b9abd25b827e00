#pragma once
// The updater's window on the panel: above the program's screens, it lists each step as it is
// done, so the operator sees the upgrade go on and cannot touch the menu meanwhile, and it ends
// with the program's own notice saying how the upgrade went.

#include <QLabel>
#include <QStringList>

#include "screens/base/mensagens.h"
#include "screens/base/tela_padrao.h"

namespace aerolavra {

class TfmAtualizacao : public TfmTelaPadrao {
    Q_OBJECT

public:
    explicit TfmAtualizacao(QWidget* pai = nullptr);

    // Adds a step to the list (the latest ones stay in view) and lets the window paint.
    void adicionarPasso(const QString& passo);
    // The notice, above this window; returns when the operator pressed OK.
    void avisar(const QString& texto);

    QLabel* const lblPassos;

private:
    QStringList passos_;
    TfmMensagemAviso aviso_;
};

} // namespace aerolavra
