#include "records/colacao.h"

#include <QStringDecoder>
#include <QVarLengthArray>

#include <array>
#include <memory>

namespace aerolavra {

namespace {

// Every character of the Basic Multilingual Plane folded to what the comparison sees: the
// letter without its accents, in its case-folded form; 0 for a combining mark, which is passed
// over (so a name typed with decomposed accents equals the same name with composed ones).
const std::array<char16_t, 0x10000>& tabelaDobras() {
    static const std::unique_ptr<std::array<char16_t, 0x10000>> tabela = [] {
        auto t = std::make_unique<std::array<char16_t, 0x10000>>();
        for (char32_t c = 0; c < 0x10000; ++c) {
            const QChar::Category categoria = QChar::category(c);
            if (categoria == QChar::Mark_NonSpacing || categoria == QChar::Mark_SpacingCombining ||
                categoria == QChar::Mark_Enclosing) {
                (*t)[c] = 0;
                continue;
            }
            // A Hangul syllable decomposes into its letters, which are not accents: it stays whole.
            const bool silabaHangul = c >= 0xAC00 && c <= 0xD7A3;
            char32_t base = c;
            while (!silabaHangul && QChar::decompositionTag(base) == QChar::Canonical) {
                base = QChar::decomposition(base).at(0).unicode();
            }
            (*t)[c] = static_cast<char16_t>(QChar::toCaseFolded(base));
        }
        return t;
    }();
    return *tabela;
}

char32_t dobrar(char32_t c) {
    if (c < 0x10000) {
        return tabelaDobras()[c];
    }
    return QChar::toCaseFolded(c);
}

// The next folded character at or after `i`, skipping combining marks; false at the end.
bool proximoDobrado(QStringView texto, qsizetype& i, char32_t& c) {
    while (i < texto.size()) {
        char32_t ponto = texto[i++].unicode();
        if (QChar::isHighSurrogate(ponto) && i < texto.size() && texto[i].isLowSurrogate()) {
            ponto = QChar::surrogateToUcs4(static_cast<char16_t>(ponto), texto[i++].unicode());
        }
        c = dobrar(ponto);
        if (c != 0) {
            return true;
        }
    }
    return false;
}

} // namespace

QString dobrarTexto(QStringView texto) {
    QString dobrado;
    dobrado.reserve(texto.size());
    qsizetype i = 0;
    for (char32_t c = 0; proximoDobrado(texto, i, c);) {
        if (QChar::requiresSurrogates(c)) {
            dobrado.append(QChar(QChar::highSurrogate(c))).append(QChar(QChar::lowSurrogate(c)));
        } else {
            dobrado.append(QChar(static_cast<char16_t>(c)));
        }
    }
    return dobrado;
}

int compararNomes(QStringView a, QStringView b) {
    qsizetype i = 0;
    qsizetype j = 0;
    for (;;) {
        char32_t x = 0;
        char32_t y = 0;
        const bool temA = proximoDobrado(a, i, x);
        const bool temB = proximoDobrado(b, j, y);
        if (!temA || !temB) {
            return temA ? 1 : temB ? -1 : 0;
        }
        if (x != y) {
            return x < y ? -1 : 1;
        }
    }
}

int compararNomes(QByteArrayView a, QByteArrayView b) {
    // The engine calls this for every pair it sorts or compares. Their common run of plain ASCII
    // letters and signs is compared as it stands: every such byte is a character of its own.
    qsizetype k = 0;
    for (; k < a.size() && k < b.size(); ++k) {
        const auto x = static_cast<unsigned char>(a[k]);
        const auto y = static_cast<unsigned char>(b[k]);
        if (x == 0 || y == 0 || x >= 0x80 || y >= 0x80) {
            break;
        }
        const char32_t dx = tabelaDobras()[x];
        const char32_t dy = tabelaDobras()[y];
        if (dx != dy) {
            return dx < dy ? -1 : 1;
        }
    }
    a = a.sliced(k);
    b = b.sliced(k);
    // The rest decoded on the stack: a UTF-8 text never takes more UTF-16 units than it has bytes.
    QVarLengthArray<QChar, 256> x(a.size());
    QVarLengthArray<QChar, 256> y(b.size());
    QStringDecoder paraX(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QStringDecoder paraY(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QChar* fimX = paraX.appendToBuffer(x.data(), a);
    const QChar* fimY = paraY.appendToBuffer(y.data(), b);
    return compararNomes(QStringView(x.data(), fimX), QStringView(y.data(), fimY));
}

} // namespace aerolavra
