/*
 * Builds the settings screen on an 800 by 600 form and wires its buttons to a TAjustes over the
 * hardware row. Each showing puts the row in edit mode and refreshes the option groups and both
 * value labels from it. The step buttons change the row and relabel at once. The clean-up buttons
 * ask first and then hand over to navigation. OK posts the row and closes, or warns and stays open
 * when posting fails. When `abrirInstalacao` is set, the installation screen is queued to open
 * above this one.
 */
#include "screens/settings/configuracao.h"

#include <QCoreApplication>
#include <QTimer>

#include "screens/settings/opcoes_tela.h"

namespace aerolavra {

namespace {

QLabel* criarValor(QWidget* grupo, const QString& nome, const QRect& geometria) {
    // A value label centred in its group, in a large font, for the number the step buttons change.
    auto* valor = new QLabel(grupo);
    valor->setObjectName(nome);
    valor->setFont(fonteTela(27));
    valor->setAlignment(Qt::AlignCenter);
    valor->setGeometry(geometria);
    return valor;
}

// The logo, drawn to fit the label and centred in it.
QLabel* criarFigura(QWidget* pai, const QRect& geometria) {
    auto* figura = new QLabel(pai);
    figura->setObjectName(QStringLiteral("imgFigura"));
    figura->setGeometry(geometria);
    // The pixmap is drawn once, at the size given here; a later resize of the label does not
    // redraw it.
    figura->setPixmap(desenharLogo(geometria.size()));
    figura->setAlignment(Qt::AlignCenter);
    return figura;
}

} // namespace

// Members are built in their order of declaration. The three groups are declared before the labels
// and buttons placed in them, so each parent exists when its children are made. Reordering those
// members would create children with an unbuilt parent.
TfmConfiguracao::TfmConfiguracao(TdmTabelas& dm, TDialogos& dialogos, TNavegacao& navegacao, TfmInstalacao& instalacao,
                                 QWidget* pai)
    : TfmTelaPadrao(pai),
      pnGrupoDeclinacao(criarGrupo(this, QStringLiteral("pnGrupoDeclinacao"),
                                   QStringLiteral("Declina\u00e7\u00e3o magn\u00e9tica"), QRect(410, 62, 370, 130))),
      pnGrupoDelay(
          criarGrupo(this, QStringLiteral("pnGrupoDelay"), QStringLiteral("Delay"), QRect(410, 204, 370, 130))),
      pnGrupoLimpar(
          criarGrupo(this, QStringLiteral("pnGrupoLimpar"), QStringLiteral("Limpar"), QRect(410, 346, 370, 120))),
      lblDeclinacao(criarValor(pnGrupoDeclinacao, QStringLiteral("lblDeclinacao"), QRect(130, 42, 110, 76))),
      lblDelay(criarValor(pnGrupoDelay, QStringLiteral("lblDelay"), QRect(130, 42, 110, 76))),
      pnDiminuirDeclinacao(criarBotao(pnGrupoDeclinacao, QStringLiteral("pnDiminuirDeclinacao"),
                                      QStringLiteral("Diminuir"), {}, QRect(10, 48, 115, 65))),
      pnAumentarDeclinacao(criarBotao(pnGrupoDeclinacao, QStringLiteral("pnAumentarDeclinacao"),
                                      QStringLiteral("Aumentar"), {}, QRect(245, 48, 115, 65))),
      pnDiminuirDelay(criarBotao(pnGrupoDelay, QStringLiteral("pnDiminuirDelay"), QStringLiteral("Diminuir"), {},
                                 QRect(10, 48, 115, 65))),
      pnAumentarDelay(criarBotao(pnGrupoDelay, QStringLiteral("pnAumentarDelay"), QStringLiteral("Aumentar"), {},
                                 QRect(245, 48, 115, 65))),
      pnLimparTrabalhos(criarBotao(pnGrupoLimpar, QStringLiteral("pnLimparTrabalhos"), QStringLiteral("Trabalhos"), {},
                                   QRect(10, 44, 170, 65))),
      pnLimparTudo(criarBotao(pnGrupoLimpar, QStringLiteral("pnLimparTudo"), QStringLiteral("Todos os dados"), {},
                              QRect(190, 44, 170, 65))),
      pnInstalacao(criarBotao(this, QStringLiteral("pnInstalacao"), QStringLiteral("          Instala\u00e7\u00e3o"),
                              QStringLiteral(":/icones/instalacao.svg"), QRect(20, 515, 220, 65))),
      pnConfirmar(criarBotao(this, QStringLiteral("pnConfirmar"), QStringLiteral("           OK"),
                             QStringLiteral(":/icones/ok.svg"), QRect(600, 515, 180, 65))),
      ajustes_(dm), dialogos_(dialogos), navegacao_(navegacao), instalacao_(instalacao) {
    resize(800, 600);
    setTitulo(QStringLiteral("Configura\u00e7\u00f5es"));

    TPainel* grade = criarGrupo(this, QStringLiteral("pnGrupoGrade"), QStringLiteral("Grid na \u00e1rea do Trabalho"),
                                QRect(20, 62, 370, 240));
    criarOpcoes(*this, ajustes_, grade, grupoGrade, QPoint(10, 44), QSize(170, 56), 2);
    TPainel* tamanho = criarGrupo(this, QStringLiteral("pnGrupoTamanho"), QStringLiteral("Tamanho do arquivo"),
                                  QRect(20, 314, 370, 120));
    criarOpcoes(*this, ajustes_, tamanho, grupoTamanhoArquivo, QPoint(10, 44), QSize(110, 60), 3);
    // The returned label is not kept; as a child of the screen it is owned and deleted with it.
    criarFigura(this, QRect(255, 478, 330, 110));

    // Every press moves one unit; TAjustes keeps the value in range.
    connect(pnDiminuirDeclinacao, &TPainel::clicado, this, [this] { atualizaDeclinacao(-1); });
    connect(pnAumentarDeclinacao, &TPainel::clicado, this, [this] { atualizaDeclinacao(+1); });
    connect(pnDiminuirDelay, &TPainel::clicado, this, [this] { atualizaDelay(-1); });
    connect(pnAumentarDelay, &TPainel::clicado, this, [this] { atualizaDelay(+1); });
    connect(pnLimparTrabalhos, &TPainel::clicado, this, [this] { limpar(false); });
    connect(pnLimparTudo, &TPainel::clicado, this, [this] { limpar(true); });
    // The installation screen edits the same row and never posts it. Its changes are written only
    // when OK is pressed here.
    connect(pnInstalacao, &TPainel::clicado, this, [this] { instalacao_.exec(); });
    connect(pnConfirmar, &TPainel::clicado, this, &TfmConfiguracao::pnConfirmarClick);
}

void TfmConfiguracao::showEvent(QShowEvent* evento) {
    TfmTelaPadrao::showEvent(evento);
    // Edit mode comes before the groups are selected, so later option touches and steps share one
    // pending edit.
    ajustes_.editar();
    selecionarDaLinha(*this, ajustes_, grupoTamanhoArquivo);
    selecionarDaLinha(*this, ajustes_, grupoGrade);
    lblDeclinacao->setText(ajustes_.textoDeclinacao());
    lblDelay->setText(ajustes_.textoDelay());
    if (abrirInstalacao) {
        // Once this screen is up, the installation screen above it.
        QTimer::singleShot(0, this, [this] {
            if (abrirInstalacao && isVisible()) {
                abrirInstalacao = false;
                instalacao_.exec();
            }
        });
    }
}

void TfmConfiguracao::atualizaDeclinacao(int passo) {
    ajustes_.atualizaDeclinacao(passo);
    lblDeclinacao->setText(ajustes_.textoDeclinacao());
}

void TfmConfiguracao::atualizaDelay(int passo) {
    ajustes_.atualizaDelay(passo);
    lblDelay->setText(ajustes_.textoDelay());
    // Handles pending events, including this label's repaint, before the next press is taken.
    QCoreApplication::processEvents();
}

void TfmConfiguracao::limpar(bool limparTudo) {
    // Any answer but the confirmed one leaves the data untouched.
    if (dialogos_.confirmar(perguntaLimpeza(limparTudo)) == TDialogos::confirmado) {
        navegacao_.mostrarLimpeza(limparTudo);
    }
}

void TfmConfiguracao::pnConfirmarClick() {
    try {
        ajustes_.gravar();
    } catch (const std::exception& erro) {
        // Nothing is lost: the row keeps every change and OK may be pressed again.
        dialogos_.aviso(QStringLiteral("N\u00e3o foi poss\u00edvel gravar as configura\u00e7\u00f5es\r\n") +
                        QString::fromStdString(erro.what()));
        return;
    }
    // Reached only when the post succeeded.
    fecharForm();
}

} // namespace aerolavra
