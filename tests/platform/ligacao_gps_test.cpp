// The receiver's serial link against a real pseudo-terminal pair made by socat: one end is the
// panel's COM port, the other a receiver that the test drives.

#include <QDir>

#include <cerrno>
#include <cstring>

#include "apoio/arquivos.h"
#include "apoio/dialogos_roteiro.h"
#include "apoio/eventos.h"
#include "apoio/receptor_pty.h"
#include "platform/fonte_leitura_banco.h"
#include "platform/ligacao_gps.h"
#include "records/banco_teste.h"

namespace aerolavra::teste {
namespace {

// Keeps the last text and colour each listener call received, standing in for the screen; the
// colour passed to sinal is not kept.
struct OuvinteTela : TOuvinteLeitura {
    std::string titulo;
    std::uint32_t corTitulo = 0;
    std::string sinalTrabalho;
    std::string grau;
    void tituloRecepcao(std::string_view sinal, std::uint32_t cor) override {
        titulo = sinal;
        corTitulo = cor;
    }
    void sinal(std::string_view sinal, std::uint32_t) override { sinalTrabalho = sinal; }
    void grauMagnetico(std::string_view texto) override { grau = texto; }
};

// The listener is joined to the reading loop in SetUp, and the COM port is closed in TearDown so
// no test leaves the pseudo-terminal held.
class LigacaoGPS : public BancoTeste {
protected:
    void SetUp() override {
        BancoTeste::SetUp();
        leitura.adicionarOuvinte(&ouvinte);
    }
    void TearDown() override { ligacao.vaCom.fechar(); }

    // COM<n> entries are made in this folder; the link's device path comes out under it, as the
    // first test checks.
    QString dispositivos() const { return base() + "/dispositivos"; }

    // COM<porta> of the panel and the receiver's end, joined by socat.
    void ligarReceptor(int porta) {
        ASSERT_TRUE(QDir().mkpath(dispositivos()));
        ASSERT_TRUE(receptor.ligar(QStringLiteral("%1/COM%2").arg(dispositivos()).arg(porta), base() + "/receptor"));
        // PortaGPS is written last, so a later configurarVaCom picks up this port.
        definir("PortaGPS", porta);
    }

    // Each change goes through edit, set and write on the settings row; configurarVaCom reads it
    // only when called.
    void definir(const char* campo, const QVariant& valor) {
        dm.tbHardware.editar();
        dm.tbHardware.definirCampo(campo, valor);
        dm.tbHardware.gravar();
    }

    // An ASSERT inside a helper ends only the helper, not the calling test, though the failure is
    // still recorded.
    void enviar(const std::string& texto) { ASSERT_TRUE(receptor.enviar(texto)); }

