/*
 * Implements the screen base. The constructor styles the dialog and its title panel. Resize and
 * paint lay out the title strip and a 2-pixel shaded frame, and show centres the dialog on its
 * screen's available area. Closing depends on the shared podeFechar flag: done and closeEvent
 * refuse while it is false, and only fecharForm, an F8 release or developer mode at construction
 * set it. Hover feedback comes from two paths that meet on bevel width: mouse moves over the
 * dialog reset panels to width 1 through FormMouseMove, and each button's movido signal raises
 * that button to 3.
 */
#include "screens/base/tela_padrao.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <qdrawutil.h>

#include <array>

#include "util/sistema.h"

namespace aerolavra {

namespace {

// Width of the frame drawn by paintEvent; resizeEvent and areaCliente inset by the same amount so
// content sits inside it.
constexpr int larguraMoldura = 2;
// Height of the title strip; for a 600-pixel-tall dialog the client area is 600 - 2 - 46 - 2 = 550
// pixels high.
constexpr int alturaTitulo = 46;

// Groups whose option panels keep their designed bevel width of 3 when the pointer leaves them.
constexpr std::array gruposFixos = {"pnTitulo", "pnLogicaSpray", "pnVelocidade",
                                    "pnGrade",  "pnPortaSpray",  "pnPortaGPS"};

} // namespace

QFont fonteTela(int pixels, bool negrito) {
    QFont fonte(QStringLiteral("DejaVu Sans"));
    fonte.setPixelSize(pixels);
    fonte.setBold(negrito);
    return fonte;
}

// podeFechar starts true only in developer mode, so a normal screen refuses to close until
// fecharForm or F8. Mouse tracking makes mouseMoveEvent fire without a button held, which is what
// resets the hover bevels.
TfmTelaPadrao::TfmTelaPadrao(QWidget* pai)
    : QDialog(pai, Qt::Dialog | Qt::FramelessWindowHint), podeFechar(modoDesenvolvedor()),
      pnTitulo(new TPainel(this, QStringLiteral("pnTitulo"))) {
    setFont(fonteTela(16));
    setCursor(Qt::PointingHandCursor);
    setMouseTracking(true);
    pnTitulo->setCor(corTitulo);
    pnTitulo->setFont(fonteTela(19, true));
    pnTitulo->setBevelExterno(TBevel::nenhum);
    pnTitulo->setBevelInterno(TBevel::elevado);
    pnTitulo->setLarguraBevel(2);
}

// Only the window title is trimmed; the panel keeps the caption exactly as given, blanks included.
void TfmTelaPadrao::setTitulo(const QString& titulo) {
    pnTitulo->setLegenda(titulo);
    setWindowTitle(titulo.trimmed());
}

// The flag is set first so done and closeEvent let the close through; the event processing around
// close lets pending events run before and after the request.
void TfmTelaPadrao::fecharForm() {
    podeFechar = true;
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    close();
    QCoreApplication::processEvents();
}

// Example: ("pnVelocidade", 0) looks up pnVelocidadeAuto and ("pnVelocidade", 5) looks up
// pnVelocidade5. findChild searches recursively, so options inside a group panel are found too.
TPainel* TfmTelaPadrao::getPanel(const QString& prefixo, int valor) const {
    const QString nome = prefixo == QLatin1String("pnVelocidade") && valor == 0 ? QStringLiteral("pnVelocidadeAuto")
                                                                                : prefixo + QString::number(valor);
    return findChild<TPainel*>(nome);
}

std::optional<int> TfmTelaPadrao::selecionaPanel(TPainel* painel, const QString& prefixo) {
    // Any name that begins with the prefix is reset, so "pnVelocidade" also covers
    // pnVelocidadeAuto. Panels are compared by name, not pointer, and unlike nomeComecaCom the
    // match is case-sensitive.
    for (TPainel* outro : findChildren<TPainel*>()) {
        if (outro->objectName().startsWith(prefixo, Qt::CaseSensitive) &&
            (painel == nullptr || outro->objectName() != painel->objectName())) {
            outro->setBevelInterno(TBevel::nenhum);
            outro->setBevelExterno(TBevel::elevado);
        }
    }
    if (painel == nullptr) {
        return std::nullopt;
    }
    painel->setBevelInterno(TBevel::rebaixado);
    painel->setBevelExterno(TBevel::rebaixado);
    return painel->tag();
}

void TfmTelaPadrao::MoverSobrePainelBotao(TPainel* remetente) {
    // Acts only when the button is not already at width 3, so repeated movido signals while the
    // pointer stays on it do not reset every panel again. FormMouseMove clears the previous hover
    // first.
    if (remetente->larguraBevel() != 3) {
        FormMouseMove();
        remetente->setLarguraBevel(3);
    }
}

// Panels already at width 1 are skipped. An option is named with its group's prefix (pnGrade3
// begins with pnGrade), so the options of the fixed groups keep width 3 as well.
void TfmTelaPadrao::FormMouseMove() {
    for (TPainel* painel : findChildren<TPainel*>()) {
        if (painel->larguraBevel() == 1) {
            continue;
        }
        bool fixo = false;
        for (const char* grupo : gruposFixos) {
            fixo = fixo || nomeComecaCom(painel->objectName(), QLatin1String(grupo));
        }
        if (!fixo) {
            painel->setLarguraBevel(1);
        }
    }
}

// Example: "PNTITULO1" matches "pnTitulo". An empty prefix matches every name.
bool TfmTelaPadrao::nomeComecaCom(const QString& nome, const QString& prefixo) {
    return nome.toUpper().startsWith(prefixo.toUpper());
}

QRect TfmTelaPadrao::areaCliente() const {
    return rect().adjusted(larguraMoldura, larguraMoldura + alturaTitulo, -larguraMoldura, -larguraMoldura);
}

TPainel* TfmTelaPadrao::criarBotao(QWidget* pai, const QString& nome, const QString& legenda, const QString& icone,
                                   const QRect& geometria) {
    auto* botao = new TPainel(pai, nome, legenda);
    botao->setFont(fonteTela(16, true));
    botao->setIcone(icone);
    botao->setGeometry(geometria);
    // This connection routes the button's movido signal to MoverSobrePainelBotao.
    connect(botao, &TPainel::movido, this, &TfmTelaPadrao::MoverSobrePainelBotao);
    return botao;
}

TPainel* TfmTelaPadrao::criarGrupo(QWidget* pai, const QString& nome, const QString& cabecalho,
                                   const QRect& geometria) {
    auto* grupo = new TPainel(pai, nome);
    grupo->setGeometry(geometria);
    auto* faixa = new TPainel(grupo, nome + QStringLiteral("Cabecalho"), QStringLiteral("   ") + cabecalho);
    faixa->setCor(corTitulo);
    faixa->setFont(fonteTela(19, true));
    faixa->setAlinhamento(Qt::AlignLeft | Qt::AlignVCenter);
    faixa->setBevelExterno(TBevel::nenhum);
    // The strip is inset by the group's bevel on the left, top and right. A 300-wide group with
    // bevel 2 gets a strip at (2,2) that is 296 wide and 32 high. The three leading blanks of the
    // caption indent the left-aligned text.
    faixa->setGeometry(grupo->larguraBevel(), grupo->larguraBevel(), geometria.width() - 2 * grupo->larguraBevel(), 32);
    return grupo;
}

TPainel* TfmTelaPadrao::criarOpcao(QWidget* grupo, const QString& nome, const QString& legenda, int tag,
                                   const QRect& geometria) {
    // Built through criarBotao, so options also get hover handling. Width 3 is set afterwards, and
    // the tag is what selecionaPanel returns.
    auto* opcao = criarBotao(grupo, nome, legenda, {}, geometria);
    opcao->setLarguraBevel(3);
    opcao->setBordaSimples(true);
    opcao->setTag(tag);
    return opcao;
}

void TfmTelaPadrao::done(int resultado) {
    if (podeFechar) {
        QDialog::done(resultado);
    }
}

void TfmTelaPadrao::closeEvent(QCloseEvent* evento) {
    if (!podeFechar) {
        // A close request that does not pass through done is refused the same way.
        evento->ignore();
        return;
    }
    QDialog::closeEvent(evento);
}

void TfmTelaPadrao::keyReleaseEvent(QKeyEvent* evento) {
    if (evento->key() == Qt::Key_F8) {
        // F8 only unlocks closing; the screen closes on the next close request.
        podeFechar = true;
    }
    QDialog::keyReleaseEvent(evento);
}

void TfmTelaPadrao::mouseMoveEvent(QMouseEvent* evento) {
    FormMouseMove();
    QDialog::mouseMoveEvent(evento);
}

void TfmTelaPadrao::showEvent(QShowEvent* evento) {
    if (const QScreen* tela = screen()) {
        const QRect area = tela->availableGeometry();
        // Recomputed on every show. For example, a 400x300 dialog on a 1024x768 area at the origin
        // is moved to (312, 234).
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    }
    QDialog::showEvent(evento);
}

void TfmTelaPadrao::resizeEvent(QResizeEvent* evento) {
    pnTitulo->setGeometry(larguraMoldura, larguraMoldura, width() - 2 * larguraMoldura, alturaTitulo);
    QDialog::resizeEvent(evento);
}

void TfmTelaPadrao::paintEvent(QPaintEvent* evento) {
    QPainter pintor(this);
    // Drawn raised (sunken false) before the base dialog paints.
    qDrawShadePanel(&pintor, rect(), palette(), false, larguraMoldura);
    QDialog::paintEvent(evento);
}

TDBGridSemScroll::TDBGridSemScroll(QWidget* pai) : QTableView(pai) {
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void TDBGridSemScroll::paintEvent(QPaintEvent* evento) {
    // Whatever a caller set since, the bars stay hidden.
    if (horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff) {
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    if (verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff) {
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    QTableView::paintEvent(evento);
}

} // namespace aerolavra
