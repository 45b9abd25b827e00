/*
 * Builds the power-off dialog and drives its two paths. Confirmation hides the buttons, closes the
 * database and shows the wait panel. It then pauses for 11 × 150 ms while still processing events,
 * and either ends the program in developer mode or asks the system to power off. The maintenance
 * exit counts title taps in `tag` and touches on the hidden panel in that panel's own Tag; ativar
 * resets both on each showing. Every call to the machine goes through the `sistema` functions, so
 * they can be replaced.
 */
#include "screens/menu/desligar.h"

#include <QCoreApplication>
#include <QProcess>
#include <QThread>

#include "util/sistema.h"

namespace aerolavra {

namespace {

constexpr int larguraTela = 480;
constexpr int alturaTela = 260;

} // namespace

TSistemaDesligar TSistemaDesligar::doSistema() {
    return {
        // Programs that would hold the power-off back are not asked.
        [] {
            // An exit code of 0 from systemctl counts as accepted.
            return QProcess::execute(QStringLiteral("systemctl"),
                                     {QStringLiteral("poweroff"), QStringLiteral("--ignore-inhibitors")}) == 0;
        },
        [] { return executarPrograma("x-terminal-emulator"); },
        [](int milissegundos) { QThread::msleep(static_cast<unsigned long>(milissegundos)); },
    };
}

TfmDesligar::TfmDesligar(TdmTabelas& dm, std::function<void()> encerrarPrograma, QWidget* pai)
    : TfmTelaPadrao(pai),
      pnConfirmar(criarBotao(this, QStringLiteral("pnConfirmar"), QStringLiteral("           Confirmar"),
                             QStringLiteral(":/icones/ok.svg"), {50, 170, 170, 60})),
      pnCancelar(criarBotao(this, QStringLiteral("pnCancelar"), QStringLiteral("           Cancelar"),
                            QStringLiteral(":/icones/cancelar.svg"), {larguraTela - 50 - 170, 170, 170, 60})),
      pnAguarde(new TPainel(this, QStringLiteral("pnAguarde"), QStringLiteral(". . .    A g u a r d e    . . ."))),
      pnChamaExplorer(new TPainel(this, QStringLiteral("pnChamaExplorer"))), dm_(dm),
      encerrarPrograma_(std::move(encerrarPrograma)) {
    setFixedSize(larguraTela, alturaTela);
    setTitulo(QStringLiteral("Desligar"));

    pnAguarde->setFont(fonteTela(19, true));
    pnAguarde->setBevelExterno(TBevel::nenhum);
    pnAguarde->setGeometry(12, 56, larguraTela - 24, 90);
    pnAguarde->hide();

    pnChamaExplorer->setBevelExterno(TBevel::nenhum);
    pnChamaExplorer->setCor(QColor(238, 238, 238));
    pnChamaExplorer->setGeometry(2, alturaTela - 2 - 30, 185, 30);
    pnChamaExplorer->hide();

    connect(pnTitulo, &TPainel::clicado, this, &TfmDesligar::pnTituloClick);
    connect(pnChamaExplorer, &TPainel::clicado, this, &TfmDesligar::pnChamaExplorerClick);
    connect(pnConfirmar, &TPainel::clicado, this, &TfmDesligar::pnConfirmarClick);
    connect(pnCancelar, &TPainel::clicado, this, &TfmTelaPadrao::fecharForm);
}

void TfmDesligar::ativar() {
    tag = 0;
    pnChamaExplorer->setTag(0);
    pnChamaExplorer->hide();
    pnAguarde->hide();
    pnAguarde->move(12, 56);
}

void TfmDesligar::showEvent(QShowEvent* evento) {
    // Once per showing. The window system's activation may come late (none at all without a
    // window manager, or after the first taps, or during the shut-down) and would undo them.
    ativar();
    TfmTelaPadrao::showEvent(evento);
}

void TfmDesligar::pnTituloClick() {
    ++tag;
    // Taps 7, 14, 21 and so on reveal the panel; the next tap hides it again.
    pnChamaExplorer->setVisible(tag % 7 == 0);
    pnChamaExplorer->raise();
}

void TfmDesligar::pnChamaExplorerClick() {
    // The panel hides after every touch, so it has to be revealed again before the next one. Only
    // touches 3, 6 and so on go on to exit.
    pnChamaExplorer->setTag(pnChamaExplorer->tag() + 1);
    pnChamaExplorer->hide();
    if (pnChamaExplorer->tag() % 3 != 0) {
        return;
    }
    dm_.desconectar();
    sistema.iniciarTerminal();
    fecharTudo();
}

void TfmDesligar::sairParaManutencao() {
    // With the count at 2, the next touch makes 3 and passes the check at once, whatever count was
    // there before.
    pnChamaExplorer->setTag(2);
    pnChamaExplorerClick();
}

void TfmDesligar::fecharTudo() {
    // Pending events run before and after the close, so the screen is hidden before the program is
    // told to end.
    QCoreApplication::processEvents();
    fecharForm();
    QCoreApplication::processEvents();
    if (encerrarPrograma_) {
        encerrarPrograma_();
    }
}

void TfmDesligar::pnConfirmarClick() {
    pnConfirmar->hide();
    pnCancelar->hide();
    dm_.desconectar();
    setTitulo(QStringLiteral("D e s l i g a n d o"));
    pnAguarde->show();
    // Processing events between sleeps keeps the new title and the wait panel painted during the
    // roughly 1.65 s pause.
    for (int i = 0; i < esperas; ++i) {
        sistema.esperar(intervaloEspera);
        QCoreApplication::processEvents();
    }
    if (modoDesenvolvedor()) {
        fecharTudo();
        return;
    }
    // Refused or not, the screen stays as it is: nothing is reported.
    sistema.desligar();
}

} // namespace aerolavra
