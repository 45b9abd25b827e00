// The job screen's tests: one widget application for the whole run, with the program's formats.
// The map draws with GL, which Qt's offscreen platform lacks: with a display (xvfb-run) the tests
// run on it; without one they run offscreen, and those that need the map fail saying so.
#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>

#include "screens/base/formatos.h"
#include "screens/job/tela_trabalho_teste.h"

namespace aerolavra::teste {
bool temTela = false;
}

int main(int argc, char** argv) {
    aerolavra::teste::temTela = std::getenv("DISPLAY") != nullptr;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", aerolavra::teste::temTela ? "xcb" : "offscreen");
    }
    QApplication aplicacao(argc, argv);
    aerolavra::definirFormatos();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
