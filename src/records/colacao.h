#pragma once
// Names compare and sort as the operator reads them: without regard to case or accents, so
// "JOÃO", "joão" and "Joao" are one client and "Álvaro" sorts among the A's, not after "Zé".
//
// The schema keeps SQLite's NOCASE, so the file stays readable by any SQLite client and by its
// integrity check; this comparison is registered on the program's own connections only, under
// the name colacaoNomes, and the statements that find or list records by name ask for it.

#include <QByteArrayView>
#include <QStringView>

namespace aerolavra {

inline constexpr auto colacaoNomes = "PTBR";

// Negative, zero or positive as `a` sorts before, with or after `b`. Malformed UTF-8 reads as
// the replacement character.
int compararNomes(QStringView a, QStringView b);
int compararNomes(QByteArrayView a, QByteArrayView b);

} // namespace aerolavra
