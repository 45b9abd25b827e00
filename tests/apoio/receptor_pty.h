#pragma once
// Test support: a receiver on a pseudo-terminal pair made by socat. One end is linked where the
// panel looks for its COM port (<base>/dispositivos/COMn), the other is the receiver's end, which
// the test writes sentences into and reads the panel's commands from.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QThread>

#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace aerolavra::teste {

class TReceptorPty {
public:
    TReceptorPty() = default;
    TReceptorPty(const TReceptorPty&) = delete;
    TReceptorPty& operator=(const TReceptorPty&) = delete;
    ~TReceptorPty() { desligar(); }

    // Joins `com` (the panel's end) and `ponta` (the receiver's end) and opens the receiver's end.
    // Links left by an earlier pair are replaced.
    bool ligar(const QString& com, const QString& ponta) {
        links_ = {com, ponta};
        socat_.start(QStringLiteral("socat"), {"pty,raw,echo=0,link=" + com, "pty,raw,echo=0,link=" + ponta});
        if (!socat_.waitForStarted(5000)) {
            ADD_FAILURE() << "socat did not start";
            return false;
        }
        QElapsedTimer relogio;
        relogio.start();
        while (!(QFile::exists(com) && QFile::exists(ponta)) && relogio.elapsed() < 5000) {
            QThread::msleep(10);
        }
        descritor_ = ::open(ponta.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (descritor_ < 0) {
            ADD_FAILURE() << "the receiver's end " << ponta.toStdString() << " did not open";
            return false;
        }
        return true;
    }

    // The receiver unplugged: its end closes and the pair goes away, leaving the links behind.
    void desligar() {
        if (descritor_ >= 0) {
            ::close(descritor_);
            descritor_ = -1;
        }
        if (socat_.state() != QProcess::NotRunning) {
            socat_.kill();
            socat_.waitForFinished(5000);
        }
        // Killed, socat leaves its links behind, pointing at pseudo-terminal numbers that another
        // test's pair may take next: gone, as a device unplugged is gone.
        for (const QString& link : links_) {
            QFile::remove(link);
        }
        links_.clear();
    }

    bool enviar(const std::string& texto) {
        return ::write(descritor_, texto.data(), texto.size()) == static_cast<ssize_t>(texto.size());
    }

    // What the panel sent, waiting up to 5 s for `esperado` bytes.
    std::string receber(std::size_t esperado) {
        std::string texto;
        QElapsedTimer relogio;
        relogio.start();
        char bloco[4096];
        while (texto.size() < esperado && relogio.elapsed() < 5000) {
            const ssize_t n = ::read(descritor_, bloco, sizeof bloco);
            if (n > 0) {
                texto.append(bloco, static_cast<std::size_t>(n));
            } else {
                QThread::msleep(5);
            }
        }
        return texto;
    }

private:
    QProcess socat_;
    int descritor_ = -1;
    QStringList links_;
};

} // namespace aerolavra::teste
