/*
 * Runs the GPS reception screen: a read-only list of the latest received lines, a title whose text
 * and colour report the reception, an OK button and a button that reconfigures the receiver. The
 * list is filled at construction from the lines the reader has kept. The screen then registers as
 * a listener of that reader, which appends each new line and sets the title, and the destructor
 * unregisters it. The VelocidadeGPS configuration setting decides whether the reconfigure button
 * shows.
 */
#include "screens/gps/recepcao_gps.h"

#include <QCoreApplication>

#include "util/cp1252.h"

namespace aerolavra {

namespace {

// The receiver's text arrives in code page 1252 and is converted to UTF-8 before it becomes a
// QString.
QString doCp1252(std::string_view texto) {
    return QString::fromStdString(cp1252ParaUtf8(texto));
}

} // namespace

TfmRecepcaoGPS::TfmRecepcaoGPS(TdmTabelas& dm, TLeituraGPS& leitura, TLigacaoGPS& ligacao, QWidget* pai)
    : TfmTelaPadrao(pai), mmUltimos(new QPlainTextEdit(this)),
      pnConfirmar(criarBotao(this, QStringLiteral("pnConfirmar"), QStringLiteral("           OK"),
                             QStringLiteral(":/icones/ok.svg"), QRect(600, 520, 180, 65))),
      pnAutoConfigurar(criarBotao(this, QStringLiteral("pnAutoConfigurar"),
                                  QStringLiteral("       alterar configura\u00e7\u00e3o"),
                                  QStringLiteral(":/icones/ok.svg"), QRect(20, 520, 330, 65))),
      pnAguarde(new TPainel(this, QStringLiteral("pnAguarde"), QStringLiteral("A g u a r d e . . ."))), dm_(dm),
      leitura_(leitura), ligacao_(ligacao) {
    resize(800, 603);
    // Until the reader reports otherwise, the title shows the no-connection text in its colour.
    setTitulo(QString::fromLatin1(textoSemConexao));
    pnTitulo->setCor(corDeRGB(corSemConexao));

    mmUltimos->setObjectName(QStringLiteral("mmUltimos"));
    mmUltimos->setReadOnly(true);
    mmUltimos->setFont(fonteTela(13));
    mmUltimos->setLineWrapMode(QPlainTextEdit::NoWrap);
    mmUltimos->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mmUltimos->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The list holds as many lines as the reader keeps; QPlainTextEdit drops the oldest block when
    // a new one exceeds this.
    mmUltimos->setMaximumBlockCount(static_cast<int>(TLeituraGPS::quantidadeUltimas));
    mmUltimos->setGeometry(20, 60, 760, 440);
    for (const std::string& linha : leitura_.ultimas()) {
        mmUltimos->appendPlainText(doCp1252(linha));
    }

    pnAguarde->setFont(fonteTela(32));
    pnAguarde->setBevelExterno(TBevel::nenhum);
    pnAguarde->hide();

    // Tapping the title also closes the screen, but without running the OK callback.
    connect(pnTitulo, &TPainel::clicado, this, &TfmRecepcaoGPS::fecharForm);
    // The callback, when one is set, runs before the screen closes.
    connect(pnConfirmar, &TPainel::clicado, this, [this] {
        if (aoConfirmar_) {
            aoConfirmar_();
        }
        fecharForm();
    });
    connect(pnAutoConfigurar, &TPainel::clicado, this, &TfmRecepcaoGPS::pnAutoConfigurarClick);
    leitura_.adicionarOuvinte(this);
}

TfmRecepcaoGPS::~TfmRecepcaoGPS() {
    leitura_.removerOuvinte(this);
}

int TfmRecepcaoGPS::velocidadeGPS() const {
    return dm_.configuracaoInteira(QStringLiteral("VelocidadeGPS"));
}

void TfmRecepcaoGPS::showEvent(QShowEvent* evento) {
    TfmTelaPadrao::showEvent(evento);
    // The notice lies where the button is; OK stands on the same line.
    pnAguarde->setGeometry(pnAutoConfigurar->geometry());
    pnConfirmar->move(pnConfirmar->x(), pnAutoConfigurar->y());
    pnConfirmar->resize(pnConfirmar->width(), pnAutoConfigurar->height());
    // Shown only when VelocidadeGPS is 0, the automatic setting, and the check is repeated at each
    // showing.
    pnAutoConfigurar->setVisible(velocidadeGPS() == 0);
}

void TfmRecepcaoGPS::pnAutoConfigurarClick() {
    pnAguarde->setGeometry(pnAutoConfigurar->geometry());
    pnAguarde->show();
    pnAguarde->raise();
    // Lets the wait notice paint before tentarAutoConfigurar runs on this same thread.
    QCoreApplication::processEvents();
    // Checked again, because the setting may have changed since the screen was shown.
    if (velocidadeGPS() == 0) {
        // Disabled while configuring, so that a tap delivered through events processed meanwhile
        // is not taken.
        pnAutoConfigurar->setEnabled(false);
        ligacao_.tentarAutoConfigurar();
        pnAutoConfigurar->setEnabled(true);
    }
    pnAguarde->hide();
}

void TfmRecepcaoGPS::linhaListada(std::string_view linha) {
    mmUltimos->appendPlainText(doCp1252(linha));
}

void TfmRecepcaoGPS::tituloRecepcao(std::string_view sinal, std::uint32_t cor) {
    setTitulo(doCp1252(sinal));
    pnTitulo->setCor(corDeRGB(cor));
}

} // namespace aerolavra
