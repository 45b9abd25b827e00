#pragma once
// The receiver's serial link: opened and configured from the settings row, received text handed
// to the reading loop, a watchdog that shows "Sem conexao" when nothing arrives for a whole
// interval, reopening of a receiver unplugged and plugged back, and the receiver's own set-up: moved to 19200 baud and
// told to send exactly the fix five times a second and the course and date once a second.

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTimer>

#include "platform/dialogos.h"
#include "platform/va_comm.h"
#include "recorder/leitura_gps.h"
#include "records/dm_tabelas.h"

namespace aerolavra {

class TLigacaoGPS : public QObject {
    Q_OBJECT

public:
    static constexpr int intervaloWatchdog = 1500; // ms

    // Failures to open or configure the port reach the operator as notices through `dialogos`.
    TLigacaoGPS(TdmTabelas& dm, TLeituraGPS& leitura, TDialogos& dialogos, QString pastaBase, QObject* pai = nullptr);

    // The device of a port number: <base>/dispositivos/COM<n> when that exists (a link to the
    // real device or to a test's pseudo-terminal), else /dev/ttyS<n-1>.
    QString dispositivoDaPorta(int porta) const;

    void configurarVaCom();
    // True when the caller may go on: the link is open, or the port is a playback port (5 or 6).
    // A failure to open is the operator's notice and false.
    bool abrirVaCom();
    // Four attempts, at 19200, 9600 and 4800 baud and then 19200 again; the link stays at 19200.
    void tentarAutoConfigurar();
    void habilitarStrings();
    // The job screen opens: the watchdog counts from now.
    void reiniciarRecepcao();
    // Shows "Sem conexao" after a whole interval without data, and opens the device again,
    // silently, while it is away after being lost.
    void ttConfereSinalTimer();

    TVaComm vaCom;
    QTimer ttConfereSinal;
    QDateTime ultimaRecepcao;
    QDateTime recepcaoConferida;

private:
    void vaComRxChar();
    void vaComTxEmpty();
    void vaComPerdido();
    void escreverComando(const char* comando);
    int configuracao(const char* campo) const;
    void falhou(const std::exception& erro);

    TdmTabelas& dm_;
    TLeituraGPS& leitura_;
    TDialogos& dialogos_;
    QString pastaBase_;
    // The device went away while open: it is opened again when it is back.
    bool reabrir_ = false;
};

// 4800 and 9600 select those speeds; any other setting 19200.
qint32 velocidadeDaConfiguracao(int velocidadeGPS);

} // namespace aerolavra
