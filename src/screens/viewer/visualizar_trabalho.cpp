/*
 * Builds the job viewer: a 600×600 map panel on the left and a right-hand column with the
 * overspray, grid, path and blending controls, the three area figures and the copy, report and
 * back buttons. Every figure and toggle reads from or writes to estado_, while the loaded track
 * belongs to localizar_. lerArquivoVisualizar loads the track and calls exec. showEvent then loads
 * the job into the state, attaches the track and starts the redraw timer. Each tick moves the
 * overspray, refreshes the areas and asks for a frame, which the panel paints through the drawing
 * callback. hideEvent undoes this in reverse, detaching the track before the locator frees it.
 */
#include "screens/viewer/visualizar_trabalho.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMouseEvent>

#include <exception>

#include "map/gl/trabalho_gl.h"
#include "platform/copia_trabalho.h"
#include "platform/sistema_qt.h"
#include "report/relatorio.h"
#include "util/sistema.h"

namespace aerolavra {

namespace {

// The map spans x 3 to 603, so the column starts 5 px past it. At 189 px wide it ends at 797,
// inside the 801-px screen.
constexpr int colunaDireita = 608;
constexpr int larguraDireita = 189;

// The six grid choices, three to a row.
QRect lugarGrade(int i) {
    // Index 0 to 5 gives two rows of three. For example, i = 4 lies in column 1, row 1, which
    // gives x = 7 + 59 = 66 and y = 40 + 43 = 83, a 56×39 box.
    return {7 + (i % 3) * 59, 40 + (i / 3) * 43, 56, 39};
}

// The areas' box: one line for each figure, two for the overlap, which is longer than the column.
constexpr int topoAreas = 362;
// Four rows give a box 4·19 + 4 = 80 px high, from 362 to 442. That stays clear of the copy button
// at 446.
constexpr int alturaLinhaArea = 19;

} // namespace

// Every widget is made in the initializer list so the const pointers are fixed. A child's parent
// (pnMapa, grpOverSpray, grpGrade, pnArea) must therefore be declared earlier in the header. The
// body only lays out and wires them.
TfmVisualizarTrabalho::TfmVisualizarTrabalho(TdmTabelas& dm, TLocalizarTrabalho& localizar, TDialogos& dialogos,
                                             QWidget* pai)
    : TfmTelaPadrao(pai), pnMapa(new TPainelMapa(this)), imgLogo(new QLabel(pnMapa)), lblLarguraFaixa(new QLabel(this)),
      grpOverSpray(criarGrupo(this, QStringLiteral("grpOverSpray"), QStringLiteral("Over Spray"),
                              QRect(colunaDireita, 42, larguraDireita, 92))),
      lblValorOverSpray(new QLabel(grpOverSpray)),
      Panel2(criarBotao(grpOverSpray, QStringLiteral("Panel2"), QStringLiteral("-"), {}, QRect(8, 43, 40, 40))),
      pnOverSprayMais(
          criarBotao(grpOverSpray, QStringLiteral("pnOverSprayMais"), QStringLiteral("+"), {}, QRect(136, 43, 40, 40))),
      grpGrade(criarGrupo(this, QStringLiteral("grpGrade"), QStringLiteral("Grid em metros"),
                          QRect(colunaDireita, 140, larguraDireita, 128))),
      pnGrade0(criarOpcao(grpGrade, QStringLiteral("pnGrade0"), QStringLiteral("Sem"), 0, lugarGrade(0))),
      pnGrade50(criarOpcao(grpGrade, QStringLiteral("pnGrade50"), QStringLiteral("50"), 50, lugarGrade(1))),
      pnGrade100(criarOpcao(grpGrade, QStringLiteral("pnGrade100"), QStringLiteral("100"), 100, lugarGrade(2))),
      pnGrade150(criarOpcao(grpGrade, QStringLiteral("pnGrade150"), QStringLiteral("150"), 150, lugarGrade(3))),
      pnGrade200(criarOpcao(grpGrade, QStringLiteral("pnGrade200"), QStringLiteral("200"), 200, lugarGrade(4))),
      pnGrade250(criarOpcao(grpGrade, QStringLiteral("pnGrade250"), QStringLiteral("250"), 250, lugarGrade(5))),
      pnPercurso(criarBotao(this, QStringLiteral("pnPercurso"), TEstadoVisualizacao::legendaPercurso(true), {},
                            QRect(colunaDireita, 274, larguraDireita, 40))),
      pnAreaOpaca(criarBotao(this, QStringLiteral("pnAreaOpaca"), TEstadoVisualizacao::legendaTransparencia(false), {},
                             QRect(colunaDireita, 318, larguraDireita, 40))),
      pnArea(new TPainel(this, QStringLiteral("pnArea"))), lblAreaPainel(new QLabel(pnArea)),
      lblAreaReal(new QLabel(pnArea)), lblSobreposicao(new QLabel(pnArea)),
      pnSavar(criarBotao(this, QStringLiteral("pnSavar"), QStringLiteral("        Copiar"),
                         QStringLiteral(":/icones/copiar.svg"), QRect(colunaDireita, 446, larguraDireita, 48))),
      pnRelatorio(criarBotao(this, QStringLiteral("pnRelatorio"), QStringLiteral("        Relatório"),
                             QStringLiteral(":/icones/relatorio.svg"), QRect(colunaDireita, 498, larguraDireita, 48))),
      pnVoltar(criarBotao(this, QStringLiteral("pnVoltar"), QStringLiteral("           Voltar"),
                          QStringLiteral(":/icones/voltar.svg"), QRect(colunaDireita, 550, larguraDireita, 48))),
      ttDesenhaTudoView(new QTimer(this)), dm_(dm), localizar_(localizar), dialogos_(dialogos) {
    // 606 = the map's 600 plus a 3-px margin above and below.
    resize(801, 606);
    pnTitulo->hide(); // the viewer has no title bar

    pnMapa->setObjectName(QStringLiteral("pnMapa"));
    pnMapa->setGeometry(3, 3, 600, 600);
    // The second string handed to the notice is ignored.
    pnMapa->definirAviso([this](const std::string& texto, const std::string&) {
        // Told after the frame, never from inside the drawing.
        QTimer::singleShot(0, this, [this, texto] { dialogos_.aviso(QString::fromStdString(texto)); });
    });
    pnMapa->definirDesenho([this] {
        // The drawing returns the distance sprayed, kept in the state. The frame uses the state's
        // blending and the parameters for the loaded extent.
        estado_.distanciaPulverizada = desenharTrabalho(localizar_.leiturasVisualizacao, estado_.semiTransparente(),
                                                        estado_.parametros(localizar_.extensaoCarregada));
        lblAreaPainel->setText(estado_.textoAreaPainel()); // the figure of the frame just drawn
    });
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    imgLogo->setGeometry(100, 170, 400, 260);
    // The logo is sized and centred over the 600-px map (100 + 400/2 = 300). It stays until a
    // track is read.
    imgLogo->setPixmap(desenharLogo(imgLogo->size()));
    imgLogo->setAlignment(Qt::AlignCenter);

    lblLarguraFaixa->setObjectName(QStringLiteral("lblLarguraFaixa"));
    lblLarguraFaixa->setFont(fonteTela(14, true));
    lblLarguraFaixa->setGeometry(colunaDireita, 8, larguraDireita, 28);

    // The tags are the direction passed to estado_.pressionar in eventFilter: −1 lowers the
    // overspray, +1 raises it.
    Panel2->setTag(-1);
    pnOverSprayMais->setTag(1);
    lblValorOverSpray->setObjectName(QStringLiteral("lblValorOverSpray"));
    lblValorOverSpray->setFont(fonteTela(18, true));
    lblValorOverSpray->setAlignment(Qt::AlignCenter);
    lblValorOverSpray->setGeometry(50, 43, 84, 40);
    for (TPainel* botao : {Panel2, pnOverSprayMais}) {
        botao->setFont(fonteTela(22, true));
        botao->installEventFilter(this); // held down: the overspray moves at every redraw
    }
    for (TPainel* opcao : {pnGrade0, pnGrade50, pnGrade100, pnGrade150, pnGrade200, pnGrade250}) {
        // All six options share one slot. It receives the touched panel and takes its metres from
        // selecionaPanel.
        connect(opcao, &TPainel::clicado, this, &TfmVisualizarTrabalho::pnGrade0Click);
    }
    for (TPainel* alternavel : {pnPercurso, pnAreaOpaca}) {
        alternavel->setFont(fonteTela(13, true));
    }
    pnArea->setGeometry(colunaDireita, topoAreas, larguraDireita, 4 * alturaLinhaArea + 4);
    int linha = 0;
    for (QLabel* rotulo : {lblAreaPainel, lblAreaReal, lblSobreposicao}) {
        // Only the overlap gets two rows and word wrap. The labels stack at y 3, 22 and 41, and
        // the overlap is 38 px high, so it ends at 79 inside the 80-px box.
        const int linhas = rotulo == lblSobreposicao ? 2 : 1;
        rotulo->setFont(fonteTela(12, true));
        rotulo->setWordWrap(linhas > 1);
        rotulo->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        rotulo->setGeometry(5, 3 + linha * alturaLinhaArea, larguraDireita - 10, linhas * alturaLinhaArea);
        linha += linhas;
    }
    lblAreaPainel->setObjectName(QStringLiteral("lblAreaPainel"));
    lblAreaReal->setObjectName(QStringLiteral("lblAreaReal"));
    lblSobreposicao->setObjectName(QStringLiteral("lblSobreposicao"));
    // The groups' headings in the narrow column.
    for (TPainel* grupo : {grpOverSpray, grpGrade}) {
        // A heading is looked up as the group's name plus "Cabecalho", for example
        // "grpGradeCabecalho". When none exists, the group keeps its font.
        if (auto* cabecalho = grupo->findChild<TPainel*>(grupo->objectName() + QStringLiteral("Cabecalho"))) {
            cabecalho->setFont(fonteTela(16, true));
        }
    }

    ttDesenhaTudoView->setInterval(intervaloDesenho);
    connect(ttDesenhaTudoView, &QTimer::timeout, this, &TfmVisualizarTrabalho::ttDesenhaTudoViewTimer);
    // Each toggle flips the state and shows the caption the state returns for the new setting.
    connect(pnPercurso, &TPainel::clicado, this, [this] { pnPercurso->setLegenda(estado_.alternarPercurso()); });
    connect(pnAreaOpaca, &TPainel::clicado, this, [this] { pnAreaOpaca->setLegenda(estado_.alternarTransparencia()); });
    connect(pnSavar, &TPainel::clicado, this, &TfmVisualizarTrabalho::pnSavarClick);
    connect(pnRelatorio, &TPainel::clicado, this, &TfmVisualizarTrabalho::pnRelatorioClick);
    connect(pnVoltar, &TPainel::clicado, this, &TfmVisualizarTrabalho::pnVoltarClick);
}

// The hardware table's integer is used only when the table is open and holds a row; otherwise the
// default comes back. For example, "Grade" gives 0 on an empty table.
int TfmVisualizarTrabalho::configuracao(const char* coluna, int padrao) const {
    return dm_.tbHardware.ativo() && !dm_.tbHardware.vazio() ? dm_.configuracaoInteira(QString::fromUtf8(coluna))
                                                             : padrao;
}

void TfmVisualizarTrabalho::lerArquivoVisualizar(const QString& idTrabalho, bool permitirSalvar) {
    dialogos_.mostrarAguarde();
    // Lets the wait screen paint before the blocking read of the track.
    QCoreApplication::processEvents();
    // On a failed read only the wait screen is closed. exec is never reached, so the viewer is not
    // shown.
    if (!localizar_.lerArquivo(idTrabalho)) {
        dialogos_.fecharAguarde(); // the notice has been shown
        return;
    }
    imgLogo->hide();
    pnSavar->setVisible(permitirSalvar);
    pnRelatorio->setVisible(permitirSalvar);
    // showEvent sets the window again once the job's state has been loaded.
    GLInit();
    dialogos_.fecharAguarde();
    exec();
}

void TfmVisualizarTrabalho::GLInit() {
    pnMapa->definirJanelaMapa(janelaTrabalho(localizar_.extensaoCarregada, estado_.trabalho().larguraFaixa));
}

QImage TfmVisualizarTrabalho::imagemMapa() {
    // RGB32 is an opaque format, so the captured frame carries no alpha into the page.
    return pnMapa->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
}

void TfmVisualizarTrabalho::showEvent(QShowEvent* evento) {
    TfmTelaPadrao::showEvent(evento);
    // The job comes from the shared list. The grid defaults to 0 and the update rate to 100 when
    // the hardware table gives nothing.
    estado_.mostrar(lerTrabalhoLista(localizar_.qrListaTrabalhos), configuracao("Grade", 0),
                    configuracao("TaxaAtualizacao", 100));
    lblLarguraFaixa->setText(estado_.textoLarguraFaixa());
    lblValorOverSpray->setText(estado_.textoOverSpray());
    // The track is attached before the first area request, since the area is computed from it.
    estado_.definirTrilha(&localizar_.leiturasVisualizacao);
    estado_.atualizarArea(esperaArea);
    mostrarAreas();
    // Highlights the grid option that matches the state's grid.
    selecionaPanel(getPanel(QStringLiteral("pnGrade"), estado_.grade()), QStringLiteral("pnGrade"));
    // Runs after estado_.mostrar so the window uses this job's swath width. The timer starts last,
    // so no tick runs on a half-loaded state.
    GLInit();
    ttDesenhaTudoView->start();
}

void TfmVisualizarTrabalho::hideEvent(QHideEvent* evento) {
    // The timer stops first so no tick touches the state being released. soltar ends a held
    // overspray button whose release may never arrive once the screen is hidden.
    ttDesenhaTudoView->stop();
    estado_.soltar();
    estado_.definirTrilha(nullptr); // before the track goes: a computation may still read it
    localizar_.liberarVisualizacao();
    TfmTelaPadrao::hideEvent(evento);
}

bool TfmVisualizarTrabalho::eventFilter(QObject* objeto, QEvent* evento) {
    auto* painel = qobject_cast<TPainel*>(objeto);
    // Only the two overspray buttons are watched. A press starts the movement in the button's
    // direction and a release ends it.
    if (painel != nullptr && (painel == Panel2 || painel == pnOverSprayMais)) {
        if (evento->type() == QEvent::MouseButtonPress) {
            estado_.pressionar(painel->tag());
        } else if (evento->type() == QEvent::MouseButtonRelease) {
            estado_.soltar();
        }
    }
    // The event is never swallowed, so the buttons still see their own presses.
    return TfmTelaPadrao::eventFilter(objeto, evento);
}

void TfmVisualizarTrabalho::ttDesenhaTudoViewTimer() {
    // While a button is held, every tick moves the overspray one step. The new value is shown, the
    // area is re-requested with up to 40 ms of waiting, and update schedules a frame that runs the
    // drawing callback.
    estado_.passo();
    lblValorOverSpray->setText(estado_.textoOverSpray());
    estado_.atualizarArea(esperaArea);
    mostrarAreas();
    pnMapa->update();
}

void TfmVisualizarTrabalho::mostrarAreas() {
    lblAreaPainel->setText(estado_.textoAreaPainel());
    lblAreaReal->setText(estado_.textoAreaReal());
    lblSobreposicao->setText(estado_.textoSobreposicao());
}

void TfmVisualizarTrabalho::pnGrade0Click(TPainel* painel) {
    // An empty result leaves the grid as it was.
    if (const auto metros = selecionaPanel(painel, QStringLiteral("pnGrade"))) {
        estado_.definirGrade(*metros);
    }
}

void TfmVisualizarTrabalho::pnSavarClick() {
    // Both pen-drive buttons wait for the one at work: the wait screen lets taps through.
    pnSavar->setEnabled(false);
    pnRelatorio->setEnabled(false);
    // A frame drawn now gives both the map of the page and the area of its legend.
    const QImage mapa = imagemMapa();
    // The copy receives the page's data, the frame just grabbed, the job id, and a callback that
    // raises the wait screen and lets it paint.
    const ResultadoCopia resultado =
        copiarTrabalhoParaPenDrive(estado_.dadosPagina(), mapa, estado_.trabalho().idTrabalho, [this] {
            dialogos_.mostrarAguarde();
            QCoreApplication::processEvents();
        });
    // Each result becomes its own notice. The buttons come back only after the notice.
    switch (resultado) {
    case ResultadoCopia::semPenDrive:
        dialogos_.aviso(QString::fromUtf8(avisoSemPenDrive));
        break;
    case ResultadoCopia::copiado:
        dialogos_.aviso(QString::fromUtf8(textoTrabalhoCopiado));
        break;
    case ResultadoCopia::falha:
        dialogos_.aviso(QString::fromUtf8(avisoFalhaPenDrive));
        break;
    }
    pnSavar->setEnabled(true);
    pnRelatorio->setEnabled(true);
}

void TfmVisualizarTrabalho::pnRelatorioClick() {
    pnSavar->setEnabled(false);
    pnRelatorio->setEnabled(false);
    // The notice shows whatever text the write returns, success or failure.
    dialogos_.aviso(gravarRelatorioPenDrive());
    pnSavar->setEnabled(true);
    pnRelatorio->setEnabled(true);
}

QString TfmVisualizarTrabalho::gravarRelatorioPenDrive() {
    // Without a pen-drive, the function returns before the wait screen is raised.
    const QString drive = localizarPenDrive();
    if (drive.isEmpty()) {
        return QString::fromUtf8(avisoSemPenDrive); // nothing written
    }
    dialogos_.mostrarAguarde();
    QCoreApplication::processEvents();
    std::string erro;
    try {
        bool numero = false;
        // A non-numeric id clears the flag, and the report is then replaced by an error text.
        const std::int64_t id = estado_.trabalho().idTrabalho.toLongLong(&numero);
        const QString pasta = QDir(drive).filePath(QStringLiteral("Aerolavra"));
        // encodeName gives the folder in the local file-name encoding for the std::string calls
        // that follow.
        const std::string nativa = QFile::encodeName(pasta).toStdString();
        if (!numero) {
            erro = "trabalho sem número";
        } else if (!garantirPasta(nativa)) {
            erro = "não foi possível criar a pasta " + nativa;
        } else {
            const double overSpray = estado_.overSpray(); // as the operator left it, not as stored
            // An empty erro from the write means the report was written.
            erro = gravarRelatorioNaPasta(dm_, id, nativa, &overSpray).erro;
        }
    } catch (const std::exception& falha) {
        erro = falha.what(); // a database that fails is told as any other failure of the copy
    }
    if (erro.empty()) {
        return QString::fromUtf8(textoRelatorioCopiado);
    }
    // A failure shows the general pen-drive notice with the specific error on a second line.
    return QString::fromUtf8(avisoFalhaPenDrive) + QLatin1Char('\n') + QString::fromStdString(erro);
}

void TfmVisualizarTrabalho::pnVoltarClick() {
    // Stops the redraws before the screen closes.
    ttDesenhaTudoView->stop();
    pnSavar->hide();
    pnRelatorio->hide();
    fecharForm();
}

} // namespace aerolavra
