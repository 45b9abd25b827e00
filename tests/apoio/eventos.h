#pragma once
// Test support: letting the event loop run until something the test waits for has happened.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

namespace aerolavra::teste {

// Runs events until `condicao` holds or `limite` milliseconds pass; whether it holds.
template <typename Condicao> bool esperar(Condicao condicao, int limite = 5000) {
    QElapsedTimer relogio;
    relogio.start();
    while (!condicao() && relogio.elapsed() < limite) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    return condicao();
}

} // namespace aerolavra::teste
