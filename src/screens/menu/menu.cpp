/*
 * The main menu. It lays out eight buttons in five rows and wires each one to a navigation call or
 * a handler. The one-time start-up (version label, port setup and opening) runs on the first
 * activation or the first showing, whichever comes first. Every showing also repairs two settings
 * columns of the hardware table. A new job first drops the previous track and goto points. Opening
 * a job fills the job list query and closes it afterwards. Calibration drops the menu and main
 * window from always-on-top, hides the menu, runs external tools and then restores everything. The
 * menu cannot be closed: done does nothing and closeEvent ignores the close.
 */
#include "screens/menu/menu.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWindow>

#include <algorithm>

#include "platform/localizar_trabalho.h"
#include "transfer/avisos.h"
#include "util/sistema.h"

namespace aerolavra {

namespace {

constexpr int larguraMenu = 567;
constexpr int alturaMenu = 495;

// Five rows below the title bar: the two transfers, whose captions are long, across the whole
// width, the other buttons two by two.
constexpr int esquerdaBotoes = 16;
constexpr int larguraBotoes = larguraMenu - 2 * esquerdaBotoes;
constexpr int intervaloBotoes = 9;

QRect posicaoBotao(int linha, int coluna, int colunas) {
    constexpr int topo = 58;
    constexpr int altura = 77;
    // With larguraBotoes = 567 - 32 = 535, two columns are (535 - 9) / 2 = 263 wide and one column
    // is 535. Row 4 starts at 58 + 4 × 86 = 402 and ends at 479, inside the 495-pixel height.
    const int largura = (larguraBotoes - (colunas - 1) * intervaloBotoes) / colunas;
    return {esquerdaBotoes + coluna * (largura + intervaloBotoes), topo + linha * (altura + intervaloBotoes), largura,
            altura};
}

QString icone(const char* nome) {
    return QStringLiteral(":/icones/") + QLatin1String(nome) + QStringLiteral(".svg");
}

// Takes the settings row to its first row again after a post, as every reader expects it.
void gravarConfiguracao(TTabela& hardware, const QString& coluna, int valor) {
    // Edits and posts the current row, whichever it is.
    hardware.editar();
    hardware.definirCampo(coluna, valor);
    hardware.gravar();
    hardware.primeiro();
}

} // namespace

void definirSempreNaFrente(QWidget& janela, bool naFrente) {
    Qt::WindowFlags marcas = janela.windowFlags();
    marcas.setFlag(Qt::WindowStaysOnTopHint, naFrente);
    // setWindowFlags would hide the window, and a hidden modal screen ends its showing.
    janela.overrideWindowFlags(marcas);
    // overrideWindowFlags does not tell the window system, so an existing native window also gets
    // the flags directly.
    if (QWindow* janelaSistema = janela.windowHandle()) {
        janelaSistema->setFlags(marcas);
    }
}

// Every calibration tool runs in turn. Of the developer tools, only the first one that starts
// successfully runs.
const std::vector<std::string> TfmMenu::programasCalibracao = {"xinput_calibrator"};
const std::vector<std::string> TfmMenu::programasDesenvolvedor = {"gnome-calculator", "galculator", "kcalc", "xcalc"};

TfmMenu::TfmMenu(TdmTabelas& dm, TEstadoGravacao& estado, TEstadoTelas& estadoTelas, TLigacaoGPS& ligacao,
                 TDialogos& dialogos, TNavegacao& navegacao, TConsulta& qrListaTrabalhos, QWidget* pai)
    : TfmTelaPadrao(pai), lblVersao(new QLabel(pnTitulo)),
      pnNovoTrabalho(criarBotao(this, QStringLiteral("pnNovoTrabalho"), QStringLiteral("Novo Trabalho"), icone("novo"),
                                posicaoBotao(0, 0, 2))),
      pnAbrirTrabalho(criarBotao(this, QStringLiteral("pnAbrirTrabalho"), QStringLiteral("Abrir Trabalho"),
                                 icone("abrir"), posicaoBotao(0, 1, 2))),
      pnImportar(criarBotao(this, QStringLiteral("pnImportar"), QStringLiteral("Importar do Pen-drive"),
                            icone("importar"), posicaoBotao(1, 0, 1))),
      pnExportar(criarBotao(this, QStringLiteral("pnExportar"), QStringLiteral("Exportar p/ o Pen-drive"),
                            icone("exportar"), posicaoBotao(2, 0, 1))),
      pnConfiguracoes(criarBotao(this, QStringLiteral("pnConfiguracoes"),
                                 QStringLiteral("          Configura\u00e7\u00f5es"), icone("configuracoes"),
                                 posicaoBotao(3, 0, 2))),
      pnUpgrade(criarBotao(this, QStringLiteral("pnUpgrade"), QStringLiteral("    Upgrade"), icone("upgrade"),
                           posicaoBotao(3, 1, 2))),
      pnCalibrar(criarBotao(this, QStringLiteral("pnCalibrar"), QStringLiteral("        Calibrar"), icone("calibrar"),
                            posicaoBotao(4, 0, 2))),
      pnDesligar(criarBotao(this, QStringLiteral("pnDesligar"), QStringLiteral("     Desligar"), icone("desligar"),
                            posicaoBotao(4, 1, 2))),
      executarEsperar([](const std::string& programa) { return aerolavra::executarEsperar(programa); }), dm_(dm),
      estado_(estado), estadoTelas_(estadoTelas), ligacao_(ligacao), dialogos_(dialogos), navegacao_(navegacao),
      qrListaTrabalhos_(qrListaTrabalhos) {
    setFixedSize(larguraMenu, alturaMenu);
    setTitulo(QStringLiteral("   Aerolavra"));
    pnTitulo->setAlinhamento(Qt::AlignLeft | Qt::AlignVCenter);
    setWindowFlag(Qt::WindowStaysOnTopHint, true);

    lblVersao->setObjectName(QStringLiteral("lblVersao"));
    lblVersao->setFont(fonteTela(11));
    lblVersao->setAlignment(Qt::AlignRight | Qt::AlignBottom);
    lblVersao->setGeometry(larguraMenu - 4 - 220, 4, 214, 46 - 8);
    lblVersao->setAttribute(Qt::WA_TransparentForMouseEvents);

    connect(pnNovoTrabalho, &TPainel::clicado, this, &TfmMenu::pnNovoTrabalhoClick);
    connect(pnAbrirTrabalho, &TPainel::clicado, this, &TfmMenu::pnAbrirTrabalhoClick);
    connect(pnImportar, &TPainel::clicado, this, [this] { navegacao_.mostrarImportar(); });
    connect(pnExportar, &TPainel::clicado, this, [this] { navegacao_.mostrarExportar(); });
    connect(pnConfiguracoes, &TPainel::clicado, this, [this] { pnConfiguracoesClick(false); });
    connect(pnUpgrade, &TPainel::clicado, this, [this] { navegacao_.mostrarUpgrade(); });
    connect(pnCalibrar, &TPainel::clicado, this, &TfmMenu::pnCalibrarClick);
    connect(pnDesligar, &TPainel::clicado, this, [this] { navegacao_.mostrarDesligar(); });
}

void TfmMenu::repararConfiguracao() {
    TTabela& hardware = dm_.tbHardware;
    const QVariant intervalo = hardware.campo(QStringLiteral("LivreNumero2"));
    if (intervalo.isNull() || intervalo.toString().trimmed().isEmpty() || intervalo.toDouble() == 0) {
        gravarConfiguracao(hardware, QStringLiteral("LivreNumero2"), 1);
    }
    // Every job is drawn at this update rate: no screen offers another.
    if (hardware.campo(QStringLiteral("TaxaAtualizacao")).toDouble() != 100) {
        gravarConfiguracao(hardware, QStringLiteral("TaxaAtualizacao"), 100);
    }
}

void TfmMenu::agendarPrimeiraAtivacao() {
    // Under a bare X server or in a kiosk session the menu may never become the active window:
    // its first showing serves as well, and never both.
    if (tag == 0 && !primeiraAgendada_) {
        primeiraAgendada_ = true;
        // The deferred call runs after the current event. primeiraAtivacao checks tag again in
        // case another path already ran it.
        QTimer::singleShot(0, this, &TfmMenu::primeiraAtivacao);
    }
}

void TfmMenu::primeiraAtivacao() {
    if (tag != 0) {
        return;
    }
    // Set before the slow work, so an activation that arrives while the wait dialog is up does not
    // start it again.
    tag = 1;
    dialogos_.mostrarAguarde();
    lblVersao->setText(QStringLiteral("Vers\u00e3o: ") + QString::fromStdString(versaoSistema()));
    ligacao_.configurarVaCom();
    // Recording is marked stopped before the port opens.
    estado_.gravacaoParada = true;
    if (!ligacao_.abrirVaCom()) {
        // The link has told the operator why; the settings lead to the installation screen.
        pnConfiguracoesClick(true);
    }
    dialogos_.fecharAguarde();
}

void TfmMenu::pnNovoTrabalhoClick() {
    // The last job's track goes, and with it every pointer into it.
    const bool naTrilha = std::any_of(estado_.leituras.begin(), estado_.leituras.end(),
                                      [this](const auto& leitura) { return leitura.get() == estado_.ultimaLeitura; });
    // Only a pointer into the track being freed is cleared; a pointer elsewhere is kept.
    if (naTrilha) {
        estado_.ultimaLeitura = nullptr;
    }
    estadoTelas_.pontosGoto.clear();
    liberarLeituras(estado_.leituras);
    estadoTelas_.modoNavegacao = false;
    // The track and goto points are already gone even when the port fails to open and no job
    // screen appears.
    if (ligacao_.abrirVaCom()) {
        navegacao_.abrirNovoTrabalho();
    }
}

void TfmMenu::pnAbrirTrabalhoClick() {
    dialogos_.mostrarAguarde();
    reabrirListaTrabalhos(qrListaTrabalhos_);
    dialogos_.fecharAguarde();
    if (qrListaTrabalhos_.vazio()) {
        dialogos_.aviso(QString::fromUtf8(avisoSemTrabalhos));
    } else {
        navegacao_.mostrarTipoBusca();
    }
    // Closed on both paths once the warning or the search screen returns.
    qrListaTrabalhos_.fechar();
}

void TfmMenu::pnConfiguracoesClick(bool abrirInstalacao) {
    TTabela& hardware = dm_.tbHardware;
    // Always edits the first row.
    hardware.primeiro();
    hardware.editar();
    navegacao_.mostrarConfiguracao(abrirInstalacao);
    // The settings screen posts the row when it closes; an edit still pending (no settings
    // screen was there to close) is dropped rather than posted by whatever moves the row next.
    if (hardware.estado() == TTabela::Estado::edicao || hardware.estado() == TTabela::Estado::insercao) {
        hardware.cancelar();
    }
}

void TfmMenu::pnCalibrarClick() {
    // Disabled while the confirmation is up, so repeated taps cannot stack calibrations.
    pnCalibrar->setEnabled(false);
    if (dialogos_.confirmar(QStringLiteral("Tem certeza que deseja calibrar ?")) == TDialogos::confirmado) {
        calibrar();
    }
    pnCalibrar->setEnabled(true);
}

void TfmMenu::calibrar() {
    QWidget* principal = parentWidget();
    if (principal != nullptr) {
        definirSempreNaFrente(*principal, false);
    }
    definirSempreNaFrente(*this, false);
    // Lets the flag changes and the hide reach the window system before the tools run.
    QCoreApplication::processEvents();
    hide();
    QCoreApplication::processEvents();
    try {
        if (modoDesenvolvedor()) {
            for (const std::string& programa : programasDesenvolvedor) {
                if (executarEsperar(programa)) {
                    break;
                }
            }
        } else {
            for (const std::string& programa : programasCalibracao) {
                // Return values are ignored here; a failing tool does not stop the next one.
                executarEsperar(programa);
            }
        }
    } catch (const std::exception&) {
        // a tool that fails ends the calibration quietly
    }
    // Reached even when a tool throws, because the exception is caught above, so the menu always
    // comes back on top.
    show();
    if (principal != nullptr) {
        definirSempreNaFrente(*principal, true);
    }
    definirSempreNaFrente(*this, true);
}

// Empty, so accept or reject from anywhere never hides the menu.
void TfmMenu::done(int) {}

bool TfmMenu::event(QEvent* evento) {
    if (evento->type() == QEvent::WindowActivate) {
        agendarPrimeiraAtivacao();
    }
    return TfmTelaPadrao::event(evento);
}

void TfmMenu::showEvent(QShowEvent* evento) {
    TfmTelaPadrao::showEvent(evento);
    repararConfiguracao();
    agendarPrimeiraAtivacao();
}

void TfmMenu::closeEvent(QCloseEvent* evento) {
    TfmTelaPadrao::closeEvent(evento);
    // Ignored after the base handler runs, so the menu stays open. Ending the program goes through
    // the main window instead.
    evento->ignore();
}

void TfmMenu::keyReleaseEvent(QKeyEvent* evento) {
    TfmTelaPadrao::keyReleaseEvent(evento);
    if (evento->key() == Qt::Key_F8) {
        // Acts on key release, after the base handler.
        navegacao_.sairParaManutencao();
    }
}

} // namespace aerolavra
