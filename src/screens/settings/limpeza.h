#pragma once
// The data clean-up: empties the panel of its jobs, or of all its records, and deletes the track
// files. It cannot be undone, so the operator types back a random key of four capitals shown on
// the screen before anything happens. All the rows go in one transaction and the files only after
// it is committed: a failure changes nothing, and the notice says so.

#include <QLineEdit>

#include "platform/dialogos.h"
#include "records/dm_tabelas.h"
#include "screens/base/tela_padrao.h"

namespace aerolavra {

// The key the operator must type back: drawn anew each time the screen is shown.
class TChaveLimpeza {
public:
    // Four capitals A to Z.
    void sortear();
    const QString& chave() const { return chave_; }
    // Exactly the key, nothing more or less.
    bool confere(const QString& digitado) const { return !chave_.isEmpty() && digitado == chave_; }

private:
    QString chave_;
};

class TfmLimpeza : public TfmTelaPadrao {
    Q_OBJECT

public:
    TfmLimpeza(TdmTabelas& dm, TDialogos& dialogos, QWidget* pai = nullptr);

    // True: every job, client, area, aircraft and pilot; false: the jobs only. Set by the caller.
    bool limparTudo = false;

    // Shows the screen modally for one scope.
    void limpar(bool tudo);

    const TChaveLimpeza& chave() const { return chave_; }

    QLineEdit* const edSenha;
    QLineEdit* const edConfirmacao;
    TPainel* const pnConfirmar;
    TPainel* const pnCancelar;

    void edConfirmacaoClick();
    void pnConfirmarClick();

protected:
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QLineEdit* criarCaixa(const QString& nome, const QString& rotulo, const QRect& geometria);

    TdmTabelas& dm_;
    TDialogos& dialogos_;
    TChaveLimpeza chave_;
};

} // namespace aerolavra
