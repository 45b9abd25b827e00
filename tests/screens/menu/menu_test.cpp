// The home screen on a real database, with the operator's answers scripted and the moves to other
// screens noted.

#include <QTest>

#include <filesystem>

#include "apoio/dialogos_roteiro.h"
#include "platform/fonte_leitura_banco.h"
#include "records/banco_teste.h"
#include "screens/menu/menu.h"
#include "apoio/navegacao_falsa.h"
#include "util/sistema.h"

namespace aerolavra::teste {
namespace {

// The notice shown when no live job exists.
const QString avisoSemTrabalho = QString::fromUtf8("Não existe nenhum trabalho");
const QString falhaGPS = QString::fromUtf8("Falhou a comunicação com o GPS, verifique a configuração\r\n");

// The fixture uses playback as the receiver, so showing the menu does not need a real serial port.
class Menu : public BancoTeste {
protected:
    void SetUp() override {
        BancoTeste::SetUp();
        definir("PortaGPS", "5"); // playback: no port is opened
    }

    // The value is written as an SQL literal, so NULL and '' can be stored; the table is reopened
    // so the row it holds matches the database.
    void definir(const char* coluna, const char* valor) {
        executar(QStringLiteral("UPDATE Hardware SET %1 = %2").arg(QLatin1String(coluna), QLatin1String(valor)));
        dm.tbHardware.abrir();
    }

    // Reads the column straight from the database, not from the row the table holds.
    int configuracao(const char* coluna) {
        return valor(QStringLiteral("SELECT %1 FROM Hardware").arg(QLatin1String(coluna))).toInt();
    }

    // COM3 is a link whose device is gone, as when the receiver is unplugged: opening fails.
    void portaAusente() {
        // The link's target is never created, so the device path exists only as a dangling link.
        std::filesystem::create_directories(pasta / "dispositivos");
        std::filesystem::create_symlink(pasta / "sem-receptor", pasta / "dispositivos" / "COM3");
        definir("PortaGPS", "3");
    }

    void tocar(TPainel* botao) { QTest::mouseClick(botao, Qt::LeftButton); }

