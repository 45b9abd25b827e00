// The real application object in this process: start-up to the menu, the menu's buttons on an
// empty database and an empty pen-drive, and calibration, which hides the menu for a while. The
// notices and the confirmation are the real screens, tapped as the operator taps them.

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "apoio/arquivos.h"
#include "apoio/telas.h"
#include "app/aplicacao.h"
#include "app/principal.h"
#include "screens/base/mensagens.h"
#include "screens/base/teclado.h"
#include "screens/menu/menu.h"
#include "screens/settings/configuracao.h"
#include "screens/settings/limpeza.h"

namespace aerolavra::teste {
namespace {

// Lets events run until `condicao` holds; false when it did not within the limit.
template <typename Condicao> bool esperar(Condicao condicao) {
    QElapsedTimer relogio;
    relogio.start();
    while (!condicao()) {
        if (relogio.elapsed() > 10000) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// Runs `passo` inside the program's own loops once `condicao` holds.
void quando(std::function<bool()> condicao, std::function<void()> passo) {
    auto* relogio = new QTimer;
    relogio->setInterval(20);
    QObject::connect(relogio, &QTimer::timeout, [relogio, condicao, passo] {
        if (condicao()) {
            relogio->stop();
            relogio->deleteLater();
            passo();
        }
    });
    relogio->start();
}

TEST(Aplicacao, menuButtonsReachTheirScreensAndCalibrationBringsTheMenuBack) {
    PastaTemporaria pasta;
    const QString base = QString::fromStdString(pasta.caminho().string());
    {
        TdmTabelas dm;
        dm.conectar(base);
        QSqlQuery(dm.adoConexao()).exec("UPDATE Hardware SET PortaGPS = 5"); // no receiver port to open
    }

    // An empty pen-drive, whatever the machine has mounted: the transfers and the upgrade each say
    // what they miss on it.
    const std::filesystem::path penDrive = pasta / "pendrive";
    std::filesystem::create_directories(penDrive);
    ::setenv("AEROLAVRA_PENDRIVE", penDrive.c_str(), 1);

    TAplicacao aplicacao(base);
    TfmMenu& menu = aplicacao.menu();
    auto* aviso = aplicacao.principal().findChild<TfmMensagemAviso*>();
    auto* confirmacao = aplicacao.principal().findChild<TfmMensagemConfirmacao*>();
    ASSERT_NE(aviso, nullptr);
    ASSERT_NE(confirmacao, nullptr);

    std::vector<QString> avisos;
    const auto tocarComAviso = [&](TPainel* botao) {
        quandoAberta(*aviso, [&] {
            avisos.push_back(aviso->lblMensagem->text());
            QTest::mouseClick(aviso->pnOK, Qt::LeftButton);
        });
        QTest::mouseClick(botao, Qt::LeftButton);
    };
    std::vector<std::string> calibradores;
    bool menuDeVolta = false;

    quando([&] { return menu.isVisible() && menu.tag == 1; },
           [&] {
               for (TPainel* botao : {menu.pnAbrirTrabalho, menu.pnImportar, menu.pnExportar, menu.pnUpgrade}) {
                   tocarComAviso(botao);
               }
               // Calibration hides the menu, which ends its showing; the program shows it again.
               menu.executarEsperar = [&](const std::string& programa) {
                   calibradores.push_back(programa);
                   return true;
               };
               quandoAberta(*confirmacao, [&] { QTest::mouseClick(confirmacao->pnConfirmar, Qt::LeftButton); });
               QTest::mouseClick(menu.pnCalibrar, Qt::LeftButton);
               quando([&] { return QApplication::activeModalWidget() == &menu; },
                      [&] {
                          menuDeVolta = menu.isVisible();
                          aplicacao.sair(0);
                      });
           });
    // Never stuck: whatever happens, the run ends.
    QTimer::singleShot(30000, [&] { aplicacao.sair(2); });
    aplicacao.mostrar();
    QApplication::exec();
    aplicacao.encerrar();
    ::unsetenv("AEROLAVRA_PENDRIVE");

    EXPECT_EQ(aplicacao.codigoSaida(), 0);
    EXPECT_EQ(avisos, (std::vector<QString>{QString::fromUtf8("Não existe nenhum trabalho"),
                                            QString::fromUtf8("Não existe nenhum trabalho no pen-drive"),
                                            QString::fromUtf8("Não existe nenhum trabalho"),
                                            QString::fromUtf8("Para realizar uma atualização é necessário ter um "
                                                              "arquivo com extensão \"ALV\" no pen-drive")}));
    EXPECT_EQ(calibradores, TfmMenu::programasCalibracao);
    EXPECT_TRUE(menuDeVolta);
    EXPECT_EQ(aplicacao.principal().tag, 1);
}

// The clean-up reached as the operator reaches it: the settings, "Trabalhos", the question, the
// key typed on the keyboard. The jobs and their track files go; the setting changed on the
// settings screen before the clean-up is posted with OK all the same.
TEST(Aplicacao, theCleanUpFromTheSettingsKeepsTheSettingsChangedBeforeIt) {
    PastaTemporaria pasta;
    const QString base = QString::fromStdString(pasta.caminho().string());
    {
        TdmTabelas dm;
        dm.conectar(base);
        QSqlQuery sql(dm.adoConexao());
        sql.exec("UPDATE Hardware SET PortaGPS = 5, Grade = 100");
        sql.exec("INSERT INTO Trabalho (IdTrabalho) VALUES (1)");
        sql.exec("INSERT INTO FaseTrabalho (IdFaseTrabalho, IdTrabalho) VALUES (1, 1)");
    }
    std::filesystem::create_directories(pasta / "trabalhos");
    gravarArquivo(pasta / "trabalhos" / "trabalho1.rtv", "x");
    ::setenv("AEROLAVRA_HOME", pasta.caminho().c_str(), 1); // where the track files are looked for

    TAplicacao aplicacao(base);
    TfmMenu& menu = aplicacao.menu();
    TfmPrincipal& principal = aplicacao.principal();
    auto* configuracao = principal.findChild<TfmConfiguracao*>();
    auto* limpeza = principal.findChild<TfmLimpeza*>();
    auto* confirmacao = principal.findChild<TfmMensagemConfirmacao*>();
    auto* teclado = principal.findChild<TfmTeclado*>();
    auto* aviso = principal.findChild<TfmMensagemAviso*>();
    ASSERT_TRUE(configuracao && limpeza && confirmacao && teclado && aviso);

    std::vector<QString> avisos;
    quando([&] { return menu.isVisible() && menu.tag == 1; },
           [&] {
               quandoAberta(*configuracao, [&] {
                   QTest::mouseClick(configuracao->getPanel(QStringLiteral("pnGrade"), 150), Qt::LeftButton);
                   quandoAberta(*confirmacao, [&] { QTest::mouseClick(confirmacao->pnConfirmar, Qt::LeftButton); });
                   quandoAberta(*limpeza, [&] {
                       const QString chave = limpeza->edSenha->text();
                       quandoAberta(*teclado, [&] {
                           for (const QChar letra : chave) {
                               QTest::mouseClick(teclado->tecla(letra), Qt::LeftButton);
                           }
                           QTest::mouseClick(teclado->pnConfirmar, Qt::LeftButton);
                       });
                       QTest::mouseClick(limpeza->edConfirmacao, Qt::LeftButton);
                       quandoAberta(*aviso, [&] {
                           avisos.push_back(aviso->lblMensagem->text());
                           QTest::mouseClick(aviso->pnOK, Qt::LeftButton);
                       });
                       QTest::mouseClick(limpeza->pnConfirmar, Qt::LeftButton);
                   });
                   QTest::mouseClick(configuracao->pnLimparTrabalhos, Qt::LeftButton);
                   QTest::mouseClick(configuracao->pnConfirmar, Qt::LeftButton);
               });
               QTest::mouseClick(menu.pnConfiguracoes, Qt::LeftButton);
               aplicacao.sair(0);
           });
    QTimer::singleShot(30000, [&] { aplicacao.sair(2); });
    aplicacao.mostrar();
    QApplication::exec();
    aplicacao.encerrar();
    ::unsetenv("AEROLAVRA_HOME");

    EXPECT_EQ(aplicacao.codigoSaida(), 0);
    EXPECT_EQ(avisos, std::vector<QString>{QString::fromUtf8("Todos os trabalhos foram removidos")});
    EXPECT_FALSE(std::filesystem::exists(pasta / "trabalhos" / "trabalho1.rtv"));
    TdmTabelas dm;
    dm.conectar(base);
    QSqlQuery sql(dm.adoConexao());
    ASSERT_TRUE(sql.exec("SELECT (SELECT count(*) FROM Trabalho), (SELECT count(*) FROM FaseTrabalho),"
                         " (SELECT Grade FROM Hardware)") &&
                sql.next());
    EXPECT_EQ(sql.value(0).toInt(), 0);
    EXPECT_EQ(sql.value(1).toInt(), 0);
    EXPECT_EQ(sql.value(2).toInt(), 150);
}

} // namespace
} // namespace aerolavra::teste
