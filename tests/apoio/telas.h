#pragma once
// Test support for screens: acting inside a modal showing, as the operator does.

#include <gtest/gtest.h>

#include <QTimer>

#include <functional>

#include "screens/base/tela_padrao.h"

namespace aerolavra::teste {

// Runs `operador` once `tela` is shown (its modal loop has started). A screen still open after
// it is closed with a failure, so that a failing test never hangs in the loop. Events may run
// before the screen shows (the notice first closes the wait screen): the check waits for it.
inline void quandoAberta(TfmTelaPadrao& tela, std::function<void()> operador) {
    QTimer::singleShot(0, &tela, [&tela, operador] {
        if (!tela.isVisible()) {
            quandoAberta(tela, operador);
            return;
        }
        operador();
        if (tela.isVisible()) {
            ADD_FAILURE() << tela.titulo().toStdString() << " still open";
            tela.fecharForm();
        }
    });
}

} // namespace aerolavra::teste