    // Built in declaration order: leitura takes estado and fonte, and ligacao takes leitura and
    // dialogos.
    TEstadoGravacao estado;
    TFonteLeituraBanco fonte{dm};
    TLeituraGPS leitura{estado, fonte};
    TDialogosRoteiro dialogos;
    TLigacaoGPS ligacao{dm, leitura, dialogos, base()};
    OuvinteTela ouvinte;
    TReceptorPty receptor;
};

// The fix has no line end. Tests append "\r\n", and the lines the loop keeps come back without it.
const std::string fixo = "$GPGGA,123519,2230.1234,S,04715.5678,W,1,08,0.9,545.4,M,46.9,M,,*47";

TEST_F(LigacaoGPS, sentencesFromTheReceiverReachTheLoopInAnyPieces) {
    ligarReceptor(1);
    ligacao.configurarVaCom();
    ASSERT_TRUE(ligacao.abrirVaCom()) << dialogos.avisos.size();
    EXPECT_TRUE(ligacao.ttConfereSinal.isActive());
    EXPECT_EQ(ligacao.vaCom.dispositivo(), dispositivos() + "/COM1");

    const std::string texto = fixo + "\r\n$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K*2C\r\n" + fixo + "\r\n";
    // Seven-byte pieces with a 1 ms pause make reads end inside sentences, so the loop must join
    // pieces into whole lines. The text holds three sentences, hence three lines.
    for (std::size_t i = 0; i < texto.size(); i += 7) {
        enviar(texto.substr(i, 7));
        QThread::msleep(1);
    }
    // Reading happens as data arrives, not when enviar returns, so the check polls until the count
    // is reached.
    ASSERT_TRUE(esperar([&] { return leitura.ultimas().size() == 3; }));
    EXPECT_EQ(leitura.ultimas()[0], fixo);
    EXPECT_EQ(leitura.ultimas()[1], "$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K*2C");
    EXPECT_EQ(ouvinte.titulo, "GPS");
    EXPECT_TRUE(ligacao.ultimaRecepcao.isValid());
}

// A VelocidadeGPS of 0 puts the link at 19200, as the next test shows. The receiver should get
// three tries, each "$JBAUD,19200" plus the five setup commands, then those five once more without
// the speed command.
TEST_F(LigacaoGPS, autoConfigurationSendsTheReceiverItsCommandsInOrder) {
    ligarReceptor(2);
    definir("VelocidadeGPS", 0);
    ligacao.configurarVaCom();
    ASSERT_TRUE(ligacao.abrirVaCom());
    ligacao.tentarAutoConfigurar();

    const std::string sentencas = "$JOFF\r\n$JASC,GPGGA,5\r\n$JASC,GPVTG,1\r\n$JASC,GPZDA,1\r\n$JSAVE\r\n";
    const std::string tentativa = "$JBAUD,19200\r\n" + sentencas;
    const std::string esperado = tentativa + tentativa + tentativa + sentencas;
    EXPECT_EQ(receptor.receber(esperado.size()), esperado);
    EXPECT_EQ(ligacao.vaCom.velocidade(), 19200); // where the link stays
    // Each command leaves its line in the latest lines.
    ASSERT_FALSE(leitura.ultimas().empty());
    EXPECT_EQ(leitura.ultimas().back(), "Sem string . . . .");
    // 23 is the 6 commands of each of the three tries, 18, plus the final 5.
    EXPECT_EQ(std::count(leitura.ultimas().begin(), leitura.ultimas().end(), "Sem string . . . ."), 23);
}

// 4800, 9600 and 19200 are kept, while 0 and any other value, here 38400, give 19200.
// configurarVaCom sets the speed without any receiver attached.
TEST_F(LigacaoGPS, speedSettingChoosesTheLinkSpeed) {
    const std::pair<int, qint32> casos[] = {{4800, 4800}, {9600, 9600}, {19200, 19200}, {0, 19200}, {38400, 19200}};
    for (const auto& [configuracao, velocidade] : casos) {
        definir("VelocidadeGPS", configuracao);
        ligacao.configurarVaCom();
        EXPECT_EQ(ligacao.vaCom.velocidade(), velocidade) << configuracao;
    }
}

// The check runs every 1500 ms; calling ttConfereSinalTimer directly stands in for the timer
// firing.
TEST_F(LigacaoGPS, watchdogShowsNoConnectionAfterASilentIntervalUntilTheNextFix) {
    ligarReceptor(1);
    ligacao.configurarVaCom();
    ASSERT_TRUE(ligacao.abrirVaCom());
    EXPECT_EQ(ligacao.ttConfereSinal.interval(), 1500);
    enviar(fixo + "\r\n");
    ASSERT_TRUE(esperar([&] { return ouvinte.titulo == "GPS"; }));

    ligacao.ttConfereSinalTimer(); // data arrived during the interval: nothing changes
    EXPECT_EQ(ouvinte.titulo, "GPS");
    ligacao.ttConfereSinalTimer(); // a whole interval of silence
    EXPECT_EQ(ouvinte.titulo, "Sem conexao");
    // These are the colour and texts the screen gets for no connection; the next fix sets the
    // title back to "GPS".
    EXPECT_EQ(ouvinte.corTitulo, 0x00E8E8E8u);
    EXPECT_EQ(ouvinte.sinalTrabalho, "Sem conexao");
    EXPECT_EQ(ouvinte.grau, "Grau Magn\xE9tico: ");

    enviar(fixo + "\r\n");
    EXPECT_TRUE(esperar([&] { return ouvinte.titulo == "GPS"; }));
}

// Ports 5 and 6 count as opened with no device: abrirVaCom answers true, yet nothing is open, no
// watchdog runs and no notice is shown.
TEST_F(LigacaoGPS, playbackPortsOpenNothing) {
    for (const int porta : {5, 6}) {
        definir("PortaGPS", porta);
        ligacao.configurarVaCom();
        EXPECT_TRUE(ligacao.abrirVaCom());
        EXPECT_FALSE(ligacao.vaCom.aberto());
        EXPECT_FALSE(ligacao.ttConfereSinal.isActive());
    }
    EXPECT_TRUE(dialogos.avisos.empty());
}

// The notice is the fixed text followed by the port error and the device path tried.
TEST_F(LigacaoGPS, portThatCannotBeOpenedIsReportedWithTheDeviceTried) {
    const QString aviso = QString::fromUtf8("Falhou a comunicação com o GPS, verifique a configuração\r\n");
    ASSERT_TRUE(QDir().mkpath(dispositivos()));

    // A receiver unplugged: the link in the devices folder points to nothing.
    ASSERT_TRUE(QFile::link(base() + "/sem-receptor", dispositivos() + "/COM3"));
    definir("PortaGPS", 3);
    ligacao.configurarVaCom();
    EXPECT_FALSE(ligacao.abrirVaCom());
    ASSERT_EQ(dialogos.avisos.size(), 1u);
    EXPECT_EQ(dialogos.avisos[0], aviso + "Specified device not found (" + dispositivos() + "/COM3).");

    // Something there that is no serial port: the number and the text are those of one error,
    // whether the device refuses to open (a folder) or opens but takes no line settings (a file).
    ASSERT_TRUE(QDir().mkpath(dispositivos() + "/COM4"));
    gravarArquivo((dispositivos() + "/COM2").toStdString(), "não é uma porta\n");
    // Each pair is a port and the errno expected in the text. A folder at COM4 gives EISDIR, a
    // plain file at COM2 gives ENOTTY, and the text ends with strerror's words for that number.
    const std::pair<int, int> casos[] = {{4, EISDIR}, {2, ENOTTY}};
    for (const auto& [porta, erro] : casos) {
        // Cleared so that each case must leave exactly one notice.
        dialogos.avisos.clear();
        definir("PortaGPS", porta);
        ligacao.configurarVaCom();
        EXPECT_FALSE(ligacao.abrirVaCom()) << porta;
        ASSERT_EQ(dialogos.avisos.size(), 1u) << porta;
        EXPECT_EQ(dialogos.avisos[0].toStdString(),
                  (aviso + "Can't open specified device " + dispositivos() + "/COM" + QString::number(porta) +
                   " (Error " + QString::number(erro) + ", " + QString::fromLocal8Bit(std::strerror(erro)) + ")")
                      .toStdString());
    }
}

TEST_F(LigacaoGPS, receiverUnpluggedAndPluggedBackIsReadAgainWithoutANotice) {
    ligarReceptor(1);
    ligacao.configurarVaCom();
    ASSERT_TRUE(ligacao.abrirVaCom());
    enviar(fixo + "\r\n");
    ASSERT_TRUE(esperar([&] { return leitura.ultimas().size() == 1; }));

    // desligar removes the receiver's end, so the COM1 link points at nothing.
    receptor.desligar();
    // The port is closed once the device is gone; the watchdog goes on and shows the silence.
    ASSERT_TRUE(esperar([&] { return !ligacao.vaCom.aberto(); }));
    EXPECT_TRUE(ligacao.ttConfereSinal.isActive());
    ASSERT_TRUE(esperar([&] { return ouvinte.titulo == "Sem conexao"; }));
    EXPECT_EQ(ouvinte.sinalTrabalho, "Sem conexao");
    // Tries while the device is away say nothing.
    for (int i = 0; i < 3; ++i) {
        // These watchdog rounds find no device; none of them reopens the port or adds a notice.
        ligacao.ttConfereSinalTimer();
    }
    EXPECT_FALSE(ligacao.vaCom.aberto());

    // Plugged back behind the same link: read again, with no call from any screen.
    ligarReceptor(1);
    enviar(fixo + "\r\n");
    ASSERT_TRUE(esperar([&] { return ouvinte.titulo == "GPS"; }));
    // Two lines are expected: the fix sent before unplugging and this one.
    EXPECT_EQ(leitura.ultimas().size(), 2u);
    EXPECT_TRUE(ligacao.vaCom.aberto());
    // The streamed message is evaluated only when the check fails, so front() is reached only with
    // a notice in the list.
    EXPECT_TRUE(dialogos.avisos.empty()) << dialogos.avisos.front().toStdString();
}

// Changing PortaGPS while the link is open closes it and stops the watchdog. With no COM2 entry in
// the devices folder, the device set is /dev/ttyS1.
TEST_F(LigacaoGPS, changingThePortClosesTheLinkAndStopsTheWatchdog) {
    ligarReceptor(1);
    ligacao.configurarVaCom();
    ASSERT_TRUE(ligacao.abrirVaCom());
    definir("PortaGPS", 2);
    ligacao.configurarVaCom();
    EXPECT_FALSE(ligacao.vaCom.aberto());
    EXPECT_FALSE(ligacao.ttConfereSinal.isActive());
    EXPECT_EQ(ligacao.vaCom.dispositivo(), "/dev/ttyS1");
}

} // namespace
} // namespace aerolavra::teste
