/*
 * Builds a record form from a TModeloCadastro and drives a TCadastro through the widget's life.
 * Each field of the model gets a label and a read-only box stacked down the form, with the two
 * buttons below them. Showing the form starts a new row, and a touch on a box opens the keyboard
 * for that field; the boxes are refreshed from the TCadastro after each of these. Confirmar closes
 * the form only once the row is stored, while Cancelar and any hide drop the pending row, so
 * cadastrar returns the stored key or 0.
 */
#include "screens/forms/cadastros.h"

#include <QLabel>
#include <QMouseEvent>

namespace aerolavra {

namespace {

constexpr int largura = 560;
constexpr int topoCampos = 62;
constexpr int alturaCampo = 80; // a label and its box
constexpr int alturaBotao = 60;

} // namespace

TfmCadastro::TfmCadastro(TdmTabelas& dm, TDialogos& dialogos, const TModeloCadastro& modelo, QWidget* pai)
    : TfmTelaPadrao(pai),
      pnConfirmar(criarBotao(this, QStringLiteral("pnConfirmar"), QStringLiteral("           Confirmar"),
                             QStringLiteral(":/icones/ok.svg"), {})),
      pnCancelar(criarBotao(this, QStringLiteral("pnCancelar"), QStringLiteral("           Cancelar"),
                            QStringLiteral(":/icones/cancelar.svg"), {})),
      dialogos_(dialogos), cadastro_(dm, dialogos, modelo) {
    setTitulo(modelo.titulo);
    // Worked example with two fields: the labels stand at 62 and 142, the buttons at 62 + 160 + 20
    // = 242, and the form is 242 + 60 + 24 = 326 pixels high.
    int y = topoCampos;
    for (const TCampoCadastro& campo : modelo.campos) {
        auto* rotulo = new QLabel(campo.rotulo, this);
        rotulo->setObjectName(QStringLiteral("lbl") + campo.coluna);
        rotulo->setGeometry(30, y, largura - 60, 24);
        auto* caixa = new QLineEdit(this);
        caixa->setObjectName(QStringLiteral("ed") + campo.coluna);
        caixa->setGeometry(30, y + 26, largura - 60, 44);
        caixa->setFont(fonteTela(22));
        // The panel has no keyboard: a touch on the box opens the on-screen one.
        caixa->setReadOnly(true);
        caixa->setFocusPolicy(Qt::NoFocus);
        caixa->setMaxLength(50);
        // The form filters the box's events itself, so that eventFilter can turn a touch on the
        // box into the keyboard for that field.
        caixa->installEventFilter(this);
        // The position in caixas_ is the field's index in the model, which texto, digitar and
        // caixa all rely on.
        caixas_.push_back(caixa);
        y += alturaCampo;
    }
    y += 20;
    pnConfirmar->setGeometry(60, y, 180, alturaBotao);
    pnCancelar->setGeometry(largura - 60 - 180, y, 180, alturaBotao);
    setFixedSize(largura, y + alturaBotao + 24);
    connect(pnConfirmar, &TPainel::clicado, this, &TfmCadastro::pnConfirmarClick);
    connect(pnCancelar, &TPainel::clicado, this, &TfmCadastro::pnCancelarClick);
}

int TfmCadastro::cadastrar() {
    // exec returns when the form closes, and tag is read after that; iniciar sets the Tag to 0 at
    // each showing, so a showing that ends without a stored row returns 0.
    exec();
    return tag();
}

void TfmCadastro::showEvent(QShowEvent* evento) {
    TfmTelaPadrao::showEvent(evento);
    // Started through relatarFalha, as digitar and confirmar are, and the boxes are refreshed
    // afterwards in either case.
    dialogos_.relatarFalha([this] { cadastro_.iniciar(); });
    mostrarTextos();
}

void TfmCadastro::hideEvent(QHideEvent* evento) {
    // However the form went away, a row neither confirmed nor cancelled is not stored.
    cadastro_.cancelar();
    TfmTelaPadrao::hideEvent(evento);
}

bool TfmCadastro::eventFilter(QObject* objeto, QEvent* evento) {
    // Only a left-button release is taken, and only on one of the boxes; presses and events of
    // other widgets go on to the base filter.
    if (evento->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(evento)->button() == Qt::LeftButton) {
        for (std::size_t i = 0; i < caixas_.size(); ++i) {
            if (objeto == caixas_[i]) {
                dialogos_.relatarFalha([this, i] { cadastro_.digitar(i); });
                mostrarTextos();
                // The event is consumed, so the read-only box does nothing more with the touch.
                return true;
            }
        }
    }
    return TfmTelaPadrao::eventFilter(objeto, evento);
}

void TfmCadastro::mostrarTextos() {
    for (std::size_t i = 0; i < caixas_.size(); ++i) {
        caixas_[i]->setText(cadastro_.texto(i));
    }
}

void TfmCadastro::pnConfirmarClick() {
    // Stays false unless confirmar ran and stored the row; when a field is empty its notice is
    // shown and the form stays open for the operator.
    bool gravado = false;
    dialogos_.relatarFalha([this, &gravado] { gravado = cadastro_.confirmar(); });
    if (gravado) {
        fecharForm();
    }
}

void TfmCadastro::pnCancelarClick() {
    // The row is dropped here, and hideEvent drops it again as the form goes away.
    cadastro_.cancelar();
    fecharForm();
}

// Each subclass names the boxes of its model's fields in model order; caixa uses at, so an index
// past the model's fields throws std::out_of_range.
TfmCadastroCliente::TfmCadastroCliente(TdmTabelas& dm, TDialogos& dialogos, QWidget* pai)
    : TfmCadastro(dm, dialogos, modeloCliente(), pai), edNome(caixa(0)) {}

TfmCadastroArea::TfmCadastroArea(TdmTabelas& dm, TDialogos& dialogos, QWidget* pai)
    : TfmCadastro(dm, dialogos, modeloArea(), pai), edDescricao(caixa(0)) {}

TfmCadastroPiloto::TfmCadastroPiloto(TdmTabelas& dm, TDialogos& dialogos, QWidget* pai)
    : TfmCadastro(dm, dialogos, modeloPiloto(), pai), edNome(caixa(0)), edDAC(caixa(1)) {}

TfmCadastroAviao::TfmCadastroAviao(TdmTabelas& dm, TDialogos& dialogos, QWidget* pai)
    : TfmCadastro(dm, dialogos, modeloAviao(), pai), edPrefixo(caixa(0)), edAviao(caixa(1)) {}

} // namespace aerolavra
