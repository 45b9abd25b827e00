#include "records/colunas.h"

#include <QLocale>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

#include <cmath>

#include "records/conjunto_dados.h"
#include "util/texto.h"

namespace aerolavra {

namespace {

bool ehTexto(const QVariant& valor) {
    return valor.typeId() == QMetaType::QString || valor.typeId() == QMetaType::QByteArray;
}

// The process's format first, then the point; neither takes group separators, so "1.234" is
// never a thousand and two hundred.
template <typename Converter> auto lerTexto(const QString& texto, Converter converter) {
    // With a comma format, "18.5" fails here, because the point is a group separator that is
    // rejected, and the C locale below then reads it as 18.5.
    QLocale processo;
    processo.setNumberOptions(processo.numberOptions() | QLocale::RejectGroupSeparator);
    bool ok = false;
    auto numero = converter(processo, texto, ok);
    if (!ok) {
        QLocale c = QLocale::c();
        c.setNumberOptions(QLocale::RejectGroupSeparator);
        numero = converter(c, texto, ok);
    }
    return ok ? std::optional(numero) : std::nullopt;
}

std::optional<qlonglong> lerInteiro(const QVariant& valor) {
    if (ehTexto(valor)) {
        return lerTexto(valor.toString().trimmed(),
                        [](const QLocale& l, const QString& t, bool& ok) { return l.toLongLong(t, &ok); });
    }
    bool ok = false;
    const qlonglong numero = valor.toLongLong(&ok);
    return ok ? std::optional(numero) : std::nullopt;
}

// Cut to `tamanho` characters, never between the two halves of a character outside the Basic
// Multilingual Plane.
QString cortarTexto(const QString& texto, int tamanho) {
    if (tamanho <= 0 || texto.size() <= tamanho) {
        return texto;
    }
    // With tamanho 5 and a high surrogate at index 4, the text is cut to 4, so the pair is dropped
    // whole rather than split.
    const bool parPartido = texto.at(tamanho - 1).isHighSurrogate();
    return texto.left(parPartido ? tamanho - 1 : tamanho);
}

} // namespace

TColuna colunaDoTipo(const QString& declarado) {
    // Only a precision and a scale both written count as decimal: "NUMERIC(10,2)" gives scale 2,
    // while a bare "NUMERIC" falls through to the later tests.
    static const QRegularExpression numerico(QStringLiteral(R"(^\s*(NUMERIC|DECIMAL)\s*\(\s*\d+\s*,\s*(\d+)\s*\))"),
                                             QRegularExpression::CaseInsensitiveOption);
    // "VARCHAR(40)" gives length 40; a bare "TEXT" leaves the group empty, toInt gives 0, and
    // cortarTexto then never cuts.
    static const QRegularExpression texto(QStringLiteral(R"(^\s*(VARCHAR|CHAR|TEXT)\s*(\(\s*(\d+)\s*\))?)"),
                                          QRegularExpression::CaseInsensitiveOption);
    TColuna coluna;
    if (const auto achado = numerico.match(declarado); achado.hasMatch()) {
        coluna.tipo = TColuna::Tipo::decimal;
        coluna.escala = achado.captured(2).toInt();
    } else if (const auto achado = texto.match(declarado); achado.hasMatch()) {
        coluna.tipo = TColuna::Tipo::texto;
        coluna.tamanho = achado.captured(3).toInt();
    } else if (declarado.contains(QLatin1String("INT"), Qt::CaseInsensitive)) {
        coluna.tipo = TColuna::Tipo::inteiro;
    }
    return coluna;
}

std::map<QString, TColuna> lerColunas(const QSqlDatabase& banco, const QString& origem) {
    QSqlQuery consulta(banco);
    // Wraps the name in double quotes and doubles any quote inside it, so a"b becomes "a""b".
    const QString nome = QLatin1Char('"') + QString(origem).replace('"', "\"\"") + QLatin1Char('"');
    if (!consulta.exec(QStringLiteral("PRAGMA table_info(%1)").arg(nome))) {
        throw ErroBanco(consulta.lastError().text().toStdString());
    }
    std::map<QString, TColuna> colunas;
    while (consulta.next()) {
        // table_info gives the name in column 1 and the declared type in column 2.
        colunas.emplace(consulta.value(1).toString().toLower(), colunaDoTipo(consulta.value(2).toString()));
    }
    // SQLite answers table_info for a missing table with no rows rather than an error, so an empty
    // map is the only sign of it.
    if (colunas.empty()) {
        throw ErroBanco(QStringLiteral("Tabela ou visão '%1' não existe").arg(origem).toStdString());
    }
    return colunas;
}

std::optional<double> lerNumero(const QVariant& valor) {
    if (ehTexto(valor)) {
        return lerTexto(valor.toString().trimmed(),
                        [](const QLocale& l, const QString& t, bool& ok) { return l.toDouble(t, &ok); });
    }
    // Other non-text types, such as dates or bools, are not numbers here.
    switch (valor.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return valor.toDouble();
    default:
        return std::nullopt;
    }
}

QVariant valorParaColuna(const TColuna& coluna, const QString& nome, const QVariant& valor) {
    // A null is written as it is, in any column, with no number check.
    if (valor.isNull()) {
        return valorParaBanco(valor);
    }
    const auto invalido = [&] {
        return ErroBanco(
            QStringLiteral("'%1' não é um valor válido para o campo '%2'").arg(valor.toString(), nome).toStdString());
    };
    switch (coluna.tipo) {
    case TColuna::Tipo::decimal: {
        const std::optional<double> numero = lerNumero(valor);
        if (!numero || !std::isfinite(*numero)) {
            throw invalido();
        }
        // Scale 0 stores a whole number: 18.5 becomes 19, since llround rounds halves away from
        // zero.
        if (coluna.escala == 0) {
            return static_cast<qlonglong>(std::llround(*numero));
        }
        const double fator = std::pow(10.0, coluna.escala);
        // Scale 2: 18.456 times 100 is 1845.6, which rounds to 1846, divided back to 18.46.
        return std::round(*numero * fator) / fator;
    }
    case TColuna::Tipo::inteiro: {
        const std::optional<qlonglong> numero = lerInteiro(valor);
        if (!numero) {
            throw invalido();
        }
        return *numero;
    }
    case TColuna::Tipo::texto:
        // Dates and bools become their stored text or 1/0 first, and only then is the text cut.
        return cortarTexto(valorParaBanco(valor).toString(), coluna.tamanho);
    case TColuna::Tipo::outro:
        break;
    }
    return valorParaBanco(valor);
}

QString textoNumero(const QVariant& valor) {
    if (valor.isNull() || valor.toString().trimmed().isEmpty()) {
        return {};
    }
    return QString::fromStdString(realParaTexto(valor.toDouble()));
}

QString textoDoValor(const QVariant& valor) {
    if (valor.typeId() == QMetaType::Double || valor.typeId() == QMetaType::Float) {
        QLocale processo;
        processo.setNumberOptions(processo.numberOptions() | QLocale::OmitGroupSeparator);
        // Shortest gives the fewest digits that still read back as the same double; group
        // separators are left out, so 1234.5 shows as "1234,5" with a comma format.
        return processo.toString(valor.toDouble(), 'f', QLocale::FloatingPointShortest);
    }
    return valor.toString();
}

} // namespace aerolavra
