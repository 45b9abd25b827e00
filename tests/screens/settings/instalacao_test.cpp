// The installation screen over a real settings row: the option groups, the live spray indicator,
// the test of the receiver's link and OK, which sets the link up again at once without posting
// the row. The receiver is a socat pseudo-terminal pair behind dispositivos/COMn.

#include <QDir>

#include "apoio/receptor_pty.h"
#include "apoio/telas.h"
#include "screens/settings/ajustes_teste.h"
#include "screens/settings/instalacao.h"

namespace aerolavra::teste {
namespace {

// A fixed line that the second receiver sends in okMovesTheLinkToTheNewPortAtOnce. It is sent with
// "\r\n" appended, and the test then waits for it to come back without that terminator as the last
// line in leitura.
const std::string fixo = "$GPGGA,123519,2230.1234,S,04715.5678,W,1,08,0.9,545.4,M,46.9,M,,*47";

// The screen under test takes dm, ligacao, dialogos and navegacao from the inherited fixture, so
// each test can check the link, the notices and the moves the screen made.
class Instalacao : public AjustesTeste {
protected:
    // An ASSERT failure here ends only this helper and not the calling test, so a test that goes
    // on after abrir() may run against a screen that is not shown.
    void abrir() {
        editarComoOMenu();
        tela.show();
        ASSERT_TRUE(tela.isVisible());
    }
    // Callers dereference the result straight away, so every name passed must be the objectName of
    // a panel on the screen.
    TPainel* painel(const QString& nome) const { return tela.findChild<TPainel*>(nome); }
    // For example, porta 2 gives base() + "/dispositivos/COM2", the same path the link is expected
    // to hold in vaCom.dispositivo().
    QString dispositivo(int porta) const { return base() + QStringLiteral("/dispositivos/COM%1").arg(porta); }
    // A receiver behind COM<porta>.
    void ligar(TReceptorPty& receptor, int porta) {
        // mkpath also succeeds when the folder already exists, so ligar and semReceptor can be
        // mixed and called more than once in one test.
        ASSERT_TRUE(QDir().mkpath(base() + "/dispositivos"));
        // The second path differs per port, so two receivers in one test (COM1 and COM2 in
        // okMovesTheLinkToTheNewPortAtOnce) each get their own.
        ASSERT_TRUE(receptor.ligar(dispositivo(porta), base() + QStringLiteral("/receptor%1").arg(porta)));
    }
    // COM<porta> names a device that is not there (a receiver unplugged).
    void semReceptor(int porta) {
        ASSERT_TRUE(QDir().mkpath(base() + "/dispositivos"));
        // Nothing ever creates base()/nada, so COMn exists only as a dangling symbolic link.
        ASSERT_TRUE(QFile::link(base() + "/nada", dispositivo(porta)));
    }
    // The exact text dialogos is expected to record when the link fails on a port set up with
    // semReceptor: a fixed line ending in CRLF, then the device error naming the path.
    QString avisoSemDispositivo(int porta) const {
        return QString::fromUtf8("Falhou a comunicação com o GPS, verifique a configuração\r\n") +
               "Specified device not found (" + dispositivo(porta) + ").";
    }

