#pragma once
// The new-job wizard: the aircraft and the pilot, the client and the area, then the job's
// product, swath width, flow rate and type, on three pages with "Anterior", "Próximo",
// "Confirmar" and "Cancelar" below. Each record row pages through its list, adds a record
// through its form and deletes the current one. What the wizard checks and stores is
// TNovoTrabalho's; this screen shows it and passes the touches on.

#include <QLineEdit>
#include <QListWidget>
#include <QStackedWidget>

#include <functional>
#include <vector>

#include "screens/base/tela_padrao.h"
#include "screens/wizard/novo_trabalho.h"

namespace aerolavra {

class TfmNovoPasso1 : public TfmTelaPadrao {
    Q_OBJECT

public:
    TfmNovoPasso1(TdmTabelas& dm, TEstadoTelas& telas, TEstadoGravacao& gravacao, TDialogos& dialogos,
                  TNavegacao& navegacao, QWidget* pai = nullptr);

    const TNovoTrabalho& novoTrabalho() const { return novoTrabalho_; }

    // The row of one record: previous, next and new, its fields shown, and delete.
    struct TLinhaRegistro {
        TRegistro registro;
        TPainel* anterior;
        TPainel* proximo;
        TPainel* novo;
        TPainel* excluir;
        std::vector<TPainel*> campos;
        std::vector<QString> colunas;
    };

    QStackedWidget* const pcPassos;
    QWidget* const abaPasso1;
    QWidget* const abaPasso2;
    QWidget* const abaPasso3;

    const TLinhaRegistro linhaAviao;
    const TLinhaRegistro linhaPiloto;
    const TLinhaRegistro linhaCliente;
    const TLinhaRegistro linhaArea;

    QLineEdit* const edProduto;
    QLineEdit* const edLarguraFaixa;
    QLineEdit* const edVasao;
    QListWidget* const lbTipo;

    TPainel* const pnVoltar;
    TPainel* const pnAvancar;
    TPainel* const pnConfirmar;
    TPainel* const pnCancelar;

    // The buttons and the title of the page shown.
    void atualizarBotoes();

protected:
    void showEvent(QShowEvent* evento) override;
    void hideEvent(QHideEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    // A field shown: its label, its column and the name of its panel.
    struct TCampoExibido {
        QString rotulo;
        QString coluna;
        QString nome;
    };
    TLinhaRegistro criarLinha(QWidget* pagina, int y, TRegistro registro, const QString& nome,
                              const std::vector<TCampoExibido>& campos);
    QLineEdit* criarCaixa(QWidget* pagina, const QString& nome, const QString& rotulo, const QRect& geometria);
    // Runs an operator's action and shows the outcome; a failure is reported with its own text.
    void agir(const std::function<void()>& acao);
    void mostrar();
    void pnConfirmarClick();
    void pnCancelarClick();

    TDialogos& dialogos_;
    TNavegacao& navegacao_;
    TNovoTrabalho novoTrabalho_;
};

} // namespace aerolavra
