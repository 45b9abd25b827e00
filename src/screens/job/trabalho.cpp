/*
 * Runs the job flight screen. The constructor builds the widgets and wires their handlers, and
 * registers the screen as a listener of the readings. Each showing (FormShow) resets the view and
 * the totals, opens the track file with the header and phase from registro_trabalho, and then
 * starts a source of lines: a played file driven by ttSimulaGPS, or the receiver's set-up. The
 * single-shot ttDesenhaTudo timer drives every frame: it steps the held overspray button, builds
 * the map from entradaQuadro into plano_, refreshes the applied area and repaints, then re-arms
 * itself. Completion stops recording, stores the results and closes the screen; if it fails, the
 * flight resumes. Recording flags live in estado_, and the go-to points and navigation mode live
 * in telas_.
 */
#include "screens/job/trabalho.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QMouseEvent>
#include <QThread>

#include <GL/gl.h>

#include <cmath>
#include <exception>

#include "screens/job/registro_trabalho.h"
#include "util/cp1252.h"
#include "util/sistema.h"
#include "util/texto.h"

namespace aerolavra {

namespace {

// Texts from the reading side arrive in Windows-1252 and are converted to UTF-8 before Qt sees
// them.
QString doCp1252(std::string_view texto) {
    return QString::fromStdString(cp1252ParaUtf8(texto));
}

QString deUtf8(const std::string& texto) {
    return QString::fromStdString(texto);
}

// Resource path of a job-screen picture: "concluir" gives ":/trabalho/concluir.svg".
QString imagem(const char* nome) {
    return QStringLiteral(":/trabalho/") + QLatin1String(nome) + QStringLiteral(".svg");
}

QLabel* criarRotulo(QWidget* pai, const QString& nome, const QString& texto, const QRect& geometria, int pixels,
                    bool negrito = false, Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignVCenter) {
    // The label is created with pai as its Qt parent, so it is deleted together with that parent.
    auto* rotulo = new QLabel(texto, pai);
    rotulo->setObjectName(nome);
    rotulo->setFont(fonteTela(pixels, negrito));
    rotulo->setAlignment(alinhamento);
    rotulo->setGeometry(geometria);
    return rotulo;
}

// A picture filling its panel and taking its taps.
TImagem* criarImagem(TPainel* painel, const QString& nome, const char* svg) {
    auto* figura = new TImagem(painel, nome, imagem(svg));
    // The picture leaves a 3-pixel border of its panel on every side: a 55×55 panel gives a 49×49
    // picture at (3,3).
    figura->setGeometry(painel->rect().adjusted(3, 3, -3, -3));
    return figura;
}

// Panels of the mode rows: captions in two lines where they need it.
void legendaCompacta(TPainel* painel) {
    painel->setFont(fonteTela(12, true));
    // The alignment and the word-wrap flag are combined into one value, so long captions break
    // into two lines inside the panel.
    painel->setAlinhamento(Qt::Alignment::fromInt(Qt::AlignCenter | Qt::TextWordWrap));
}

// Layout of the right-hand column and the mode panels.
constexpr int colunaX = 526;
constexpr int colunaLargura = 242;
constexpr int modoLargura = 118;
constexpr int modoAltura = 45;
// The second mode column is flush with the right edge of the column: 526 + 242 − 118 = 650.
constexpr int modoColunaB = colunaX + colunaLargura - modoLargura;
constexpr int modoLinha1 = 446;
// Mode rows are 45 pixels high with 6-pixel gaps, which puts them at y 446, 497 and 548.
constexpr int modoLinha2 = modoLinha1 + modoAltura + 6;
constexpr int modoLinha3 = modoLinha2 + modoAltura + 6;

// In flight the map is 500×500 below the title and status row. On completion the title is hidden
// and the map grows to 600×600 near the top.
const QRect geometriaMapa(8, 91, 500, 500);
const QRect geometriaMapaConclusao(8, 1, 600, 600);

const QColor verdeSinal(0, 128, 0);

} // namespace

TfmTrabalho::TfmTrabalho(TdmTabelas& dm, TEstadoGravacao& estado, TLeituraGPS& leitura, TLigacaoGPS& ligacao,
                         TDialogos& dialogos, TEstadoTelas& telas, TNavegacao& navegacao, QWidget* pai)
    : TfmTelaPadrao(pai), pnMapa(new TPainelMapa(this)),
      imgLogo(new TImagem(pnMapa, QStringLiteral("imgLogo"), QStringLiteral(":/icones/logo.svg"))),
      lblCliente(
          criarRotulo(pnTitulo, QStringLiteral("lblCliente"), {}, QRect(230, 2, 336, 21), 16, true, Qt::AlignCenter)),
      lblArea(criarRotulo(pnTitulo, QStringLiteral("lblArea"), {}, QRect(230, 23, 336, 21), 16, true, Qt::AlignCenter)),
      pnConcluirTrabalho(criarBotao(pnTitulo, QStringLiteral("pnConcluirTrabalho"),
                                    QStringLiteral("     Concluir Trabalho"), imagem("concluir"),
                                    QRect(570, 3, 222, 40))),
      pnSinal(criarBotao(this, QStringLiteral("pnSinal"), QStringLiteral("GPS"), {}, QRect(8, 52, 90, 36))),
      lblvelocidade(criarRotulo(this, QStringLiteral("lblvelocidade"), QStringLiteral("Velocidade: "),
                                QRect(104, 52, 152, 36), 13)),
      lblGrauMagnetico(criarRotulo(this, QStringLiteral("lblGrauMagnetico"), QStringLiteral("Grau Magn\u00e9tico: "),
                                   QRect(258, 52, 150, 36), 13)),
      pnSpray(new TPainel(this, QStringLiteral("pnSpray"), QStringLiteral("Spray Off"))),
      lblLarguraFaixa(criarRotulo(this, QStringLiteral("lblLarguraFaixa"), {}, QRect(520, 52, 272, 20), 13)),
      lblAreaAplicada(criarRotulo(this, QStringLiteral("lblAreaAplicada"), {}, QRect(520, 74, 272, 24), 16, true)),
      lblGrid(criarRotulo(this, QStringLiteral("lblGrid"), {}, QRect(520, 100, 272, 20), 13)),
      lblOverSpray(criarRotulo(this, QStringLiteral("lblOverSpray"), QStringLiteral("Over Spray"),
                               QRect(colunaX, 124, colunaLargura, 20), 13, true, Qt::AlignCenter)),
      lblValorOverSpray(criarRotulo(this, QStringLiteral("lblValorOverSpray"), QStringLiteral("0 %"),
                                    QRect(colunaX + 66, 146, 110, 45), 20, true, Qt::AlignCenter)),
      pnOverSprayMenos(
          criarBotao(this, QStringLiteral("pnOverSprayMenos"), QStringLiteral("-"), {}, QRect(colunaX, 146, 60, 45))),
      pnOverSprayMais(criarBotao(this, QStringLiteral("pnOverSprayMais"), QStringLiteral("+"), {},
                                 QRect(colunaX + colunaLargura - 60, 146, 60, 45))),
      pnZoomOut(criarBotao(this, QStringLiteral("pnZoomOut"), {}, {}, QRect(colunaX, 200, 55, 55))),
      pnZoom100(criarBotao(this, QStringLiteral("pnZoom100"), {}, {}, QRect(colunaX + 63, 200, 116, 55))),
      pnZoomIn(criarBotao(this, QStringLiteral("pnZoomIn"), {}, {}, QRect(colunaX + 187, 200, 55, 55))),
      imgZoomOut(criarImagem(pnZoomOut, QStringLiteral("imgZoomOut"), "zoom_out")),
      imgZoomOut2(criarImagem(pnZoomOut, QStringLiteral("imgZoomOut2"), "zoom_out2")),
      imgZoom100(criarImagem(pnZoom100, QStringLiteral("imgZoom100"), "zoom_100")),
      imgZoomIn(criarImagem(pnZoomIn, QStringLiteral("imgZoomIn"), "zoom_in")),
      imgZoomIn2(criarImagem(pnZoomIn, QStringLiteral("imgZoomIn2"), "zoom_in2")),
      pnVoltarNormal(criarBotao(this, QStringLiteral("pnVoltarNormal"), QStringLiteral("C e n t r a l i z a r"), {},
                                QRect(colunaX, 262, colunaLargura, 40))),
      pnSetaEsquerda(criarBotao(this, QStringLiteral("pnSetaEsquerda"), {}, {}, QRect(551, 353, 60, 42))),
      pnSetaBaixo(criarBotao(this, QStringLiteral("pnSetaBaixo"), {}, {}, QRect(617, 398, 60, 42))),
      pnSetaCima(criarBotao(this, QStringLiteral("pnSetaCima"), {}, {}, QRect(617, 308, 60, 42))),
      pnSetaDireita(criarBotao(this, QStringLiteral("pnSetaDireita"), {}, {}, QRect(683, 353, 60, 42))),
      imgSetaEsquerda(criarImagem(pnSetaEsquerda, QStringLiteral("imgSetaEsquerda"), "seta_esquerda")),
      imgSetaBaixo(criarImagem(pnSetaBaixo, QStringLiteral("imgSetaBaixo"), "seta_baixo")),
      imgSetaCima(criarImagem(pnSetaCima, QStringLiteral("imgSetaCima"), "seta_cima")),
      imgSetaDireita(criarImagem(pnSetaDireita, QStringLiteral("imgSetaDireita"), "seta_direita")),
      pnQuemRotaciona(criarBotao(this, QStringLiteral("pnQuemRotaciona"), QStringLiteral("Norte Up"), {},
                                 QRect(colunaX, modoLinha1, modoLargura, modoAltura))),
      pnGoto(criarBotao(this, QStringLiteral("pnGoto"), QStringLiteral("Go to"), {},
                        QRect(modoColunaB, modoLinha1, modoLargura, modoAltura))),
      pnPercurso(criarBotao(this, QStringLiteral("pnPercurso"), QStringLiteral("Percurso Off"), {},
                            QRect(colunaX, modoLinha2, modoLargura, modoAltura))),
      pnBorda(criarBotao(this, QStringLiteral("pnBorda"), QStringLiteral("Borda Off"), {},
                         QRect(colunaX, modoLinha3, modoLargura, modoAltura))),
      pnAreaOpaca(criarBotao(this, QStringLiteral("pnAreaOpaca"), QStringLiteral("\u00c1rea Semi-Transparente"), {},
                             QRect(modoColunaB, modoLinha2, modoLargura, modoAltura))),
      pnBotoesGOTO(new TPainel(this, QStringLiteral("pnBotoesGOTO"))),
      pnPlano(criarBotao(pnBotoesGOTO, QStringLiteral("pnPlano"), QStringLiteral("\u00c1rea  Off"), {},
                         QRect(4, 4, 115, 44))),
      pnTrajetoGOTO(criarBotao(pnBotoesGOTO, QStringLiteral("pnTrajetoGOTO"), QStringLiteral("Guia  Off"), {},
                               QRect(123, 4, 115, 44))),
      Panel1(criarBotao(pnBotoesGOTO, QStringLiteral("Panel1"), QStringLiteral("Anterior"), {}, QRect(4, 52, 115, 44))),
      Panel3(criarBotao(pnBotoesGOTO, QStringLiteral("Panel3"), QStringLiteral("Pr\u00f3ximo"), {},
                        QRect(123, 52, 115, 44))),
      pnSairGOTO(criarBotao(pnBotoesGOTO, QStringLiteral("pnSairGOTO"), QStringLiteral("Tela de trabalho"), {},
                            QRect(4, 100, 234, 43))),
      dm_(dm), estado_(estado), leitura_(leitura), ligacao_(ligacao), dialogos_(dialogos), telas_(telas),
      navegacao_(navegacao) {
    resize(800, 601);
    setTitulo({});

    pnMapa->setObjectName(QStringLiteral("pnMapa"));
    // The map is opaque: the translucent fills must not let the window behind show through.
    pnMapa->setTextureFormat(GL_RGB8);
    pnMapa->setGeometry(geometriaMapa);
    pnMapa->setCursor(Qt::CrossCursor);
    QPalette paleta = pnMapa->palette();
    paleta.setColor(QPalette::Window, corDeRGB(corFundoMapa));
    pnMapa->setPalette(paleta);
    pnMapa->setAutoFillBackground(true);
    // The map paints from plano_, which desenharTudo fills before each repaint. The lambda
    // captures this, and the map is created with this screen as its parent.
    pnMapa->definirDesenho([this] { desenharPlano(plano_); });
    pnMapa->definirAviso([this](const std::string& texto, const std::string& titulo) {
        QMessageBox::critical(this, QString::fromStdString(titulo), QString::fromStdString(texto));
    });
    // The screen filters the map's events, so a left press on the map reaches pnMapaMouseDown.
    pnMapa->installEventFilter(this);
    imgLogo->setGeometry(150, 150, 200, 200);
    imgLogo->hide();

    pnSinal->setCor(verdeSinal);
    pnSpray->setFont(fonteTela(16, true));
    pnSpray->setGeometry(412, 52, 96, 36);
    pnSpray->setCor(corDeRGB(corSprayDesligado));
    // Each tag is the step its button gives: the event filter passes it to overSpray.pressionar,
    // where 1 raises the value and -1 lowers it.
    pnOverSprayMenos->setTag(-1);
    pnOverSprayMais->setTag(1);
    for (TPainel* botao : {pnOverSprayMenos, pnOverSprayMais}) {
        botao->setFont(fonteTela(28, true));
        // The filter sees both press and release on these buttons, which start and stop the
        // repeating step.
        botao->installEventFilter(this);
    }
    for (TPainel* painel : {pnQuemRotaciona, pnGoto, pnPercurso, pnBorda, pnAreaOpaca, pnPlano, pnTrajetoGOTO, Panel1,
                            Panel3, pnSairGOTO}) {
        legendaCompacta(painel);
    }
    pnVoltarNormal->setFont(fonteTela(16, true));
    pnBotoesGOTO->setCor(palette().color(QPalette::Window));
    // 147 pixels is three 45-pixel rows plus two 6-pixel gaps, so the go-to panel exactly covers
    // the mode rows from pnQuemRotaciona's corner.
    pnBotoesGOTO->setGeometry(pnQuemRotaciona->x(), pnQuemRotaciona->y(), 242, 147);
    pnBotoesGOTO->hide();
    // "Go to" stays hidden until layoutGoto finds navigation mode on. The latched zoom pictures
    // appear only through mostrarLatches.
    pnGoto->hide();
    imgZoomIn2->hide();
    imgZoomOut2->hide();

    connect(pnConcluirTrabalho, &TPainel::clicado, this, &TfmTrabalho::pnConcluirTrabalhoClick);
    connect(pnSinal, &TPainel::clicado, this, &TfmTrabalho::pnSinalClick);
    // The plain and latched zoom-in pictures lead to the same handler, so whichever one lies on
    // top takes the tap.
    for (TImagem* figura : {imgZoomIn, imgZoomIn2}) {
        connect(figura, &TImagem::clicado, this, &TfmTrabalho::imgZoomInClick);
    }
    for (TImagem* figura : {imgZoomOut, imgZoomOut2}) {
        connect(figura, &TImagem::clicado, this, &TfmTrabalho::imgZoomOutClick);
    }
    connect(imgZoom100, &TImagem::clicado, this, &TfmTrabalho::imgZoom100Click);
    connect(pnVoltarNormal, &TPainel::clicado, this, &TfmTrabalho::pnVoltarNormalClick);
    connect(imgSetaCima, &TImagem::clicado, this, &TfmTrabalho::imgSetaCimaClick);
    connect(imgSetaBaixo, &TImagem::clicado, this, &TfmTrabalho::imgSetaBaixoClick);
    connect(imgSetaDireita, &TImagem::clicado, this, &TfmTrabalho::imgSetaDireitaClick);
    connect(imgSetaEsquerda, &TImagem::clicado, this, &TfmTrabalho::imgSetaEsquerdaClick);
    connect(pnQuemRotaciona, &TPainel::clicado, this, &TfmTrabalho::pnQuemRotacionaClick);
    connect(pnAreaOpaca, &TPainel::clicado, this, &TfmTrabalho::pnAreaOpacaClick);
    connect(pnGoto, &TPainel::clicado, this, &TfmTrabalho::pnGotoClick);
    connect(pnSairGOTO, &TPainel::clicado, this, &TfmTrabalho::pnSairGOTOClick);
    connect(Panel1, &TPainel::clicado, this, &TfmTrabalho::Panel1Click);
    connect(Panel3, &TPainel::clicado, this, &TfmTrabalho::Panel3Click);
    connect(pnPlano, &TPainel::clicado, this, &TfmTrabalho::pnPlanoClick);
    connect(pnTrajetoGOTO, &TPainel::clicado, this, &TfmTrabalho::pnTrajetoGOTOClick);
    connect(pnBorda, &TPainel::clicado, this, &TfmTrabalho::pnBordaClick);
    connect(pnPercurso, &TPainel::clicado, this, &TfmTrabalho::pnPercursoClick);

    ttDesenhaTudo.setInterval(intervaloDesenho);
    ttDesenhaTudo.setSingleShot(true); // each tick re-arms it when its frame is done
    connect(&ttDesenhaTudo, &QTimer::timeout, this, &TfmTrabalho::ttDesenhaTudoTimer);
    ttSimulaGPS.setInterval(intervaloSimulacao);
    ttSimulaGPS.setSingleShot(true);
    // PreciseTimer keeps the playback interval close to its set value.
    ttSimulaGPS.setTimerType(Qt::PreciseTimer);
    connect(&ttSimulaGPS, &QTimer::timeout, this, &TfmTrabalho::ttSimulaGPSTimer);

    mostrarOverSpray();
    mostrarArea();
    mostrarLegendas();
    // Something to draw before the first tick.
    prepararMapaTrabalho(TEntradaQuadro{}, visao, plano_);
    // Registers the screen as a listener of the readings. The destructor stops both timers and
    // then removes the registration, so no reading reaches a destroyed screen.
    leitura_.adicionarOuvinte(this);
}

TfmTrabalho::~TfmTrabalho() {
    ttDesenhaTudo.stop();
    ttSimulaGPS.stop();
    leitura_.removerOuvinte(this);
}

void TfmTrabalho::definirAbertura(const TAberturaTrabalho& a) {
    lblCliente->setText(a.cliente);
    lblArea->setText(a.area);
    lblLarguraFaixa->setText(QStringLiteral("Largura da Faixa: ") + a.larguraFaixa + QStringLiteral(" ") +
                             QStringLiteral("metros"));
    // The trimmed width text goes through ajustarSeparadorDecimal before parsing. Text that does
    // not parse, empty text included, falls back to the current job row's LarguraFaixa.
    if (const auto largura = textoParaReal(ajustarSeparadorDecimal(a.larguraFaixa.trimmed().toStdString()))) {
        larguraFaixa_ = *largura;
    } else {
        larguraFaixa_ = dm_.tbTrabalho.campo(QStringLiteral("LarguraFaixa")).toDouble();
    }
    // lround rounds halves away from zero, so 12.5 becomes 13; a negative result then ends at 0
    // inside TOverSpray::definir.
    definirOverSpray(static_cast<int>(std::lround(a.overSpray)));
    modoAbertura = a.modoAbertura;
    setIdTrabalho(a.idTrabalho);
}

void TfmTrabalho::abrir(const TAberturaTrabalho& abertura) {
    definirAbertura(abertura);
    // exec runs the screen modally, so abrir returns only after the screen closes. definirAbertura
    // must come first because FormShow reads modoAbertura and the job id when the screen is shown.
    exec();
}

void TfmTrabalho::definirOverSpray(int percentual) {
    overSpray.definir(percentual);
    mostrarOverSpray();
}

void TfmTrabalho::mostrarOverSpray() {
    lblValorOverSpray->setText(deUtf8(overSpray.texto()));
}

void TfmTrabalho::mostrarArea() {
    lblAreaAplicada->setText(QStringLiteral("\u00c1rea aplicada: ") +
                             deUtf8(formatarArea(distanciaAplicada, larguraFaixa_)));
}

void TfmTrabalho::mostrarLatches() {
    pnZoomIn->setBevelInterno(visao.zoomInTravado ? TBevel::rebaixado : TBevel::nenhum);
    imgZoomIn2->setVisible(visao.zoomInTravado);
    pnZoomOut->setBevelInterno(visao.zoomOutTravado ? TBevel::rebaixado : TBevel::nenhum);
    imgZoomOut2->setVisible(visao.zoomOutTravado);
}

// The captions follow the flags they name, also when the screen is shown again.
void TfmTrabalho::mostrarLegendas() {
    pnQuemRotaciona->setLegenda(deUtf8(legendaRotacao(visao.aviaoUp)));
    pnAreaOpaca->setLegenda(deUtf8(legendaTransparencia(areaSemiTransparente)));
    pnPercurso->setLegenda(deUtf8(legendaPercurso(auxilios.mostrarPercurso)));
    pnPlano->setLegenda(deUtf8(auxilios.legendaPlano()));
    pnTrajetoGOTO->setLegenda(deUtf8(auxilios.legendaGuia()));
    pnBorda->setLegenda(deUtf8(auxilios.legendaBorda()));
}

void TfmTrabalho::inicializarGL() {
    visao.inicializarGL(pnMapa->width(), pnMapa->height());
}

void TfmTrabalho::layoutGoto() {
    // Navigation mode comes from the shared screen state and is read again on each showing.
    const bool goto_ = telas_.modoNavegacao;
    pnGoto->setVisible(goto_);
    pnBotoesGOTO->setVisible(goto_);
    if (goto_) {
        // Under "Percurso", beside "Go to"'s row.
        pnBorda->setGeometry(pnPercurso->x(), modoLinha3, pnPercurso->width(), modoAltura);
        // In navigation mode, the go-to buttons open straight away over the mode rows.
        pnGotoClick();
    } else {
        // In the place the hidden "Go to" leaves free.
        pnBorda->setGeometry(pnAreaOpaca->x(), pnGoto->y(), pnAreaOpaca->width(), modoAltura);
    }
}

void TfmTrabalho::showEvent(QShowEvent* evento) {
    TfmTelaPadrao::showEvent(evento);
    // FormShow runs on every show, so each showing resets the flight state rather than only the
    // first one.
    FormShow();
}

void TfmTrabalho::FormShow() {
    atraso_ = dm_.configuracaoInteira(QStringLiteral("LivreNumero1"));
    estado_.aceitarProximaLeitura = true;
    layoutGoto();
    inicializarGL();
    // Clears a completion flag left by an earlier showing. Left set, it would stop
    // ttDesenhaTudoTimer from re-arming, and the map would never redraw.
    trabalhoConcluido = false;
    auxilios.aoMostrar();
    estado_.velocidadeAtual = 0;
    // The distance starts at 0; the first frame replaces it with plano_'s value.
    distanciaAplicada = 0;
    pnTitulo->show();
    pnMapa->setGeometry(geometriaMapa);
    visao.ocultarNorte = false;
    visao.modoTrabalhoInteiro = false;
    // Rounds the map height down to an even number: 500 stays 500, and a 501 height would give
    // 500.
    visao.tamanhoVisao = 2 * (pnMapa->height() / 2);

    // The track file: afresh with its header for a new job, appended to for a continued one; a
    // phase line either way. Recording starts with it.
    garantirPasta(pastaTrabalhos());
    const std::string caminho = caminhoArquivoTrabalho(idTrabalhoAtual);
    // The path and the open result are captured by value in the deferred lambda below, which tells
    // the pilot if the file failed.
    const bool arquivoAberto =
        abrirGravacao(estado_, leitura_, caminho, modoAbertura == 1, cabecalhoDoBanco(dm_), faseDoBanco(dm_, atraso_));

    visao.deslocamentoX = 0;
    visao.deslocamentoY = 0;
    visao.zoom = 1.0;
    visao.aviaoUp = true;
    const int grade = dm_.configuracaoInteira(QStringLiteral("Grade"));
    // A grid of 0 or less leaves the label empty; a grid of 100 shows "Grid 100 metros".
    lblGrid->setText(grade > 0 ? QStringLiteral("Grid ") + QString::number(grade) + QStringLiteral(" metros")
                               : QString());
    // Re-initialises GL to the map's current size and re-centres the view after the resets above.
    pnVoltarNormalClick();
    mostrarLatches();
    mostrarLegendas();
    mostrarArea();
    // Starts the frame loop; each tick re-arms the timer while the screen stays open and the job
    // is not completed.
    ttDesenhaTudo.start();
    ligacao_.reiniciarRecepcao();
    estado_.aceitarProximaLeitura = true;
    estado_.gravacaoParada = false;
    estado_.simulando = false;
    // The source of lines starts once the screen is up: playback may have to tell the operator
    // that its file is missing, and the receiver's set-up takes seconds.
    QTimer::singleShot(0, this, [this, arquivoAberto, caminho] {
        // The context object drops this call if the screen is destroyed first. A screen closed
        // before the call runs shows no dialog and starts no source.
        if (!isVisible() || fechando_) {
            return;
        }
        if (!arquivoAberto) {
            // The map works without it, but the pilot must know that this flight is not kept.
            dialogos_.aviso(QStringLiteral("N\u00e3o foi poss\u00edvel gravar o arquivo do trabalho") +
                            QStringLiteral("\r\n") + QString::fromStdString(caminho));
        }
        iniciarFonteDeLinhas();
    });
}

void TfmTrabalho::iniciarFonteDeLinhas() {
    const int porta = dm_.configuracaoInteira(QStringLiteral("PortaGPS"));
    // Both simulation ports play the demonstration file. Developer mode on any other port asks for
    // a file instead, in abrirArquivoSimulacao.
    if (porta == portaSimulacao || porta == portaSimulacaoComSpray || modoDesenvolvedor()) {
        abrirArquivoSimulacao();
        return;
    }
    dialogos_.mostrarAguarde();
    // Lets the wait dialog paint before the auto-configuration blocks.
    QCoreApplication::processEvents();
    // Auto-configuration runs only when the receiver speed setting is 0.
    if (dm_.configuracaoInteira(QStringLiteral("VelocidadeGPS")) == 0) {
        ligacao_.tentarAutoConfigurar();
    }
    dialogos_.fecharAguarde();
}

void TfmTrabalho::done(int resultado) {
    // FormClose runs once per close: podeFechar gates it, and fechando_ stops re-entry if the
    // event processing inside FormClose leads back into done.
    if (podeFechar && isVisible() && !fechando_) {
        fechando_ = true;
        FormClose();
        TfmTelaPadrao::done(resultado);
        // Cleared after the base close, so a later showing can be closed again.
        fechando_ = false;
        return;
    }
    TfmTelaPadrao::done(resultado);
}

void TfmTrabalho::FormClose() {
    // A closed screen draws nothing more.
    ttDesenhaTudo.stop();
    // Recording is marked stopped before playback ends and before the track file is closed.
    estado_.gravacaoParada = true;
    if (estado_.simulando) {
        fecharArquivoSimulacao();
    }
    // Lets pending events run before the track is closed.
    QCoreApplication::processEvents();
    // Closes the file (a failure is ignored) and releases the track.
    estado_.encerrarGravacao();
    // The go-to points were fixes of that track.
    telas_.pontosGoto.clear();
}

pontoMapa TfmTrabalho::posicaoAviao() const {
    // The position comes from the last reading; without one, from the newest GGA fix kept; without
    // that, from the centre of the track extent. For example, xMin 0 and xMax 10 give x 5.
    if (estado_.ultimaLeitura != nullptr) {
        return estado_.ultimaLeitura->ponto();
    }
    for (auto i = estado_.leituras.rbegin(); i != estado_.leituras.rend(); ++i) {
        if (const auto* fixo = dynamic_cast<const TGGA*>(i->get())) {
            return fixo->ponto();
        }
    }
    const TExtensao& e = estado_.extensao;
    return {static_cast<float>((e.xMin + e.xMax) / 2), static_cast<float>((e.yMin + e.yMax) / 2)};
}

TEntradaQuadro TfmTrabalho::entradaQuadro() {
    TEntradaQuadro e;
    // The readings are passed by pointer, so they must stay alive until prepararMapaTrabalho
    // returns. posicaoAviao keeps its default when there is no last reading.
    e.leituras = &estado_.leituras;
    e.extensao = estado_.extensao;
    if (estado_.ultimaLeitura != nullptr) {
        e.posicaoAviao = estado_.ultimaLeitura->ponto();
    }
    e.largura = larguraFaixa_;
    e.overspray = overSpray.percentual();
    // TaxaAtualizacao and Grade are read from the settings again for every frame.
    e.taxaAtualizacao = dm_.configuracaoInteira(QStringLiteral("TaxaAtualizacao"));
    e.atraso = atraso_;
    e.grade = dm_.configuracaoInteira(QStringLiteral("Grade"));
    e.trabalhoAtual = std::to_string(idTrabalhoAtual);
    e.somenteTrabalhoAtual = auxilios.somenteTrabalhoAtual;
    e.mostrarBorda = auxilios.mostrarBorda;
    e.mostrarPercurso = auxilios.mostrarPercurso;
    e.semiTransparente = areaSemiTransparente;
    e.alvoGoto = auxilios.alvo(telas_.pontosGoto);
    // The guide line is drawn only in navigation mode, and only with the guide switched on.
    e.linhaGuia = telas_.modoNavegacao && auxilios.mostrarGuia;
    e.corAviao = corAviao;
    return e;
}

void TfmTrabalho::ttDesenhaTudoTimer() {
    // Stopped first, so the timer is running again only if the end of this tick re-arms it.
    ttDesenhaTudo.stop();
    try {
        // A held overspray button moves one step here, before the frame that shows the new value.
        overSpray.passoDoTique();
        mostrarOverSpray();
        desenharTudo();
    } catch (...) {
        // A failed frame is dropped; the next tick draws again.
    }
    // Not re-armed after completion or while closing; this is how both of them end the frame loop.
    if (!trabalhoConcluido && isVisible() && !fechando_) {
        ttDesenhaTudo.start();
    }
}

void TfmTrabalho::desenharTudo() {
    prepararMapaTrabalho(entradaQuadro(), visao, plano_);
    // The applied distance comes from the prepared map, so the area label is refreshed on every
    // frame.
    distanciaAplicada = plano_.distanciaAplicada;
    mostrarArea();
    // Without a GL context the failure is told once, and the totals still follow the flight.
    if (pnMapa->verificarContexto()) {
        // repaint draws at once, so the frame shows the plano_ that was just prepared.
        pnMapa->repaint();
    }
}

void TfmTrabalho::imgZoomInClick() {
    visao.zoomIn();
    mostrarLatches();
}

void TfmTrabalho::imgZoomOutClick() {
    visao.zoomOut();
    mostrarLatches();
}

void TfmTrabalho::imgZoom100Click() {
    // Fits the view to the whole job from the track extent, the swath width and the aircraft's
    // position.
    visao.trabalhoInteiro(estado_.extensao, larguraFaixa_, posicaoAviao());
    mostrarLatches();
}

void TfmTrabalho::pnVoltarNormalClick() {
    // GL is re-initialised to the map's current size first, because completion and resumption
    // change the map's geometry.
    inicializarGL();
    visao.voltarNormal();
}

void TfmTrabalho::imgSetaCimaClick() {
    visao.setaCima();
}

void TfmTrabalho::imgSetaBaixoClick() {
    visao.setaBaixo();
}

void TfmTrabalho::imgSetaDireitaClick() {
    visao.setaDireita();
}

void TfmTrabalho::imgSetaEsquerdaClick() {
    visao.setaEsquerda();
}

void TfmTrabalho::pnMapaMouseDown(int x, int y) {
    // A tap on the map can change the zoom latches, so they are shown again.
    visao.tocarMapa(x, y);
    mostrarLatches();
}

void TfmTrabalho::pnQuemRotacionaClick() {
    visao.aviaoUp = !visao.aviaoUp;
    pnQuemRotaciona->setLegenda(deUtf8(legendaRotacao(visao.aviaoUp)));
}

void TfmTrabalho::pnAreaOpacaClick() {
    pnAreaOpaca->setLegenda(deUtf8(alternarTransparencia(areaSemiTransparente)));
}

void TfmTrabalho::pnSinalClick() {
    navegacao_.mostrarRecepcaoGPS();
}

void TfmTrabalho::pnGotoClick() {
    pnBotoesGOTO->move(pnQuemRotaciona->pos());
    pnBotoesGOTO->show();
    pnBotoesGOTO->raise();
}

void TfmTrabalho::pnSairGOTOClick() {
    pnBotoesGOTO->hide();
}

void TfmTrabalho::Panel1Click() {
    // The number of go-to points bounds the stepping through them; anterior and proximo receive
    // that count.
    auxilios.anterior(telas_.pontosGoto.size());
}

void TfmTrabalho::Panel3Click() {
    auxilios.proximo(telas_.pontosGoto.size());
}

void TfmTrabalho::pnPlanoClick() {
    auxilios.alternarPlano();
    pnPlano->setLegenda(deUtf8(auxilios.legendaPlano()));
}

void TfmTrabalho::pnTrajetoGOTOClick() {
    auxilios.alternarGuia();
    pnTrajetoGOTO->setLegenda(deUtf8(auxilios.legendaGuia()));
}

void TfmTrabalho::pnBordaClick() {
    auxilios.alternarBorda();
    pnBorda->setLegenda(deUtf8(auxilios.legendaBorda()));
}

void TfmTrabalho::pnPercursoClick() {
    pnPercurso->setLegenda(deUtf8(alternarPercurso(auxilios.mostrarPercurso)));
}

// Handles both overspray buttons despite its name; the tag says which one was pressed.
void TfmTrabalho::pnOverSprayMaisMouseDown(int tag) {
    overSpray.pressionar(tag);
}

void TfmTrabalho::pnOverSprayMaisMouseUp() {
    overSpray.soltar();
}

bool TfmTrabalho::eventFilter(QObject* objeto, QEvent* evento) {
    const bool pressao = evento->type() == QEvent::MouseButtonPress;
    const bool soltura = evento->type() == QEvent::MouseButtonRelease;
    // Only left-button presses and releases are handled. Every event is still passed on to the
    // base filter.
    if ((pressao || soltura) && static_cast<QMouseEvent*>(evento)->button() == Qt::LeftButton) {
        if (objeto == pnMapa && pressao) {
            // The press position is in the map widget's own coordinates.
            const QPoint ponto = static_cast<QMouseEvent*>(evento)->position().toPoint();
            pnMapaMouseDown(ponto.x(), ponto.y());
        } else if (objeto == pnOverSprayMais || objeto == pnOverSprayMenos) {
            if (pressao) {
                pnOverSprayMaisMouseDown(static_cast<TPainel*>(objeto)->tag());
            } else {
                pnOverSprayMaisMouseUp();
            }
        }
    }
    return TfmTelaPadrao::eventFilter(objeto, evento);
}

void TfmTrabalho::pnConcluirTrabalhoClick() {
    // Asks the pilot first. A refusal, or a job already completed, returns without doing anything.
    if (dialogos_.confirmar(QStringLiteral("Tem certeza que deseja concluir o trabalho ?")) != TDialogos::confirmado ||
        trabalhoConcluido) {
        return;
    }
    // Set before the work below, so the direct call to ttDesenhaTudoTimer draws one frame without
    // re-arming the timer.
    trabalhoConcluido = true;
    try {
        ttDesenhaTudo.stop();
        pnTitulo->hide();
        // The title is hidden and the map enlarged and raised, so the final frame covers the
        // screen.
        pnMapa->setGeometry(geometriaMapaConclusao);
        pnMapa->raise();
        inicializarGL();
        visao.ocultarNorte = true;
        estado_.gravacaoParada = true;
        // Recording is stopped and the pending reading input cleared before the results are
        // stored.
        leitura_.limpar();
        std::optional<QDateTime> data;
        if (estado_.dataRecebida) {
            const TDataHora& d = estado_.dataGPS;
            // The date is built from the receiver's fields. When no date was received, data stays
            // empty and the phase date is left untouched.
            data = QDateTime(QDate(d.ano, d.mes, d.dia), QTime(d.hora, d.minuto, d.segundo));
        }
        // An exception from the database update lands in one of the catch blocks below and resumes
        // the flight.
        gravarConclusao(dm_, overSpray.percentual(), data);
        // Fits the whole job into the enlarged map, then draws one last frame directly before the
        // screen closes.
        imgZoom100Click();
        ttDesenhaTudoTimer();
        fecharForm();
    } catch (const std::exception& erro) {
        // The exception's text is added to the notice the pilot sees.
        retomarVoo(QString::fromStdString(erro.what()));
    } catch (...) {
        retomarVoo({});
    }
}

// A completion that failed (the database refused the update): the job is not completed, so the
// screen goes back to the flight and recording resumes, and the pilot is told.
void TfmTrabalho::retomarVoo(const QString& erro) {
    trabalhoConcluido = false;
    visao.ocultarNorte = false;
    pnTitulo->show();
    pnMapa->setGeometry(geometriaMapa);
    // Re-initialises GL for the 500×500 map and re-centres the view.
    pnVoltarNormalClick();
    estado_.gravacaoParada = false;
    // Restarts the frame loop that completion stopped.
    ttDesenhaTudo.start();
    QString texto = QStringLiteral("N\u00e3o foi poss\u00edvel concluir o trabalho");
    if (!erro.isEmpty()) {
        texto += QStringLiteral("\r\n") + erro;
    }
    dialogos_.aviso(texto);
}

void TfmTrabalho::abrirArquivoSimulacao() {
    // Marked before opening, so closing the screen calls fecharArquivoSimulacao even when no file
    // was opened.
    estado_.simulando = true;
    const int porta = dm_.configuracaoInteira(QStringLiteral("PortaGPS"));
    std::string caminho;
    if (porta == portaSimulacao || porta == portaSimulacaoComSpray) {
        caminho = caminhoArquivoDemonstracao(modoAbertura);
    } else {
        const QString escolhido =
            escolherArquivo_ ? escolherArquivo_()
                             : QFileDialog::getOpenFileName(this, QString(), QString::fromStdString(pastaTrabalhos()),
                                                            QStringLiteral("Aerolavra Arquivo (*.rtv)"));
        caminho = escolhido.toStdString();
    }
    // An empty path, as a cancelled dialog gives, and a file that fails to open both show the same
    // notice and leave the playback timer stopped.
    if (caminho.empty() || !reproducao_.abrir(caminho)) {
        dialogos_.aviso(QStringLiteral("Arquivo de demonstra\u00e7\u00e3o n\u00e3o encontrado"));
        return;
    }
    ttSimulaGPS.start();
}

void TfmTrabalho::fecharArquivoSimulacao() {
    ttSimulaGPS.stop();
    // A tick under way finishes first.
    QCoreApplication::processEvents();
    QThread::msleep(100);
    QCoreApplication::processEvents();
    // The playback file is closed only after the timer stops and pending ticks have had their
    // chance to finish.
    reproducao_.fechar();
}

void TfmTrabalho::ttSimulaGPSTimer() {
    ttSimulaGPS.stop();
    // Once playback is closed, the timer is not started again.
    if (!reproducao_.aberto()) {
        return;
    }
    ++tiquesSimulacao_;
    try {
        // At most one line is delivered per tick, so the interval paces the playback.
        if (const auto linha = reproducao_.proximaLinha(dm_.rumoMagneticoInteiro(), std::to_string(idTrabalhoAtual))) {
            ++linhasEntregues_;
            // Each played line gets CR LF added before it reaches leitura_.
            leitura_.acrescentar(*linha + "\r\n");
        }
    } catch (...) {
        // A line that fails is dropped; playback goes on with the next.
    }
    // The loop may have let the screen close meanwhile, and closing stops playback.
    if (reproducao_.aberto()) {
        ttSimulaGPS.start();
    }
}

void TfmTrabalho::sinal(std::string_view texto, std::uint32_t cor) {
    // The listener callbacks receive Windows-1252 text and colours as RGB values; both are
    // converted before reaching the widgets.
    pnSinal->setLegenda(doCp1252(texto));
    pnSinal->setCor(corDeRGB(cor));
}

void TfmTrabalho::velocidade(std::string_view texto) {
    lblvelocidade->setText(doCp1252(texto));
}

void TfmTrabalho::grauMagnetico(std::string_view texto) {
    lblGrauMagnetico->setText(doCp1252(texto));
}

void TfmTrabalho::spray(std::string_view texto, std::uint32_t cor) {
    pnSpray->setLegenda(doCp1252(texto));
    pnSpray->setCor(corDeRGB(cor));
}

} // namespace aerolavra
