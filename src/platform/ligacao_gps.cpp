#include "platform/ligacao_gps.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QThread>

namespace aerolavra {

namespace {

void processarEventos() {
    QCoreApplication::processEvents();
}

} // namespace

qint32 velocidadeDaConfiguracao(int velocidadeGPS) {
    return velocidadeGPS == 4800 || velocidadeGPS == 9600 ? velocidadeGPS : 19200;
}

TLigacaoGPS::TLigacaoGPS(TdmTabelas& dm, TLeituraGPS& leitura, TDialogos& dialogos, QString pastaBase, QObject* pai)
    : QObject(pai), dm_(dm), leitura_(leitura), dialogos_(dialogos), pastaBase_(std::move(pastaBase)) {
    ttConfereSinal.setInterval(intervaloWatchdog);
    connect(&ttConfereSinal, &QTimer::timeout, this, &TLigacaoGPS::ttConfereSinalTimer);
    connect(&vaCom, &TVaComm::rxChar, this, &TLigacaoGPS::vaComRxChar);
    connect(&vaCom, &TVaComm::txEmpty, this, &TLigacaoGPS::vaComTxEmpty);
    connect(&vaCom, &TVaComm::perdido, this, &TLigacaoGPS::vaComPerdido);
}

int TLigacaoGPS::configuracao(const char* campo) const {
    return dm_.configuracaoInteira(QString::fromLatin1(campo));
}

QString TLigacaoGPS::dispositivoDaPorta(int porta) const {
    const QString substituto = QDir(pastaBase_).filePath(QStringLiteral("dispositivos/COM%1").arg(porta));
    // A link there names the device even when what it points to is gone (a receiver unplugged):
    // opening then says the device is not found.
    if (QFileInfo(substituto).isSymLink() || QFileInfo::exists(substituto)) {
        return substituto;
    }
    return QStringLiteral("/dev/ttyS%1").arg(porta - 1);
}

void TLigacaoGPS::falhou(const std::exception& erro) {
    dialogos_.aviso(QStringLiteral("Falhou a comunica\u00e7\u00e3o com o GPS, verifique a configura\u00e7\u00e3o\r\n") +
                    QString::fromLocal8Bit(erro.what()));
}

void TLigacaoGPS::configurarVaCom() {
    try {
        const QString dispositivo = dispositivoDaPorta(configuracao("PortaGPS"));
        if (vaCom.dispositivo() != dispositivo) {
            vaCom.fechar();
            ttConfereSinal.stop();
            reabrir_ = false;
            vaCom.definirDispositivo(dispositivo);
        }
        vaCom.definirVelocidade(velocidadeDaConfiguracao(configuracao("VelocidadeGPS")));
    } catch (const std::exception& erro) {
        falhou(erro);
    }
}

bool TLigacaoGPS::abrirVaCom() {
    try {
        const int porta = configuracao("PortaGPS");
        if (porta == portaSimulacao || porta == portaSimulacaoComSpray) {
            return true; // playback: no port is opened
        }
        if (vaCom.aberto()) {
            return true;
        }
        vaCom.abrir();
        reabrir_ = false;
        ttConfereSinal.start();
        return true;
    } catch (const std::exception& erro) {
        falhou(erro);
        return false;
    }
}

void TLigacaoGPS::vaComRxChar() {
    const QByteArray texto = vaCom.lerTudo();
    leitura_.acrescentar(std::string_view(texto.constData(), static_cast<std::size_t>(texto.size())));
    ultimaRecepcao = QDateTime::currentDateTime();
    processarEventos();
}

void TLigacaoGPS::vaComTxEmpty() {
    leitura_.listar("Sem string . . . .");
}

void TLigacaoGPS::vaComPerdido() {
    // The watchdog goes on: it shows the silence and brings the device back.
    reabrir_ = true;
}

void TLigacaoGPS::ttConfereSinalTimer() {
    if (ultimaRecepcao != recepcaoConferida) {
        recepcaoConferida = ultimaRecepcao;
    } else {
        leitura_.semConexao(); // the next fix restores the captions
    }
    if (reabrir_ && !vaCom.aberto()) {
        try {
            vaCom.abrir();
            reabrir_ = false;
        } catch (const std::exception&) {
            // still away: tried again at the next tick, without a notice each time
        }
    }
}

void TLigacaoGPS::reiniciarRecepcao() {
    ultimaRecepcao = recepcaoConferida = QDateTime::currentDateTime();
}

void TLigacaoGPS::escreverComando(const char* comando) {
    vaCom.escrever(QByteArray(comando) + "\r\n");
}

void TLigacaoGPS::habilitarStrings() {
    for (const char* comando : {"$JOFF", "$JASC,GPGGA,5", "$JASC,GPVTG,1", "$JASC,GPZDA,1", "$JSAVE"}) {
        escreverComando(comando);
    }
    for (int i = 0; i < 10; ++i) {
        QThread::msleep(100);
        processarEventos();
    }
}

void TLigacaoGPS::tentarAutoConfigurar() {
    // Whatever speed the receiver is at, one of the first three attempts reaches it and moves it
    // to 19200; the last one sets it up there. A failed step abandons only its own attempt.
    for (const qint32 velocidade : {19200, 9600, 4800}) {
        try {
            vaCom.definirVelocidade(velocidade);
            escreverComando("$JBAUD,19200");
            habilitarStrings();
            processarEventos();
        } catch (const std::exception&) {
            // nothing is reported: the operator sees the result in the list of latest lines
        }
    }
    try {
        vaCom.definirVelocidade(19200);
        habilitarStrings();
    } catch (const std::exception&) {
    }
}

} // namespace aerolavra
