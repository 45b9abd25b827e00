#pragma once
// A job copied to the pen-drive from the viewer: its picture page and its track file, side by
// side in the pen-drive's folder "Aerolavra" under one name made of the job's start date, client,
// area and product. A second copy of the same job replaces both files.

#include <QImage>
#include <QString>

#include <functional>

#include "platform/pagina_mapa.h"
#include "transfer/avisos.h" // the notices of a copy that failed

namespace aerolavra {

inline constexpr auto textoTrabalhoCopiado = "Trabalho copiado para o pen-drive";
inline constexpr auto textoRelatorioCopiado = "Relatório copiado para o pen-drive";

enum class ResultadoCopia { copiado, semPenDrive, falha };

// Copies `origem` over `destino` in one step: the copy is written beside it, flushed to the disk,
// checked against the source's size and renamed, so a pen-drive pulled out meanwhile holds the old
// file or the new, never half.
bool copiarSubstituindo(const QString& origem, const QString& destino);

// Finds the pen-drive; writes the page in the track folder; runs `antesDeCopiar` (the wait
// screen); copies the page and the track file of `idTrabalho` to the pen-drive; removes the page
// from the track folder. Files already on the pen-drive stay when a later step fails.
ResultadoCopia copiarTrabalhoParaPenDrive(const TDadosPagina& dados, const QImage& mapa, const QString& idTrabalho,
                                          const std::function<void()>& antesDeCopiar = {});

} // namespace aerolavra
