#pragma once
// What a column holds, from its declared type, and how a value is made fit for it before it is
// written: decimals rounded to their scale, whole numbers checked, texts cut to their length.
// One rule for the table objects and for the data module's own statements.
//
// Numbers typed as text take the process's format (with the comma of start-up's formats,
// "18,5") or the point ("18.5"), never group separators; numbers shown as text take the
// process's format.

#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include <map>
#include <optional>

namespace aerolavra {

struct TColuna {
    enum class Tipo { outro, inteiro, decimal, texto };
    Tipo tipo = Tipo::outro;
    int escala = 0;
    int tamanho = 0;
};

TColuna colunaDoTipo(const QString& declarado);

// The columns of a table or view by lower-case name. Throws ErroBanco when it has none.
std::map<QString, TColuna> lerColunas(const QSqlDatabase& banco, const QString& origem);

// The value as it is written to the column `nome`; throws ErroBanco naming the field when a
// number field is given something that is not a number.
QVariant valorParaColuna(const TColuna& coluna, const QString& nome, const QVariant& valor);

// A field value read as a number: numbers as they are, texts in the process's format or with
// the point. Empty when it is not a number.
std::optional<double> lerNumero(const QVariant& valor);

// A field value as the operator reads it: decimals in the process's format ("18,5").
QString textoDoValor(const QVariant& valor);

// A decimal column as the pages, the reports and the job list write it, whatever the process's
// format: the comma, no trailing zeros ("12,5"); empty when null or blank.
QString textoNumero(const QVariant& valor);

} // namespace aerolavra
