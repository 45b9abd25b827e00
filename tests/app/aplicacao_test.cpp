// The real application object in this process: start-up to the menu, the menu's buttons whose
// screens this build does not have, and calibration, which hides the menu for a while. The
// notices and the confirmation are the real screens, tapped as the operator taps them.

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "apoio/arquivos.h"
#include "apoio/telas.h"
#include "app/aplicacao.h"
#include "app/principal.h"
#include "screens/base/mensagens.h"
#include "screens/menu/menu.h"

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

TEST(Aplicacao, menuButtonsWithoutTheirScreenSayTheFunctionIsNotAvailableAndCalibrationBringsTheMenuBack) {
    PastaTemporaria pasta;
    const QString base = QString::fromStdString(pasta.caminho().string());
    {
        TdmTabelas dm;
        dm.conectar(base);
        QSqlQuery(dm.adoConexao()).exec("UPDATE Hardware SET PortaGPS = 5"); // no receiver port to open
    }

    // No pen-drive plugged in, whatever the machine has mounted.
    qputenv("AEROLAVRA_PENDRIVE", (base + "/sem-pendrive").toLocal8Bit());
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

    EXPECT_EQ(aplicacao.codigoSaida(), 0);
    const auto indisponivel = [](const char* funcao) {
        return QString::fromUtf8("A função \"%1\" ainda não está disponível.").arg(QString::fromUtf8(funcao));
    };
    EXPECT_EQ(avisos,
              (std::vector<QString>{QString::fromUtf8("Não existe nenhum trabalho"),
                                    indisponivel("Importar do Pen-drive"), indisponivel("Exportar p/ o Pen-drive"),
                                    QString::fromUtf8("Não foi encontrado o pen-drive")}));
    EXPECT_EQ(calibradores, TfmMenu::programasCalibracao);
    EXPECT_TRUE(menuDeVolta);
    EXPECT_EQ(aplicacao.principal().tag, 1);
}

} // namespace
} // namespace aerolavra::teste
