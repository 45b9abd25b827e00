#pragma once
// The option groups of the settings screens on a screen: their panels laid out in rows, and the
// choice shown from the settings row and stored into it when an option is touched.

#include <functional>

#include "screens/base/tela_padrao.h"
#include "screens/settings/ajustes.h"

namespace aerolavra {

// The group's options inside `grupo`, `colunas` to a row, 10 pixels apart and 8 between rows.
// Touching one marks it chosen, stores its value in the group's column and then runs `depois`.
void criarOpcoes(TfmTelaPadrao& tela, TAjustes& ajustes, QWidget* grupo, const TGrupoAjuste& ajuste, QPoint origem,
                 QSize tamanho, int colunas, std::function<void()> depois = {});

// The option standing for the value the row holds is shown chosen; a value no option stands for
// leaves the group with no choice shown.
void selecionarDaLinha(TfmTelaPadrao& tela, const TAjustes& ajustes, const TGrupoAjuste& ajuste);

} // namespace aerolavra
