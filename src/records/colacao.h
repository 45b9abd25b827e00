#pragma once
// Names compare and sort as the operator reads them: without regard to case or accents, so
// "JOÃO", "joão" and "Joao" are one client and "Álvaro" sorts among the A's, not after "Zé".
//
// The schema keeps SQLite's NOCASE, so the file stays readable by any SQLite client and by its
// integrity check; this comparison is registered on the program's own connections only, under
// the name colacaoNomes, and the statements that find or list records by name ask for it. Beside
// it the same connections know the SQL function funcaoDobrar, the text as the comparison sees it,
// for searches by part of a name: instr(dobrar(Nome), dobrar(:texto)).

#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace aerolavra {

inline constexpr auto colacaoNomes = "PTBR";
inline constexpr auto funcaoDobrar = "dobrar";

// The text as the comparison sees it: each character without its accents and in its case-folded
// form, combining marks left out. Two names compare equal exactly when these are the same, and
// one holds another's folded text exactly when it holds that name in any case and accents.
QString dobrarTexto(QStringView texto);

// Negative, zero or positive as `a` sorts before, with or after `b`. Malformed UTF-8 reads as
// the replacement character.
int compararNomes(QStringView a, QStringView b);
int compararNomes(QByteArrayView a, QByteArrayView b);

} // namespace aerolavra