    // Declared after the inherited members, so the objects it is built from exist before it and
    // outlive none of its uses.
    TfmInstalacao tela{dm, ligacao, dialogos, navegacao};
};

// For each case, five columns are written, the screen is shown, and the chosen panel of each group
// is compared in a fixed group order. The visible GPS ports among 1 to 6 are checked, as are two
// panels that must stay hidden even when they are the chosen ones.
TEST_F(Instalacao, showSelectsEveryGroupFromTheRowHiddenOnesIncluded) {
    const struct {
        int portaGPS, velocidade, logica, portaSensor, auto_;
        QStringList escolhidos;
        QStringList portasVisiveis;
    } casos[] = {
        {2,
         0,
         1,
         2,
         0,
         {"pnPortaGPS2", "pnVelocidadeAuto", "pnLogicaSpray1", "pnPortaSprayLPT2", "pnAutoConfigurar0"},
         {"pnPortaGPS1", "pnPortaGPS2"}},
        {1,
         9600,
         0,
         1,
         1,
         {"pnPortaGPS1", "pnVelocidade9600", "pnLogicaSpray0", "pnPortaSprayLPT1", "pnAutoConfigurar1"},
         {"pnPortaGPS1", "pnPortaGPS2"}},
        // A port offered only in developer mode is chosen but hidden: the ports shown are both
        // unchosen. A speed no option stands for shows no choice.
        {3,
         38400,
         0,
         1,
         1,
         {"pnPortaGPS3", "pnLogicaSpray0", "pnPortaSprayLPT1", "pnAutoConfigurar1"},
         {"pnPortaGPS1", "pnPortaGPS2"}},
    };
    EXPECT_EQ(tela.titulo(), QString::fromUtf8("Instalação"));
    // fecharForm at the end of each pass lets the next abrir() show the same screen again over the
    // newly written row.
    for (const auto& c : casos) {
        gravado("PortaGPS", c.portaGPS);
        gravado("VelocidadeGPS", c.velocidade);
        gravado("LogicaSensorInvertida", c.logica);
        gravado("PortaSensor", c.portaSensor);
        gravado("AutoConfigurar", c.auto_);
        abrir();
        QStringList escolhidos;
        for (const char* prefixo :
             {"pnPortaGPS", "pnVelocidade", "pnLogicaSpray", "pnPortaSprayLPT", "pnAutoConfigurar"}) {
            // Results are appended in prefix order, so the expected lists run group by group. A
            // group with no chosen panel adds nothing, which is why the third case has no speed
            // entry.
            escolhidos << AjustesTeste::escolhidos(tela, prefixo);
        }
        EXPECT_EQ(escolhidos, c.escolhidos) << c.portaGPS;
        QStringList visiveis;
        // In these cases only COM 1 and COM 2 show, even when the row holds 3 and pnPortaGPS3 is
        // the chosen one.
        for (int porta = 1; porta <= 6; ++porta) {
            if (painel(QStringLiteral("pnPortaGPS%1").arg(porta))->isVisible()) {
                visiveis << QStringLiteral("pnPortaGPS%1").arg(porta);
            }
        }
        EXPECT_EQ(visiveis, c.portasVisiveis);
        EXPECT_FALSE(painel("pnPortaSprayLPT1")->isVisible());
        EXPECT_FALSE(painel("pnAutoConfigurar1")->isVisible());
        tela.fecharForm();
    }
}

// Each touch must change the edited row and the chosen panel at once, while the stored row keeps
// the values written before opening.
TEST_F(Instalacao, touchedOptionsEditTheRowWithoutPostingIt) {
    gravado("PortaGPS", 1);
    gravado("VelocidadeGPS", 9600);
    gravado("LogicaSensorInvertida", 0);
    abrir();
    // The last case touches Auto again after two other speeds, so a return to 0 is also checked.
    const struct {
        const char* opcao;
        const char* legenda;
        const char* coluna;
        int valor;
    } casos[] = {
        {"pnVelocidadeAuto", "Auto", "VelocidadeGPS", 0},
        {"pnVelocidade4800", "4 8 0 0", "VelocidadeGPS", 4800},
        {"pnVelocidade19200", "1 9 2 0 0", "VelocidadeGPS", 19200},
        {"pnPortaGPS2", "C O M  2", "PortaGPS", 2},
        {"pnLogicaSpray1", "I n v e r t i d a", "LogicaSensorInvertida", 1},
        {"pnVelocidadeAuto", "Auto", "VelocidadeGPS", 0},
    };
    // The legend is checked before the touch, so a case also fails if the panel's text does not
    // match its name.
    for (const auto& c : casos) {
        TPainel* opcao = painel(c.opcao);
        EXPECT_EQ(opcao->legenda(), c.legenda);
        tocar(opcao);
        EXPECT_EQ(naLinha(c.coluna), c.valor) << c.opcao;
        EXPECT_TRUE(escolhido(opcao)) << c.opcao;
    }
    // The database still holds the values written before abrir(): touching only edits the row and
    // never posts it.
    EXPECT_EQ(noBanco("VelocidadeGPS"), 9600);
    EXPECT_EQ(noBanco("PortaGPS"), 1);
    EXPECT_EQ(noBanco("LogicaSensorInvertida"), 0);

    // Shown again over the same edited row, "Auto" is the speed chosen.
    tela.fecharForm();
    // Shown without editarComoOMenu, so the screen reads the row as edited above, where
    // VelocidadeGPS was left at 0.
    tela.show();
    EXPECT_EQ(escolhidos(tela, "pnVelocidade"), QStringList{"pnVelocidadeAuto"});
}

TEST_F(Instalacao, sprayIndicatorFollowsTheValveAndTheLogicUntilTheScreenCloses) {
    gravado("LogicaSensorInvertida", 0);
    gravado("PortaGPS", 5); // "Testar comunicação" goes straight to the reception screen
    valvula(0x78);          // Error line high: spraying
    abrir();
    // With the logic not inverted and the error line high, the indicator reads On in green (0,
    // 128, 0).
    EXPECT_EQ(tela.pnSpray->legenda(), "Spray On");
    EXPECT_EQ(tela.pnSpray->cor(), QColor(0, 128, 0));
    EXPECT_TRUE(tela.ttSpray.isActive());
    // The indicator is refreshed every 100 ms while the screen is open.
    EXPECT_EQ(tela.ttSpray.interval(), 100);

    // Inverting shows at once, the valve unchanged.
    tocar(painel("pnLogicaSpray1"));
    // The valve is not touched, yet the indicator flips at once to Off in red (255, 0, 0) from the
    // logic choice alone.
    EXPECT_EQ(tela.pnSpray->legenda(), "Spray Off");
    EXPECT_EQ(tela.pnSpray->cor(), QColor(255, 0, 0));
    tocar(painel("pnLogicaSpray0"));
    EXPECT_EQ(tela.pnSpray->legenda(), "Spray On");

    // The valve closes: the next refresh shows it.
    valvula(0x70);
    // The 1000 ms wait covers about ten refresh periods, so the change must come from the timer
    // and not from a touch.
    EXPECT_TRUE(esperar([&] { return tela.pnSpray->legenda() == "Spray Off"; }, 1000));

    // And so it goes on while the reception screen is above this one.
    bool acompanhou = false;
    // durante runs inside mostrarRecepcaoGPS, before the touch on pnTestar returns, so the refresh
    // must go on while that move is still under way.
    navegacao.durante = [&] {
        valvula(0x78);
        acompanhou = esperar([&] { return tela.pnSpray->legenda() == "Spray On"; }, 1000);
    };
    tocar(tela.pnTestar);
    EXPECT_EQ(navegacao.chamadas, std::vector<std::string>{"mostrarRecepcaoGPS"});
    EXPECT_TRUE(acompanhou);

    tela.fecharForm();
    // Closing the screen stops the refresh timer.
    EXPECT_FALSE(tela.ttSpray.isActive());
}

// COM1 has a live receiver, COM2 a dangling device, and port 5 plays back without opening any
// port. Only the cases that reach the reception screen make a move.
TEST_F(Instalacao, testingTheLinkShowsTheReceptionScreenOnlyWhenItOpens) {
    TReceptorPty receptor;
    ligar(receptor, 1);
    semReceptor(2);
    // Checked before any showing: the legend is set when the screen is built.
    EXPECT_EQ(tela.pnTestar->legenda(), QString::fromUtf8("Testar comunicação"));
    const struct {
        int porta;
        std::vector<std::string> chamadas;
        std::vector<QString> avisos;
        bool aberta;
    } casos[] = {
        {1, {"mostrarRecepcaoGPS"}, {}, true},
        {5, {"mostrarRecepcaoGPS"}, {}, false}, // playback opens no port
        {2, {}, {avisoSemDispositivo(2)}, false},
    };
    for (const auto& c : casos) {
        gravado("PortaGPS", c.porta);
        abrir();
        // Cleared after abrir(), so only the moves and notices caused by the touch on pnTestar are
        // compared.
        navegacao.chamadas.clear();
        dialogos.avisos.clear();
        bool abertaDurante = false;
        // aberto() is read inside the move, that is, while the reception screen stands above this
        // one.
        navegacao.durante = [&] { abertaDurante = ligacao.vaCom.aberto(); };
        tocar(tela.pnTestar);
        EXPECT_EQ(navegacao.chamadas, c.chamadas) << c.porta;
        EXPECT_EQ(dialogos.avisos, c.avisos) << c.porta;
        EXPECT_EQ(abertaDurante, c.aberta) << c.porta;
        // The screen stays up in every case, including the one that gives a notice.
        EXPECT_TRUE(tela.isVisible());
        tela.fecharForm();
    }
}

// The link is first opened on COM1 from the stored row. Only OK moves it to COM2, and the arrival
// of the sent line proves reading goes on there.
TEST_F(Instalacao, okMovesTheLinkToTheNewPortAtOnce) {
    TReceptorPty primeiro;
    TReceptorPty segundo;
    ligar(primeiro, 1);
    ligar(segundo, 2);
    gravado("PortaGPS", 1);
    // The link is set up and opened on COM1 before the screen exists, so any later change of
    // device can only come from the screen.
    ligacao.configurarVaCom();
    ASSERT_TRUE(ligacao.abrirVaCom());
    ASSERT_EQ(ligacao.vaCom.dispositivo(), dispositivo(1));

    abrir();
    tocar(painel("pnPortaGPS2"));
    EXPECT_EQ(ligacao.vaCom.dispositivo(), dispositivo(1)); // nothing moves before OK
    tocar(tela.pnConfirmar);
    // OK hides the screen and, in the same touch, reopens the link on the port chosen in the
    // edited row.
    EXPECT_FALSE(tela.isVisible());
    EXPECT_EQ(ligacao.vaCom.dispositivo(), dispositivo(2));
    EXPECT_TRUE(ligacao.vaCom.aberto());
    // The signal check timer is running again after the link is set up anew.
    EXPECT_TRUE(ligacao.ttConfereSinal.isActive());
    EXPECT_EQ(noBanco("PortaGPS"), 1); // the settings screen's OK posts it

    ASSERT_TRUE(segundo.enviar(fixo + "\r\n"));
    // The line must arrive through COM2, the only receiver it was sent to, with no notice given
    // along the way.
    EXPECT_TRUE(esperar([&] { return !leitura.ultimas().empty() && leitura.ultimas().back() == fixo; }));
    EXPECT_TRUE(dialogos.avisos.empty());
}

// OK always closes the screen and leaves the link closed with its signal check stopped. Only port
// 3, set up here as a dangling device, gives a notice.
TEST_F(Instalacao, okClosesTheScreenWhateverTheLinkSays) {
    semReceptor(3);
    const struct {
        int porta;
        std::vector<QString> avisos;
    } casos[] = {
        {5, {}}, // playback: no port is tried
        {6, {}},
        {3, {avisoSemDispositivo(3)}}, // told, and the screen closes anyway
    };
    for (const auto& c : casos) {
        gravado("PortaGPS", c.porta);
        dialogos.avisos.clear();
        abrir();
        tocar(tela.pnConfirmar);
        EXPECT_FALSE(tela.isVisible()) << c.porta;
        EXPECT_EQ(dialogos.avisos, c.avisos) << c.porta;
        EXPECT_FALSE(ligacao.vaCom.aberto()) << c.porta;
        EXPECT_FALSE(ligacao.ttConfereSinal.isActive()) << c.porta;
    }
}

// All six GPS panels are visible, each with a "C O M  n" legend that has two spaces before the
// number. Touching COM 6 writes 6 to the row and leaves it the only chosen port.
TEST_F(Instalacao, inDesenvolvedorModeEveryPortIsOffered) {
    gravado("PortaGPS", 1);
    abrir();
    for (int porta = 1; porta <= 6; ++porta) {
        TPainel* opcao = painel(QStringLiteral("pnPortaGPS%1").arg(porta));
        EXPECT_TRUE(opcao->isVisible()) << porta;
        EXPECT_EQ(opcao->legenda(), QStringLiteral("C O M  %1").arg(porta));
    }
    tocar(painel("pnPortaGPS6"));
    EXPECT_EQ(naLinha("PortaGPS"), 6);
    EXPECT_EQ(escolhidos(tela, "pnPortaGPS"), QStringList{"pnPortaGPS6"});
}

} // namespace
} // namespace aerolavra::teste
