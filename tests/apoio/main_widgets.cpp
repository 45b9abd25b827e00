// One widget application for the whole run, on the offscreen platform unless one is chosen, with
// the process formats the program sets at start (the comma as decimal separator).
#include <QApplication>

#include <gtest/gtest.h>

#include "screens/base/formatos.h"
#include "util/sistema.h"

int main(int argc, char** argv) {
#ifdef AEROLAVRA_TELA_GL
    // Screens with a map panel need GL, which the offscreen platform lacks: they take the display
    // the tests run under (xvfb-run), and the offscreen platform only when there is none.
    const bool fora = !aerolavra::temTela();
#else
    const bool fora = true;
#endif
    if (fora && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication aplicacao(argc, argv);
    aerolavra::definirFormatos();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
