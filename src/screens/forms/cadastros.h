#pragma once
// The record forms: a new client, area, pilot or aircraft, each on a small screen of its own
// with one or two boxes that the on-screen keyboard fills, "Confirmar" and "Cancelar". The
// new-job wizard opens them and then stands on the record stored.

#include <QLineEdit>

#include <vector>

#include "screens/base/tela_padrao.h"
#include "screens/forms/cadastro.h"

namespace aerolavra {

class TfmCadastro : public TfmTelaPadrao {
    Q_OBJECT

public:
    TfmCadastro(TdmTabelas& dm, TDialogos& dialogos, const TModeloCadastro& modelo, QWidget* pai = nullptr);

    // Shows the form modally: the key of the row stored, 0 when nothing was.
    int cadastrar();

    // 0 while nothing is stored, then the key of the row stored.
    int tag() const { return cadastro_.tag(); }
    const TCadastro& cadastro() const { return cadastro_; }

    TPainel* const pnConfirmar;
    TPainel* const pnCancelar;

protected:
    // The box of the model's field number `campo`.
    QLineEdit* caixa(std::size_t campo) const { return caixas_.at(campo); }

    void showEvent(QShowEvent* evento) override;
    void hideEvent(QHideEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void mostrarTextos();
    void pnConfirmarClick();
    void pnCancelarClick();

    TDialogos& dialogos_;
    TCadastro cadastro_;
    std::vector<QLineEdit*> caixas_;
};

class TfmCadastroCliente : public TfmCadastro {
    Q_OBJECT

public:
    TfmCadastroCliente(TdmTabelas& dm, TDialogos& dialogos, QWidget* pai = nullptr);
    QLineEdit* const edNome;
};

class TfmCadastroArea : public TfmCadastro {
    Q_OBJECT

public:
    TfmCadastroArea(TdmTabelas& dm, TDialogos& dialogos, QWidget* pai = nullptr);
    QLineEdit* const edDescricao;
};

class TfmCadastroPiloto : public TfmCadastro {
    Q_OBJECT

public:
    TfmCadastroPiloto(TdmTabelas& dm, TDialogos& dialogos, QWidget* pai = nullptr);
    QLineEdit* const edNome;
    QLineEdit* const edDAC;
};

class TfmCadastroAviao : public TfmCadastro {
    Q_OBJECT

public:
    TfmCadastroAviao(TdmTabelas& dm, TDialogos& dialogos, QWidget* pai = nullptr);
    QLineEdit* const edPrefixo;
    QLineEdit* const edAviao;
};

} // namespace aerolavra
