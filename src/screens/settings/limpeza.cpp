/*
 * Runs the clean-up dialog, which deletes either the jobs or all the data once the operator
 * retypes a key. Each showing draws a new key, shows it and empties the confirmation box. A touch
 * on that box opens the on-screen keyboard, which fills it. Confirm checks the typed key, shows a
 * wait notice while `limparDados` runs, reports the result and closes. `limpar` sets the mode
 * before showing, so the title and the clean-up agree.
 */
#include "screens/settings/limpeza.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>

#include "transfer/avisos.h"
#include "transfer/limpeza.h"
#include "util/texto.h"

namespace aerolavra {

namespace {

// Sets both the dialog's fixed width and the span of each box's caption.
constexpr int larguraTela = 560;

} // namespace

void TChaveLimpeza::sortear() {
    const std::string sorteada = gerarChaveAleatoria(4, true, false);
    chave_.clear();
    for (const char letra : sorteada) {
        // Each character is upper-cased on its own, so the key is shown in capitals.
        chave_ += QChar::fromLatin1(letra).toUpper();
    }
}

TfmLimpeza::TfmLimpeza(TdmTabelas& dm, TDialogos& dialogos, QWidget* pai)
    : TfmTelaPadrao(pai), edSenha(criarCaixa(QStringLiteral("edSenha"), QStringLiteral("Chave"), {24, 88, 220, 52})),
      edConfirmacao(criarCaixa(QStringLiteral("edConfirmacao"),
                               QStringLiteral("Para realizar a limpeza entre com a chave"), {24, 184, 220, 52})),
      pnConfirmar(criarBotao(this, QStringLiteral("pnConfirmar"), QStringLiteral("           Confirmar"),
                             QStringLiteral(":/icones/ok.svg"), {24, 258, 190, 62})),
      pnCancelar(criarBotao(this, QStringLiteral("pnCancelar"), QStringLiteral("           Cancelar"),
                            QStringLiteral(":/icones/cancelar.svg"), {346, 258, 190, 62})),
      dm_(dm), dialogos_(dialogos) {
    setFixedSize(larguraTela, 336);
    setTitulo(QStringLiteral("Limpar trabalhos"));
    // The box takes no focus and is read-only, so its touches are caught by the filter instead.
    edConfirmacao->installEventFilter(this);
    connect(pnConfirmar, &TPainel::clicado, this, &TfmLimpeza::pnConfirmarClick);
    connect(pnCancelar, &TPainel::clicado, this, &TfmLimpeza::fecharForm);
}

QLineEdit* TfmLimpeza::criarCaixa(const QString& nome, const QString& rotulo, const QRect& geometria) {
    auto* titulo = new QLabel(rotulo, this);
    // The caption sits 28 px above its box and spans the width less both margins: a box at left 24
    // gives a caption 512 wide.
    titulo->setGeometry(geometria.left(), geometria.top() - 28, larguraTela - 2 * geometria.left(), 24);
    auto* caixa = new QLineEdit(this);
    caixa->setObjectName(nome);
    caixa->setGeometry(geometria);
    caixa->setFont(fonteTela(30, true));
    // The panel has no keyboard: a touch on the box opens the on-screen one.
    caixa->setReadOnly(true);
    caixa->setFocusPolicy(Qt::NoFocus);
    return caixa;
}

void TfmLimpeza::limpar(bool tudo) {
    // Set before `exec`, because the showing reads it to choose the title.
    limparTudo = tudo;
    exec();
}

void TfmLimpeza::showEvent(QShowEvent* evento) {
    TfmTelaPadrao::showEvent(evento);
    // A new key each showing, so a key seen in an earlier showing no longer passes.
    chave_.sortear();
    edSenha->setText(chave_.chave());
    edConfirmacao->clear();
    setTitulo(limparTudo ? QStringLiteral("Limpar todos os dados") : QStringLiteral("Limpar trabalhos"));
}

bool TfmLimpeza::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == edConfirmacao && evento->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(evento)->button() == Qt::LeftButton) {
        edConfirmacaoClick();
        // The release is consumed here, so the box itself never handles it.
        return true;
    }
    return TfmTelaPadrao::eventFilter(objeto, evento);
}

void TfmLimpeza::edConfirmacaoClick() {
    dialogos_.tecladoCampo(titulo(), QStringLiteral("Entre com a chave \"") + chave_.chave() + QLatin1Char('"'),
                           edConfirmacao, true, false);
}

void TfmLimpeza::pnConfirmarClick() {
    if (!chave_.confere(edConfirmacao->text())) {
        dialogos_.aviso(QString::fromUtf8(avisoChaveLimpeza));
        return;
    }
    dialogos_.mostrarAguarde();
    // Lets the wait notice paint before the long clean-up blocks the thread.
    QCoreApplication::processEvents();
    const TResultadoLimpeza resultado =
        limparDados(dm_, limparTudo, [](std::size_t, std::size_t) { QCoreApplication::processEvents(); });
    dialogos_.fecharAguarde();
    dialogos_.aviso(avisoLimpeza(resultado, limparTudo));
    // The dialog closes after the report, whatever the result.
    fecharForm();
}

} // namespace aerolavra
