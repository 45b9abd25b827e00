#include "screens/settings/instalacao.h"

#include <QLabel>

#include "screens/settings/opcoes_tela.h"
#include "util/sistema.h"

namespace aerolavra {

namespace {

// A label inside a group, in the title's colour.
QLabel* criarRotulo(QWidget* grupo, const QString& nome, const QString& texto, const QRect& geometria) {
    auto* rotulo = new QLabel(texto, grupo);
    rotulo->setObjectName(nome);
    rotulo->setAutoFillBackground(true);
    QPalette paleta = rotulo->palette();
    paleta.setColor(QPalette::Window, corTitulo);
    rotulo->setPalette(paleta);
    rotulo->setFont(fonteTela(16, true));
    rotulo->setIndent(8);
    rotulo->setGeometry(geometria);
    return rotulo;
}

} // namespace

TfmInstalacao::TfmInstalacao(TdmTabelas& dm, TLigacaoGPS& ligacao, TDialogos& dialogos, TNavegacao& navegacao,
                             QWidget* pai)
    : TfmTelaPadrao(pai), pnSpray(new TPainel(this, QStringLiteral("pnSpray"))),
      pnTestar(criarBotao(this, QStringLiteral("pnTestar"), QStringLiteral("Testar comunica\u00e7\u00e3o"), {},
                          QRect(20, 515, 300, 65))),
      pnConfirmar(criarBotao(this, QStringLiteral("pnConfirmar"), QStringLiteral("           OK"),
                             QStringLiteral(":/icones/ok.svg"), QRect(600, 515, 180, 65))),
      ajustes_(dm), ligacao_(ligacao), dialogos_(dialogos), navegacao_(navegacao) {
    resize(800, 600);
    setTitulo(QStringLiteral("Instala\u00e7\u00e3o"));

    TPainel* gps = criarGrupo(this, QStringLiteral("pnGrupoGPS"), QStringLiteral("Comunica\u00e7\u00e3o com o GPS "),
                              QRect(20, 62, 760, 250));
    criarRotulo(gps, QStringLiteral("lblPorta"), QStringLiteral("Porta"), QRect(10, 44, 740, 26));
    criarOpcoes(*this, ajustes_, gps, grupoPortaGPS, QPoint(10, 76), QSize(115, 60), 6);
    criarRotulo(gps, QStringLiteral("lblVelocidade"), QStringLiteral("Velocidade"), QRect(10, 146, 740, 26));
    criarOpcoes(*this, ajustes_, gps, grupoVelocidade, QPoint(10, 178), QSize(177, 60), 4);

    TPainel* spray =
        criarGrupo(this, QStringLiteral("pnGrupoSpray"), QStringLiteral("Spray On / Off"), QRect(20, 326, 760, 170));
    criarRotulo(spray, QStringLiteral("lblLogica"), QStringLiteral("L\u00f3gica"), QRect(10, 44, 420, 26));
    // The installer sees the effect of inverting at once.
    criarOpcoes(*this, ajustes_, spray, grupoLogicaSpray, QPoint(10, 78), QSize(205, 80), 2,
                [this] { atualizarSpray(); });
    pnSpray->setParent(spray);
    pnSpray->setGeometry(460, 44, 290, 114);
    pnSpray->setFont(fonteTela(32, true));
    pnSpray->setCorFonte(Qt::white);
    pnSpray->setBevelExterno(TBevel::rebaixado);
    pnSpray->setLarguraBevel(2);

    // Kept but not offered: which parallel port the switch is on, and the receiver's automatic
    // set-up (now chosen by the speed "Auto").
    TPainel* sensor =
        criarGrupo(this, QStringLiteral("pnGrupoSensor"), QStringLiteral("Porta do sensor"), QRect(20, 326, 370, 110));
    criarOpcoes(*this, ajustes_, sensor, grupoPortaSensor, QPoint(10, 40), QSize(170, 60), 2);
    sensor->hide();
    TPainel* automatica =
        criarGrupo(this, QStringLiteral("pnGrupoAutoConfigurar"),
                   QStringLiteral("Configura\u00e7\u00e3o autom\u00e1tica"), QRect(410, 326, 370, 110));
    criarOpcoes(*this, ajustes_, automatica, grupoAutoConfigurar, QPoint(10, 40), QSize(170, 60), 2);
    automatica->hide();

    ttSpray.setInterval(intervaloSpray);
    connect(&ttSpray, &QTimer::timeout, this, &TfmInstalacao::atualizarSpray);
    connect(pnTestar, &TPainel::clicado, this, &TfmInstalacao::pnTestarClick);
    connect(pnConfirmar, &TPainel::clicado, this, &TfmInstalacao::pnConfirmarClick);
}

void TfmInstalacao::selecionarOpcoes() {
    for (const TGrupoAjuste* grupo :
         {&grupoPortaSensor, &grupoLogicaSpray, &grupoPortaGPS, &grupoVelocidade, &grupoAutoConfigurar}) {
        selecionarDaLinha(*this, ajustes_, *grupo);
    }
}

void TfmInstalacao::atualizarSpray() {
    const TIndicadorSpray indicador = ajustes_.lerIndicador();
    pnSpray->setLegenda(indicador.legenda);
    pnSpray->setCor(indicador.cor);
}

void TfmInstalacao::showEvent(QShowEvent* evento) {
    TfmTelaPadrao::showEvent(evento);
    ajustes_.editar();
    for (const TOpcaoAjuste& opcao : grupoPortaGPS.opcoes) {
        if (TPainel* painel = getPanel(QLatin1String(grupoPortaGPS.prefixo), opcao.valor)) {
            painel->setVisible(portaOferecida(opcao.valor, modoDesenvolvedor()));
        }
    }
    selecionarOpcoes();
    atualizarSpray();
    // Also while a dialog or the reception screen is above this screen, until it closes.
    ttSpray.start();
}

void TfmInstalacao::hideEvent(QHideEvent* evento) {
    ttSpray.stop();
    TfmTelaPadrao::hideEvent(evento);
}

void TfmInstalacao::pnTestarClick() {
    ligacao_.configurarVaCom();
    if (ligacao_.abrirVaCom()) { // when it cannot open, the link has told the operator why
        navegacao_.mostrarRecepcaoGPS();
        selecionarOpcoes(); // back from the reception screen, the options read again from the row
    }
}

void TfmInstalacao::pnConfirmarClick() {
    try {
        ligacao_.configurarVaCom();
        if (ajustes_.portaSerial()) {
            // A port that does not open has its own notice, and does not keep the screen open.
            ligacao_.abrirVaCom();
        }
        fecharForm();
    } catch (const std::exception&) {
        dialogos_.aviso(QStringLiteral("Falha na conex\u00e3o. Redefina os par\u00e2metros"));
    }
}

} // namespace aerolavra
