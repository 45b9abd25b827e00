/*
 * Asks the operator for the order of the browser's first three steps, then runs the shared
 * browser. Each of the three buttons stores order 1, 2 or 3 in telas_.tipoBusca, runs the browser
 * modally and closes this screen when the browser returns; Voltar closes this screen at once. The
 * browser reads tipoBusca in its showEvent, so the value has to be stored before exec.
 */
#include "screens/browser/tipo_busca.h"

#include "screens/browser/selecionar_trabalho.h"

namespace aerolavra {

TfmTipoBusca::TfmTipoBusca(TEstadoTelas& telas, TfmSelecionarTrabalho& selecionar, QWidget* pai)
    : TfmTelaPadrao(pai),
      pnClienteAreaData(criarBotao(this, QStringLiteral("pnClienteAreaData"),
                                   QString::fromUtf8("        Cliente  /  Área  /  Data"),
                                   QStringLiteral(":/icones/seta_direita.svg"), QRect(40, 68, 394, 70))),
      pnClienteDataArea(criarBotao(this, QStringLiteral("pnClienteDataArea"),
                                   QString::fromUtf8("        Cliente  /  Data  /  Área "),
                                   QStringLiteral(":/icones/seta_direita.svg"), QRect(40, 150, 394, 70))),
      pnDataClienteArea(criarBotao(this, QStringLiteral("pnDataClienteArea"),
                                   QString::fromUtf8("        Data  /  Cliente  /  Área"),
                                   QStringLiteral(":/icones/seta_direita.svg"), QRect(40, 232, 394, 70))),
      pnVoltar(criarBotao(this, QStringLiteral("pnVoltar"), QStringLiteral("           Voltar"),
                          QStringLiteral(":/icones/voltar.svg"), QRect(137, 324, 200, 65))),
      telas_(telas), selecionar_(selecionar) {
    resize(474, 408);
    setTitulo(QStringLiteral("Procurar trabalho por"));
    connect(pnClienteAreaData, &TPainel::clicado, this, [this] { buscar(1); });
    connect(pnClienteDataArea, &TPainel::clicado, this, [this] { buscar(2); });
    connect(pnDataClienteArea, &TPainel::clicado, this, [this] { buscar(3); });
    connect(pnVoltar, &TPainel::clicado, this, &TfmTipoBusca::fecharForm);
}

// exec blocks until the browser closes. The fecharForm that follows means the operator does not
// return to this screen but to the screen below it.
void TfmTipoBusca::buscar(int tipoBusca) {
    telas_.tipoBusca = tipoBusca;
    selecionar_.exec();
    fecharForm();
}

} // namespace aerolavra
