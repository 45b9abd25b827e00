/*
 * Implements the on-screen keyboard. The constructor lays the keys out on a fixed grid. Character
 * keys and the decimal key feed teclaTocada, which appends their caption to pnCampo within a
 * length limit; Espaço, Backspace and Limpar edit pnCampo directly. chamar and editar both run
 * preparar, which resets the state and greys out the unusable keys in numeric mode, and then run
 * the dialog modally. On Confirmar, chamar writes the result into a target's text property, while
 * editar returns it.
 */
#include "screens/base/teclado.h"

#include <QLocale>

namespace aerolavra {

namespace {

// Keys are 65 pixels square on a 70-pixel pitch, so 5 pixels apart; the first character row starts
// at y = 130.
constexpr int lado = 65;
constexpr int passo = lado + 5;
constexpr int margem = 8;
constexpr int linha1 = 130;

const QColor corCinza{192, 192, 192};

TPainel* criarTecla(TfmTelaPadrao* tela, const QString& nome, const QString& legenda, const QRect& geometria) {
    TPainel* tecla = tela->criarBotao(tela, nome, legenda, {}, geometria);
    tecla->setFont(fonteTela(24));
    return tecla;
}

} // namespace

// The decimal key sits in column 7 of the fourth row, after the 70-pixel indent: x = 8 + 70 + 7 x
// 70 = 568 and y = 130 + 3 x 70 = 340. Backspace follows at x = 638. Espaço spans eleven pitches
// less one gap, 765 pixels.
TfmTeclado::TfmTeclado(QWidget* pai)
    : TfmTelaPadrao(pai), lblCampo(new QLabel(this)), pnCampo(new TPainel(this, QStringLiteral("pnCampo"))),
      pnLimpar(criarTecla(this, QStringLiteral("pnLimpar"), QStringLiteral("Limpar"), {639, 56, 135, lado})),
      pnPontoDecimal(criarTecla(this, QStringLiteral("pnPontoDecimal"), QStringLiteral("."),
                                {margem + 70 + 7 * passo, linha1 + 3 * passo, lado, lado})),
      pnBackspace(criarTecla(this, QStringLiteral("pnBackspace"), QStringLiteral("Backspace"),
                             {margem + 70 + 8 * passo, linha1 + 3 * passo, 135, lado})),
      pnEspaco(criarTecla(this, QStringLiteral("pnEspaco"), QStringLiteral("Espaço"),
                          {margem, linha1 + 4 * passo, 11 * passo - 5, lado})),
      pnConfirmar(criarBotao(this, QStringLiteral("pnConfirmar"), QStringLiteral("           Confirmar"),
                             QStringLiteral(":/icones/ok.svg"), {171, 490, 200, lado})),
      pnCancelar(criarBotao(this, QStringLiteral("pnCancelar"), QStringLiteral("           Cancelar"),
                            QStringLiteral(":/icones/cancelar.svg"), {411, 490, 200, lado})) {
    setFixedSize(782, 575);
    lblCampo->setObjectName(QStringLiteral("lblCampo"));
    lblCampo->setGeometry(margem, 52, 620, 24);
    pnCampo->setGeometry(margem, 78, 620, 43);
    pnCampo->setCor(Qt::white);
    pnCampo->setBevelExterno(TBevel::rebaixado);
    pnCampo->setFont(fonteTela(24));
    pnCampo->setAlinhamento(Qt::AlignLeft | Qt::AlignVCenter);
    // Eliding on the left keeps the end of a long text, where typing happens, in view.
    pnCampo->setElisao(Qt::ElideLeft);

    // Each row of character keys: its captions and how far it is indented.
    const struct {
        const char* legendas;
        int recuo;
    } linhas[] = {{"1234567890-", 0}, {"QWERTYUIOP", 35}, {"ASDFGHJKLÇ", 35}, {"ZXCVBNM", 70}};
    for (int i = 0; i < int(std::size(linhas)); ++i) {
        const QString legendas = QString::fromUtf8(linhas[i].legendas);
        for (int j = 0; j < legendas.size(); ++j) {
            const QChar caractere = legendas[j];
            // '-' and 'Ç' get spelled-out object names; every other key is pnTecla plus its
            // character, such as pnTeclaQ.
            const QString nome = caractere == QLatin1Char('-') ? QStringLiteral("pnTeclaMenos")
                                 : caractere == QChar(u'Ç')    ? QStringLiteral("pnTeclaCedilha")
                                                               : QStringLiteral("pnTecla") + caractere;
            TPainel* tecla = criarTecla(this, nome, QString(caractere),
                                        {margem + linhas[i].recuo + j * passo, linha1 + i * passo, lado, lado});
            connect(tecla, &TPainel::clicado, this, &TfmTeclado::teclaTocada);
        }
    }
    // The decimal key types through the same path; its caption is the locale's separator, set in
    // preparar.
    connect(pnPontoDecimal, &TPainel::clicado, this, &TfmTeclado::teclaTocada);
    connect(pnEspaco, &TPainel::clicado, this, [this] { pnCampo->setLegenda(pnCampo->legenda() + QLatin1Char(' ')); });
    connect(pnBackspace, &TPainel::clicado, this,
            [this] { pnCampo->setLegenda(pnCampo->legenda().chopped(pnCampo->legenda().isEmpty() ? 0 : 1)); });
    connect(pnLimpar, &TPainel::clicado, this, [this] { pnCampo->setLegenda({}); });
    connect(pnConfirmar, &TPainel::clicado, this, [this] {
        // The text is confirmed and written to the target before closing. Cancelar closes with
        // confirmado_ still false from preparar.
        confirmado_ = true;
        if (campoDestino) {
            campoDestino->setProperty("text", pnCampo->legenda());
        }
        fecharForm();
    });
    connect(pnCancelar, &TPainel::clicado, this, &TfmTelaPadrao::fecharForm);
}

bool TfmTeclado::chamar(const QString& titulo, const QString& prompt, QObject* destino, bool alfanumericoChamada,
                        bool pontoDecimal) {
    preparar(titulo, prompt, destino != nullptr ? destino->property("text").toString() : QString(), alfanumericoChamada,
             pontoDecimal);
    // Set after preparar, because preparar clears campoDestino on every call.
    campoDestino = destino;
    exec();
    return confirmado_;
}

std::optional<QString> TfmTeclado::editar(const QString& titulo, const QString& prompt, const QString& texto,
                                          bool alfanumericoChamada, bool pontoDecimal) {
    preparar(titulo, prompt, texto, alfanumericoChamada, pontoDecimal);
    exec();
    if (!confirmado_) {
        return std::nullopt;
    }
    return pnCampo->legenda();
}

// The title and the field are skipped because their captions are free text that could equal a
// key's. The first other panel with that caption is returned, or null if there is none.
TPainel* TfmTeclado::tecla(const QString& legenda) const {
    for (TPainel* painel : findChildren<TPainel*>()) {
        if (painel != pnTitulo && painel != pnCampo && painel->legenda() == legenda) {
            return painel;
        }
    }
    return nullptr;
}

void TfmTeclado::preparar(const QString& titulo, const QString& prompt, const QString& texto, bool alfanumericoChamada,
                          bool pontoDecimal) {
    // The separator of the process, set at start after the keyboard was made.
    if (!separadorDefinido_) {
        pnPontoDecimal->setLegenda(QLocale().decimalPoint());
        separadorDefinido_ = true;
    }
    setTitulo(titulo);
    lblCampo->setText(prompt);
    pnCampo->setLegenda(texto);
    alfanumerico = alfanumericoChamada;
    // Reset on every call, so a target or a confirmation from an earlier showing is never reused.
    campoDestino = nullptr;
    confirmado_ = false;

    // Every key back to normal, then in numeric mode the letters, signs and the space grey and
    // inert, and the decimal key too unless a decimal point was asked for.
    for (TPainel* painel : findChildren<TPainel*>()) {
        painel->setEnabled(true);
        painel->setCorFonte({});
    }
    if (!alfanumerico) {
        for (TPainel* painel : findChildren<TPainel*>()) {
            if (painel == pnTitulo || painel == pnCampo || painel == pnBackspace || painel == pnLimpar) {
                continue;
            }
            const QString& legenda = painel->legenda();
            // Any caption starting with A to Z counts as a letter, so Espaço is caught here too.
            // Confirmar and Cancelar stay enabled only because their captions begin with blanks.
            const bool letra = !legenda.isEmpty() && legenda[0] >= QLatin1Char('A') && legenda[0] <= QLatin1Char('Z');
            if (letra || legenda == QStringLiteral("Ç") || legenda == QLatin1String("-") ||
                legenda == pnEspaco->legenda() || (painel == pnPontoDecimal && !pontoDecimal)) {
                painel->setEnabled(false);
                painel->setCorFonte(corCinza);
            }
        }
    }
}

void TfmTeclado::teclaTocada(TPainel* tecla) {
    QString texto = pnCampo->legenda();
    const QString caractere = tecla->legenda();
    // The limit is checked against the length before this key is added.
    bool cabe = texto.size() < (alfanumerico ? limiteAlfanumerico : limiteNumerico);
    if (!alfanumerico && caractere == pnPontoDecimal->legenda()) {
        // Only in numeric mode is a second separator refused and a leading zero added on an empty
        // field; in alphanumeric mode the separator is appended like any key.
        if (texto.isEmpty()) {
            texto = QStringLiteral("0"); // the result reads "0,"
        } else if (texto.contains(caractere)) {
            cabe = false;
        }
    }
    if (cabe) {
        texto += caractere;
    }
    // Written back even when unchanged; setLegenda repaints only on a real change.
    pnCampo->setLegenda(texto);
}

} // namespace aerolavra