    TEstadoGravacao estado;
    TEstadoTelas estadoTelas;
    TFonteLeituraBanco fonte{dm};
    TLeituraGPS leitura{estado, fonte};
    TDialogosRoteiro dialogos;
    TLigacaoGPS ligacao{dm, leitura, dialogos, base()};
    TNavegacaoFalsa navegacao;
    // The job list shares the Hardware table's connection.
    TConsulta qrListaTrabalhos{dm.tbHardware.nomeConexao()};
    QWidget principal; // the main window, owner of the menu
    // The parent takes ownership: the menu is deleted with principal, so no delete is written.
    TfmMenu* menu = new TfmMenu(dm, estado, estadoTelas, ligacao, dialogos, navegacao, qrListaTrabalhos, &principal);
};

TEST_F(Menu, everyShowingRepairsTheStorageIntervalAndTheUpdateRate) {
    const struct {
        const char* livreNumero2;
        const char* taxaAtualizacao;
        int intervalo;
    } casos[] = {
        {"0", "50", 1}, {"NULL", "100", 1}, {"''", "100", 1}, {"4", "100", 4}, {"2", "150", 2}, {"1", "NULL", 1},
    };
    for (const auto& c : casos) {
        definir("LivreNumero2", c.livreNumero2);
        definir("TaxaAtualizacao", c.taxaAtualizacao);
        menu->show();
        EXPECT_EQ(configuracao("LivreNumero2"), c.intervalo) << c.livreNumero2;
        EXPECT_EQ(configuracao("TaxaAtualizacao"), 100) << c.taxaAtualizacao;
        // The repair is posted: the table ends in browse mode, not left editing.
        EXPECT_EQ(dm.tbHardware.estado(), TTabela::Estado::navegacao);
        EXPECT_EQ(dm.tbHardware.campo("TaxaAtualizacao").toInt(), 100);
        // Hidden so that the next show repeats the repair.
        menu->hide();
    }
}

TEST_F(Menu, openJobWithNoLiveJobShowsTheNoticeAndNothingFurther) {
    const struct {
        const char* trabalho; // inserted before the touch, or none
        bool escolhe;
    } casos[] = {
        {nullptr, false},
        {"(7, 'Ureia', 'S')", false}, // deleted jobs do not count
        {"(8, 'Ureia', NULL)", true},
    };
    for (const auto& c : casos) {
        if (c.trabalho != nullptr) {
            executar(QStringLiteral("INSERT INTO Trabalho (IdTrabalho, Produto, Deletado) VALUES ") +
                     QLatin1String(c.trabalho));
        }
        dialogos.eventos.clear();
        navegacao.chamadas.clear();
        QVariant trabalhoNaLista;
        // Records which job the list is on while the search screen is "open".
        navegacao.durante = [&] { trabalhoNaLista = qrListaTrabalhos.campo("T.IdTrabalho"); };
        tocar(menu->pnAbrirTrabalho);
        if (c.escolhe) {
            // A live job opens the search screen with the list positioned on job 8.
            EXPECT_EQ(dialogos.eventos, (std::vector<QString>{"aguarde", "fecharAguarde"}));
            EXPECT_EQ(navegacao.chamadas, std::vector<std::string>{"mostrarTipoBusca"});
            EXPECT_EQ(trabalhoNaLista.toInt(), 8);
        } else {
            EXPECT_EQ(dialogos.eventos,
                      (std::vector<QString>{"aguarde", "fecharAguarde", QStringLiteral("aviso: ") + avisoSemTrabalho}));
            EXPECT_TRUE(navegacao.chamadas.empty());
        }
        // The list query is closed after either path.
        EXPECT_FALSE(qrListaTrabalhos.ativo());
    }
}

TEST_F(Menu, firstActivationOrFirstShowingOpensTheLinkOnce) {
    for (const bool porAtivacao : {false, true}) {
        // A fresh menu in each pass, with no parent, so its first-time state has not been used.
        TfmMenu outro(dm, estado, estadoTelas, ligacao, dialogos, navegacao, qrListaTrabalhos);
        dialogos.eventos.clear();
        estado.gravacaoParada = false;
        if (porAtivacao) {
            // Activated without a showing first (a window manager's order of events).
            QEvent ativacao(QEvent::WindowActivate);
            QCoreApplication::sendEvent(&outro, &ativacao);
        } else {
            outro.show();
        }
        QCoreApplication::processEvents();
        // After its first activation or showing, the menu's tag is 1, recording stopped, its
        // version label set and the link opened behind the wait dialog.
        EXPECT_EQ(outro.tag, 1);
        EXPECT_TRUE(estado.gravacaoParada);
        EXPECT_EQ(outro.lblVersao->text(), QString::fromUtf8("Versão: ") + QString::fromStdString(versaoSistema()));
        EXPECT_EQ(dialogos.eventos, (std::vector<QString>{"aguarde", "fecharAguarde"})) << porAtivacao;

        outro.hide();
        outro.show();
        QEvent ativacao(QEvent::WindowActivate);
        QCoreApplication::sendEvent(&outro, &ativacao);
        QCoreApplication::processEvents();
        // A later showing and activation do not open the link again.
        EXPECT_EQ(dialogos.eventos.size(), 2u) << "ran again";
        outro.hide();
    }
    EXPECT_TRUE(navegacao.chamadas.empty());
}

TEST_F(Menu, linkFailingAtTheFirstShowingLeadsToTheSettingsWithTheInstallation) {
    portaAusente();
    TTabela::Estado hardwareDurante = TTabela::Estado::inativa;
    navegacao.durante = [&] { hardwareDurante = dm.tbHardware.estado(); };
    menu->show();
    QCoreApplication::processEvents();
    // The wait dialog, the warning and its closing, in that order.
    ASSERT_EQ(dialogos.eventos.size(), 3u);
    EXPECT_EQ(dialogos.eventos[0], "aguarde");
    EXPECT_TRUE(dialogos.avisos.at(0).startsWith(falhaGPS)) << dialogos.avisos.at(0).toStdString();
    // The warning names the path of the missing device.
    EXPECT_TRUE(dialogos.avisos.at(0).contains("dispositivos/COM3")) << dialogos.avisos.at(0).toStdString();
    EXPECT_EQ(dialogos.eventos[2], "fecharAguarde");
    EXPECT_EQ(navegacao.chamadas, std::vector<std::string>{"mostrarConfiguracao+instalacao"});
    // The settings screen sees the row in edit mode; afterwards it is back in browse mode.
    EXPECT_EQ(hardwareDurante, TTabela::Estado::edicao);
    EXPECT_EQ(dm.tbHardware.estado(), TTabela::Estado::navegacao);
}

TEST_F(Menu, newJobDropsTheLastTrackAndOpensTheWizardOnlyWhenTheLinkOpens) {
    for (const bool ligacaoAbre : {true, false}) {
        if (!ligacaoAbre) {
            portaAusente();
        }
        adicionarLeitura(
            estado.leituras,
            std::make_unique<TGGA>("$GPGGA,123519,2230.1234,S,04715.5678,W,1,08,0.9,545.4,M,46.9,M,,*47", true, "1"));
        // A reading is added and both the last reading and the goto list point at it, so the test
        // can see all of them cleared.
        estado.ultimaLeitura = static_cast<const TGGA*>(estado.leituras.back().get());
        estadoTelas.modoNavegacao = true;
        estadoTelas.pontosGoto = {estado.ultimaLeitura};
        navegacao.chamadas.clear();
        dialogos.avisos.clear();

        tocar(menu->pnNovoTrabalho);
        // The track and navigation state are dropped whether or not the link opens.
        EXPECT_TRUE(estado.leituras.empty());
        EXPECT_EQ(estado.ultimaLeitura, nullptr);
        EXPECT_TRUE(estadoTelas.pontosGoto.empty());
        EXPECT_FALSE(estadoTelas.modoNavegacao);
        if (ligacaoAbre) {
            EXPECT_EQ(navegacao.chamadas, std::vector<std::string>{"abrirNovoTrabalho"});
            EXPECT_TRUE(dialogos.avisos.empty());
        } else {
            EXPECT_TRUE(navegacao.chamadas.empty());
            ASSERT_EQ(dialogos.avisos.size(), 1u);
            // When the port is missing, the link warning replaces the wizard.
            EXPECT_TRUE(dialogos.avisos[0].startsWith(falhaGPS));
        }
    }
}

TEST_F(Menu, eachButtonAndF8ReachTheirScreen) {
    const std::pair<TPainel*, const char*> casos[] = {
        {menu->pnImportar, "mostrarImportar"},
        {menu->pnExportar, "mostrarExportar"},
        {menu->pnUpgrade, "mostrarUpgrade"},
        {menu->pnDesligar, "mostrarDesligar"},
        {menu->pnConfiguracoes, "mostrarConfiguracao"},
    };
    TTabela::Estado hardwareDurante = TTabela::Estado::inativa;
    navegacao.durante = [&] { hardwareDurante = dm.tbHardware.estado(); };
    for (const auto& [botao, chamada] : casos) {
        navegacao.chamadas.clear();
        tocar(botao);
        EXPECT_EQ(navegacao.chamadas, std::vector<std::string>{chamada});
    }
    // The settings screen gets the row in edit mode; an edit it did not post is not left pending.
    EXPECT_EQ(hardwareDurante, TTabela::Estado::edicao);
    EXPECT_EQ(dm.tbHardware.estado(), TTabela::Estado::navegacao);

    navegacao.chamadas.clear();
    menu->show();
    // F8 on the menu goes straight to the maintenance exit, with no warning.
    QTest::keyClick(menu, Qt::Key_F8);
    EXPECT_EQ(navegacao.chamadas, std::vector<std::string>{"sairParaManutencao"});
    EXPECT_TRUE(dialogos.avisos.empty());
}

TEST_F(Menu, neverCloses) {
    menu->show();
    // Every way of closing is tried, and the menu stays visible after all of them.
    menu->close();
    menu->reject();
    menu->done(1);
    menu->fecharForm();
    QTest::keyClick(menu, Qt::Key_F8); // lets any other screen close, never the menu
    menu->close();
    QTest::keyClick(menu, Qt::Key_Escape);
    EXPECT_TRUE(menu->isVisible());
}

TEST_F(Menu, calibrationRunsTheToolsOffTheTopAndBringsTheMenuBack) {
    principal.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    principal.show();
    menu->show();
    QCoreApplication::processEvents();
    const auto noTopo = [](const QWidget& janela) { return janela.windowFlags().testFlag(Qt::WindowStaysOnTopHint); };

    for (const bool confirma : {false, true}) {
        std::vector<std::string> executados;
        bool menuVisivel = true, menuNoTopo = true, principalNoTopo = true, botaoAtivo = true;
        // Replaces the program runner: it records each program and, at that moment, the menu's
        // visibility, both windows' stay-on-top flags and the button state.
        menu->executarEsperar = [&](const std::string& programa) {
            executados.push_back(programa);
            menuVisivel = menu->isVisible();
            menuNoTopo = noTopo(*menu);
            principalNoTopo = noTopo(principal);
            botaoAtivo = menu->pnCalibrar->isEnabled();
            definir("TaxaAtualizacao", "50"); // shown again, the menu repairs the row again
            return false;                     // not installed here
        };
        dialogos.respostas = {confirma ? TDialogos::confirmado : TDialogos::cancelado};
        dialogos.perguntas.clear();
        tocar(menu->pnCalibrar);

        EXPECT_EQ(dialogos.perguntas, std::vector<QString>{"Tem certeza que deseja calibrar ?"});
        if (confirma) {
            // A confirmed calibration runs every program in programasCalibracao, in order, with
            // the menu hidden, neither window on top and the button disabled.
            EXPECT_EQ(executados, TfmMenu::programasCalibracao);
            EXPECT_FALSE(menuVisivel);
            EXPECT_FALSE(menuNoTopo);
            EXPECT_FALSE(principalNoTopo);
            EXPECT_FALSE(botaoAtivo);
            // The menu is shown again afterwards, so the rate set inside the run is repaired to
            // 100.
            EXPECT_EQ(configuracao("TaxaAtualizacao"), 100);
        } else {
            EXPECT_TRUE(executados.empty());
        }
        // With either answer, the menu ends visible, both windows back on top and the button
        // enabled again.
        EXPECT_TRUE(menu->isVisible());
        EXPECT_TRUE(noTopo(*menu));
        EXPECT_TRUE(noTopo(principal));
        EXPECT_TRUE(menu->pnCalibrar->isEnabled());
    }
}

TEST_F(Menu, calibrationInDesenvolvedorModeRunsTheFirstCalculatorThatStarts) {
    ASSERT_TRUE(modoDesenvolvedor());
    menu->show();
    std::vector<std::string> executados;
    menu->executarEsperar = [&](const std::string& programa) {
        executados.push_back(programa);
        // Returning true stops the search, so only the first two developer programs are tried.
        return executados.size() == 2; // the second one is installed
    };
    dialogos.respostas = {TDialogos::confirmado};
    tocar(menu->pnCalibrar);
    const std::vector<std::string> esperados(TfmMenu::programasDesenvolvedor.begin(),
                                             TfmMenu::programasDesenvolvedor.begin() + 2);
    EXPECT_EQ(executados, esperados);
    EXPECT_TRUE(menu->isVisible());
}

} // namespace
} // namespace aerolavra::teste
