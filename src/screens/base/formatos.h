#pragma once
// The formats of the whole process, set once at start: Brazilian Portuguese, so dates read and
// print as "dd/MM/yyyy" and numbers carry the comma as decimal separator (the keyboard's decimal
// key shows it).

namespace aerolavra {

void definirFormatos();

} // namespace aerolavra
