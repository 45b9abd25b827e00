#include "platform/va_comm.h"

#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace aerolavra {

TVaComm::TVaComm(QObject* pai) : QObject(pai) {
    connect(&porta_, &QSerialPort::readyRead, this, [this] { emit rxChar(porta_.bytesAvailable()); });
    // Queued: the port is not closed from inside its own read handling.
    connect(&porta_, &QSerialPort::errorOccurred, this, &TVaComm::erroPorta, Qt::QueuedConnection);
}

void TVaComm::erroPorta(QSerialPort::SerialPortError erro) {
    // A read that fails or finds the line hung up means the device is gone (a USB device reports
    // a resource error, a pseudo-terminal whose far end closed a read error). The port keeps
    // reporting it many times a second and reads nothing more, even once the device is back.
    if ((erro == QSerialPort::ResourceError || erro == QSerialPort::ReadError) && porta_.isOpen()) {
        porta_.close();
        emit perdido();
    }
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
        const int numero = erroAoAbrir();
        throw ErroSerial(QStringLiteral("Can't open specified device %1 (Error %2, %3)")
                             .arg(dispositivo_)
                             .arg(numero)
                             .arg(QString::fromLocal8Bit(std::strerror(numero)))
                             .toStdString());
    }
    // A pseudo-terminal refuses line settings a real port takes; what matters is that it opened.
    porta_.setDataTerminalReady(false);
    porta_.setRequestToSend(false);
}

int TVaComm::erroAoAbrir() const {
    // The port does not give the system's error number: the steps that fail on a device that is
    // no serial port are taken again here, and the first that fails names the error.
    const int descritor = ::open(dispositivo_.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (descritor < 0) {
        return errno;
    }
    termios linha{};
    const int numero = ::tcgetattr(descritor, &linha) == 0 ? 0 : errno;
    ::close(descritor);
    if (numero != 0) {
        return numero;
    }
    // Neither step fails now: the port's own kind of failure, as the system error nearest to it.
    switch (porta_.error()) {
    case QSerialPort::DeviceNotFoundError:
        return ENOENT;
    case QSerialPort::PermissionError:
        return EACCES;
    case QSerialPort::OpenError:
        return EBUSY;
    case QSerialPort::UnsupportedOperationError:
        return ENOTTY;
    default:
        return EIO;
    }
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
