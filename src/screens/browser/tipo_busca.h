#pragma once
// The search-order screen: the order of the browser's first three steps, then the browser. When
// the browser returns, the operator is back in the main menu.

#include "screens/base/navegacao.h"
#include "screens/base/tela_padrao.h"

namespace aerolavra {

class TfmSelecionarTrabalho;

class TfmTipoBusca : public TfmTelaPadrao {
    Q_OBJECT

public:
    TfmTipoBusca(TEstadoTelas& telas, TfmSelecionarTrabalho& selecionar, QWidget* pai = nullptr);

    TPainel* const pnClienteAreaData;
    TPainel* const pnClienteDataArea;
    TPainel* const pnDataClienteArea;
    TPainel* const pnVoltar;

private:
    void buscar(int tipoBusca);

    TEstadoTelas& telas_;
    TfmSelecionarTrabalho& selecionar_;
};

} // namespace aerolavra
