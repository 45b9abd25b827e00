/*
 * Lays out one settings group's option panels on a screen and wires each one to store its own
 * value in the group's settings column. selecionarDaLinha then shows, from the stored row, which
 * option is chosen.
 */
#include "screens/settings/opcoes_tela.h"

namespace aerolavra {

void criarOpcoes(TfmTelaPadrao& tela, TAjustes& ajustes, QWidget* grupo, const TGrupoAjuste& ajuste, QPoint origem,
                 QSize tamanho, int colunas, std::function<void()> depois) {
    int indice = 0;
    for (const TOpcaoAjuste& opcao : ajuste.opcoes) {
        // Options fill a row left to right, then wrap to the next row. With colunas 3 and tamanho
        // 100×50, option 4 lands in column 1 of row 1, at origem + (110, 58).
        const QPoint canto =
            origem + QPoint((indice % colunas) * (tamanho.width() + 10), (indice / colunas) * (tamanho.height() + 8));
        TPainel* painel = tela.criarOpcao(grupo, QLatin1String(ajuste.prefixo) + QLatin1String(opcao.sufixo),
                                          QString::fromUtf8(opcao.legenda), opcao.valor, QRect(canto, tamanho));
        // The value stored is the option's own, whatever the panel's Tag.
        QObject::connect(painel, &TPainel::clicado, &tela,
                         [&tela, &ajustes, &ajuste, valor = opcao.valor, depois](TPainel* tocado) {
                             // The panel is marked first and the value stored next, so `depois`
                             // already sees the new value in the row.
                             tela.selecionaPanel(tocado, QLatin1String(ajuste.prefixo));
                             ajustes.definir(ajuste.coluna, valor);
                             if (depois) {
                                 depois();
                             }
                         });
        ++indice;
    }
}

void selecionarDaLinha(TfmTelaPadrao& tela, const TAjustes& ajustes, const TGrupoAjuste& ajuste) {
    const QString prefixo = QLatin1String(ajuste.prefixo);
    // getPanel looks the panel up by the group's prefix and the stored integer; the header says a
    // value with no option leaves nothing chosen.
    tela.selecionaPanel(tela.getPanel(prefixo, ajustes.inteiro(ajuste.coluna)), prefixo);
}

} // namespace aerolavra
