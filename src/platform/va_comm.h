#pragma once
// The serial component of the receiver's port: fixed 8N1 without flow control, at 4800, 9600 or
// 19200 baud, its events delivered on the user-interface thread. A failure to open throws with
// the text the operator is shown: "Specified device not found (<device>)." when there is no such
// device, otherwise "Can't open specified device <device> (Error <n>, <system text>)", the number
// and the text of one and the same system error.
//
// A device that goes away while open (a USB receiver unplugged, the far end of a pseudo-terminal
// closed) makes every read fail: the port is then closed once and `perdido` tells the owner, who
// may open the same device again when it is back.

#include <QByteArray>
#include <QObject>
#include <QSerialPort>
#include <QString>

#include <stdexcept>

namespace aerolavra {

class ErroSerial : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TVaComm : public QObject {
    Q_OBJECT

public:
    explicit TVaComm(QObject* pai = nullptr);

    const QString& dispositivo() const { return dispositivo_; }
    void definirDispositivo(const QString& dispositivo);
    qint32 velocidade() const { return velocidade_; }
    // Takes effect at once on an open link.
    void definirVelocidade(qint32 velocidade);

    void abrir();
    bool aberto() const { return porta_.isOpen(); }
    void fechar();

    // Every character waiting.
    QByteArray lerTudo() { return porta_.readAll(); }
    // Throws when the text cannot be handed to the port.
    void escrever(const QByteArray& texto);

signals:
    // Characters are waiting: how many.
    void rxChar(qint64 quantidade);
    // Everything written has left.
    void txEmpty();
    // The device went away; the port is closed.
    void perdido();

private:
    void erroPorta(QSerialPort::SerialPortError erro);
    // The system error behind a failed opening.
    int erroAoAbrir() const;

    QSerialPort porta_;
    QString dispositivo_;
    qint32 velocidade_ = 19200;
};

} // namespace aerolavra
