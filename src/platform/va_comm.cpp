#include "platform/va_comm.h"

#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace aerolavra {

TVaComm::TVaComm(QObject* pai) : QObject(pai) {
    connect(&porta_, &QSerialPort::readyRead, this, [this] { emit rxChar(porta_.bytesAvailable()); });
}

void TVaComm::definirDispositivo(const QString& dispositivo) {
    dispositivo_ = dispositivo;
    porta_.setPortName(dispositivo);
}

void TVaComm::definirVelocidade(qint32 velocidade) {
    velocidade_ = velocidade;
    porta_.setBaudRate(velocidade);
}

void TVaComm::abrir() {
    if (!QFileInfo::exists(dispositivo_)) {
        throw ErroSerial(QStringLiteral("Specified device not found (%1).").arg(dispositivo_).toStdString());
    }
    porta_.setBaudRate(velocidade_);
    porta_.setDataBits(QSerialPort::Data8);
    porta_.setParity(QSerialPort::NoParity);
    porta_.setStopBits(QSerialPort::OneStop);
    porta_.setFlowControl(QSerialPort::NoFlowControl);
    if (!porta_.open(QIODevice::ReadWrite)) {
        // The system's own error number and text, from an open of our own.
        int numero = EIO;
        const int descritor = ::open(dispositivo_.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (descritor >= 0) {
            ::close(descritor);
        } else {
            numero = errno;
        }
        throw ErroSerial(QStringLiteral("Can't open specified device %1 (Error %2, %3)")
                             .arg(dispositivo_)
                             .arg(numero)
                             .arg(descritor >= 0 ? porta_.errorString() : QString::fromLocal8Bit(std::strerror(numero)))
                             .toStdString());
    }
    // A pseudo-terminal refuses line settings a real port takes; what matters is that it opened.
    porta_.setDataTerminalReady(false);
    porta_.setRequestToSend(false);
}

void TVaComm::fechar() {
    if (porta_.isOpen()) {
        porta_.close();
    }
}

void TVaComm::escrever(const QByteArray& texto) {
    // Each text leaves before the next is written, so each one ends with its own txEmpty.
    if (!porta_.isOpen() || porta_.write(texto) != texto.size() || !porta_.waitForBytesWritten(1000)) {
        throw ErroSerial(
            QStringLiteral("Can't write to %1 (%2)").arg(dispositivo_, porta_.errorString()).toStdString());
    }
    if (porta_.bytesToWrite() == 0) {
        emit txEmpty();
    }
}

} // namespace aerolavra
