// One widget application for the whole run, on the offscreen platform unless one is chosen, with
// the process formats the program sets at start (the comma as decimal separator).
#include <QApplication>

#include <gtest/gtest.h>

#include "screens/base/formatos.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication aplicacao(argc, argv);
    aerolavra::definirFormatos();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
