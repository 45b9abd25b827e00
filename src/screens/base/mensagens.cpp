/*
 * Builds the wait, notice and confirmation screens on TfmTelaPadrao. While the wait screen is
 * shown, it steps its title through a fixed cycle every half second and counts taps on a hidden
 * corner panel; each showing or activation restarts both. The notice closes a visible wait screen,
 * then runs modally until OK or Enter. The confirmation runs modally and returns its button's
 * code. Both pass their text through textoExibido first.
 */
#include "screens/base/mensagens.h"

#include <QEvent>

#include <array>

#include "platform/dialogos.h"

namespace aerolavra {

namespace {

// avancarTitulo finds the current title in this list and moves to the next, wrapping from the last
// back to the first.
const std::array<QString, 4> ciclo = {
    QStringLiteral("Aguarde"),
    QStringLiteral(". Aguarde ."),
    QStringLiteral(". . Aguarde . ."),
    QStringLiteral(". . . Aguarde . . ."),
};

QLabel* criarMensagem(QWidget* pai, const QRect& geometria) {
    auto* rotulo = new QLabel(pai);
    rotulo->setObjectName(QStringLiteral("lblMensagem"));
    rotulo->setAlignment(Qt::AlignCenter);
    rotulo->setWordWrap(true);
    rotulo->setGeometry(geometria);
    return rotulo;
}

} // namespace

QString textoExibido(const QString& texto) {
    QString exibido = texto;
    // The pair \r\n is replaced first; replacing lone \r first would turn "a\r\nb" into two line
    // breaks instead of one.
    exibido.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    exibido.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return exibido;
}

TfmAguarde::TfmAguarde(QWidget* pai)
    : TfmTelaPadrao(pai), imgLogo(new QLabel(this)), ttTitulo(new QTimer(this)),
      lblToque(new TPainel(this, QStringLiteral("lblToque"))) {
    setFixedSize(800, 600);
    setTitulo(ciclo[0]);
    QPalette paleta = palette();
    paleta.setColor(QPalette::Window, Qt::white);
    setPalette(paleta);

    const QRect area = areaCliente();
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    imgLogo->setAlignment(Qt::AlignCenter);
    imgLogo->setGeometry(area);
    // The logo takes three quarters of the client area in each dimension, on the same white as the
    // window.
    imgLogo->setPixmap(desenharLogo(area.size() * 3 / 4, Qt::white));

    ttTitulo->setObjectName(QStringLiteral("ttTitulo"));
    ttTitulo->setInterval(500);
    connect(ttTitulo, &QTimer::timeout, this, &TfmAguarde::avancarTitulo);

    lblToque->setBevelExterno(TBevel::nenhum);
    // An 80-pixel square flush with the client area's lower-left corner; QRect::bottom is the last
    // row inside, hence the +1. raise() puts it above imgLogo, which covers the whole area and
    // would otherwise take the touches.
    lblToque->setGeometry(area.left(), area.bottom() + 1 - 80, 80, 80);
    lblToque->raise();
    connect(lblToque, &TPainel::clicado, this, &TfmAguarde::tocar);
}

void TfmAguarde::avancarTitulo() {
    for (std::size_t i = 0; i < ciclo.size(); ++i) {
        if (titulo() == ciclo[i]) {
            setTitulo(ciclo[(i + 1) % ciclo.size()]);
            return;
        }
    }
}

bool TfmAguarde::event(QEvent* evento) {
    if (evento->type() == QEvent::WindowActivate) {
        ativar();
    }
    return TfmTelaPadrao::event(evento);
}

void TfmAguarde::showEvent(QShowEvent* evento) {
    // Shown modeless over another screen it may never become the active window.
    ativar();
    TfmTelaPadrao::showEvent(evento);
}

void TfmAguarde::hideEvent(QHideEvent* evento) {
    ttTitulo->stop();
    TfmTelaPadrao::hideEvent(evento);
}

// Shared by activation and showing, it gives tocar a fresh count and restarts the cycle. Hiding
// stops the timer but leaves the count as it is.
void TfmAguarde::ativar() {
    lblToque->setTag(1);
    ttTitulo->start();
}

void TfmAguarde::tocar() {
    lblToque->setTag(lblToque->tag() + 1);
    // The ninth tap: a plain close request, refused while the screen may not close.
    if (lblToque->tag() == 10) {
        close();
    }
}

TfmMensagemAviso::TfmMensagemAviso(TfmAguarde* aguarde, QWidget* pai)
    : TfmTelaPadrao(pai), lblMensagem(criarMensagem(this, {20, 60, 521, 200})),
      pnOK(criarBotao(this, QStringLiteral("pnOK"), QStringLiteral("           OK"), QStringLiteral(":/icones/ok.svg"),
                      {(561 - 166) / 2, 277, 166, 65})),
      edPOG(new QLineEdit(this)), aguarde_(aguarde) {
    setFixedSize(561, 367);
    setTitulo(QStringLiteral("Aviso"));
    edPOG->setObjectName(QStringLiteral("edPOG"));
    edPOG->setGeometry(559, 365, 60, 24);
    // OK, and Enter in edPOG, both end the modal loop through fecharForm.
    connect(pnOK, &TPainel::clicado, this, &TfmTelaPadrao::fecharForm);
    connect(edPOG, &QLineEdit::returnPressed, this, &TfmTelaPadrao::fecharForm);
}

void TfmMensagemAviso::mostrar(const QString& mensagem) {
    // With no wait screen given, aguarde_ is null and nothing is closed.
    if (aguarde_ != nullptr && aguarde_->isVisible()) {
        aguarde_->fecharForm();
    }
    lblMensagem->setText(textoExibido(mensagem));
    exec();
}

void TfmMensagemAviso::showEvent(QShowEvent* evento) {
    TfmTelaPadrao::showEvent(evento);
    // Focus is set after the base class has shown the dialog, so Enter reaches edPOG's
    // returnPressed.
    edPOG->setFocus();
}

TfmMensagemConfirmacao::TfmMensagemConfirmacao(QWidget* pai)
    : TfmTelaPadrao(pai), lblMensagem(criarMensagem(this, {20, 60, 558, 240})),
      pnConfirmar(criarBotao(this, QStringLiteral("pnConfirmar"), QStringLiteral("           Confirmar"),
                             QStringLiteral(":/icones/ok.svg"), {60, 320, 160, 50})),
      pnCancelar(criarBotao(this, QStringLiteral("pnCancelar"), QStringLiteral("           Cancelar"),
                            QStringLiteral(":/icones/cancelar.svg"), {598 - 60 - 160, 320, 160, 50})) {
    // Cancelar's left edge mirrors Confirmar's: 598 - 60 - 160 = 378, which leaves 60 pixels on
    // each side.
    setFixedSize(598, 395);
    setTitulo(QStringLiteral("Confirmação"));
    // Each button may close the dialog, even on its first showing.
    connect(pnConfirmar, &TPainel::clicado, this, [this] {
        podeFechar = true;
        done(TDialogos::confirmado);
    });
    connect(pnCancelar, &TPainel::clicado, this, [this] {
        podeFechar = true;
        done(TDialogos::cancelado);
    });
}

int TfmMensagemConfirmacao::perguntar(const QString& pergunta) {
    lblMensagem->setText(textoExibido(pergunta));
    return exec();
}

} // namespace aerolavra
