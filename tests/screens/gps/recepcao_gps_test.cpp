// The GPS reception screen over the reading loop and the link.

#include <QTest>
#include <QTextBlock>

#include "apoio/dialogos_roteiro.h"
#include "platform/fonte_leitura_banco.h"
#include "records/banco_teste.h"
#include "screens/gps/recepcao_gps.h"

namespace aerolavra::teste {
namespace {

// Members are built in declaration order, each from those above it: the state and the database
// source feed the reading loop, which the link then takes with the scripted dialogs. Moving a
// member above one it uses would hand it an unbuilt object.
class RecepcaoGPS : public BancoTeste {
protected:
    // Each screen in the speed test is built after this call, so it finds the new value already in
    // the hardware row.
    void definirVelocidade(int velocidade) {
        dm.tbHardware.editar();
        dm.tbHardware.definirCampo("VelocidadeGPS", velocidade);
        dm.tbHardware.gravar();
    }

    TEstadoGravacao estado;
    TFonteLeituraBanco fonte{dm};
    TLeituraGPS leitura{estado, fonte};
    TDialogosRoteiro dialogos;
    TLigacaoGPS ligacao{dm, leitura, dialogos, base()};
};

// A fresh screen has seen no sentence and shows the grey "Sem conexao". The fix-quality field of
// each GGA line (1, 2, 0) picks the title and colour.
TEST_F(RecepcaoGPS, titleShowsEveryFixAndTheWatchdogsNoConnection) {
    TfmRecepcaoGPS tela(dm, leitura, ligacao);
    EXPECT_EQ(tela.size(), QSize(800, 603));
    EXPECT_EQ(tela.titulo(), "Sem conexao");
    EXPECT_EQ(tela.pnTitulo->cor(), QColor(232, 232, 232));

    const struct {
        const char* linha;
        const char* titulo;
        QColor cor;
    } casos[] = {
        {"$GPGGA,123519,2230.1234,S,04715.5678,W,1,08,0.9,545.4,M,46.9,M,,*47", "GPS", QColor(255, 165, 74)},
        {"$GPGGA,123519,2230.1234,S,04715.5678,W,2,08,0.9,545.4,M,46.9,M,,*47", "DGPS", QColor(0, 128, 0)},
        {"$GPGGA,123519,,,,,0,00,,,M,,M,,*47", "Sem Sinal", QColor(255, 0, 0)},
    };
    for (const auto& c : casos) {
        // Lines are fed with their CR LF ending, as the loop receives them.
        leitura.acrescentar(std::string(c.linha) + "\r\n");
        EXPECT_EQ(tela.titulo(), c.titulo);
        EXPECT_EQ(tela.pnTitulo->cor(), c.cor) << c.titulo;
    }
    // Two watchdog checks with no line arriving between them bring back "Sem conexao" in grey.
    ligacao.ttConfereSinalTimer();
    ligacao.ttConfereSinalTimer();
    EXPECT_EQ(tela.titulo(), "Sem conexao");
    EXPECT_EQ(tela.pnTitulo->cor(), QColor(232, 232, 232));
}

TEST_F(RecepcaoGPS, listHoldsTheLatest25Lines) {
    TfmRecepcaoGPS tela(dm, leitura, ligacao);
    for (int i = 0; i < 30; ++i) {
        leitura.acrescentar("$GPXXX," + std::to_string(i) + "\r\n");
    }
    // Thirty lines go in and the oldest five (0 to 4) drop out, so the list runs from 5 to 29.
    EXPECT_EQ(tela.mmUltimos->blockCount(), 25);
    EXPECT_EQ(tela.mmUltimos->document()->firstBlock().text(), "$GPXXX,5");
    EXPECT_EQ(tela.mmUltimos->document()->lastBlock().text(), "$GPXXX,29");
    // A screen made later starts with the lines the loop already holds.
    TfmRecepcaoGPS outra(dm, leitura, ligacao);
    EXPECT_EQ(outra.mmUltimos->toPlainText(), tela.mmUltimos->toPlainText());
}

// Speed 0 is the only case with the set-up panel shown. The hidden waiting panel keeps its exact
// rectangle, and OK stays on the same row.
TEST_F(RecepcaoGPS, receiverSetUpIsOfferedOnlyForAutomaticSpeed) {
    const std::pair<int, bool> casos[] = {{0, true}, {4800, false}, {9600, false}, {19200, false}};
    for (const auto& [velocidade, oferecido] : casos) {
        definirVelocidade(velocidade);
        TfmRecepcaoGPS tela(dm, leitura, ligacao);
        // Qt reports a child as visible only once its window is shown.
        tela.show();
        EXPECT_EQ(tela.pnAutoConfigurar->isVisible(), oferecido) << velocidade;
        EXPECT_EQ(tela.pnAutoConfigurar->legenda(), QString::fromUtf8("       alterar configuração"));
        EXPECT_FALSE(tela.pnAguarde->isVisible());
        EXPECT_EQ(tela.pnAguarde->geometry(), tela.pnAutoConfigurar->geometry());
        EXPECT_EQ(tela.pnConfirmar->y(), tela.pnAutoConfigurar->y());
        tela.fecharForm();
    }
}

TEST_F(RecepcaoGPS, okAndTheTitleCloseTheScreen) {
    for (const bool peloOk : {true, false}) {
        TfmRecepcaoGPS tela(dm, leitura, ligacao);
        int confirmacoes = 0;
        tela.definirAoConfirmar([&] { ++confirmacoes; });
        tela.show();
        ASSERT_TRUE(tela.isVisible());
        // OK closes the screen and calls the confirm callback once, while the title closes it
        // without calling it.
        QTest::mouseClick(peloOk ? tela.pnConfirmar : tela.pnTitulo, Qt::LeftButton);
        EXPECT_FALSE(tela.isVisible()) << peloOk;
        EXPECT_EQ(confirmacoes, peloOk ? 1 : 0);
    }
}

} // namespace
} // namespace aerolavra::teste
