// The job viewer on a display with GL (xvfb-run): its frame against the track tool's picture of
// the same job, the controls, what outlives a showing, and the copy to the pen-drive.

#include <QApplication>
#include <QImageReader>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/wait.h>

#include "apoio/base_consulta.h"
#include "apoio/telas.h"
#include "platform/pagina_mapa.h"
#include "screens/base/formatos.h"
#include "screens/viewer/visualizar_trabalho.h"

namespace aerolavra::teste {
namespace {

bool cinzaGrade(QRgb c) {
    return qRed(c) == qGreen(c) && qGreen(c) == qBlue(c) && qRed(c) >= 229 && qRed(c) <= 230;
}

int pixels(const QImage& imagem, const std::function<bool(QRgb)>& criterio) {
    int n = 0;
    for (int y = 0; y < imagem.height(); ++y) {
        for (int x = 0; x < imagem.width(); ++x) {
            n += criterio(imagem.pixel(x, y));
        }
    }
    return n;
}

// Of 40000 points of the map, those that differ in the page beyond what JPEG blurs: only where a
// thin line crosses them.
int diferencasNoMapa(const QImage& mapa, const QImage& pagina) {
    int diferentes = 0;
    for (int y = 0; y < 600; y += 3) {
        for (int x = 0; x < 600; x += 3) {
            const QColor a = mapa.pixelColor(x, y);
            const QColor b = pagina.pixelColor(60 + x, 110 + y);
            diferentes +=
                std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) > 90;
        }
    }
    return diferentes;
}

class Visualizacao : public BaseConsulta {
protected:
    void SetUp() override {
        BaseConsulta::SetUp();
        trabalhos({trabalho(1, "Fazenda São José", "Talhão 3", "Fungicida", {"2026-03-05 07:12:00"}),
                   trabalho(2, "Sítio O'Brien", "Lote 7", "Herbicida", {"2026-01-15 07:00:00"})});
        trilha(1, vooDemonstracao());
        localizar.qrListaTrabalhos.abrir();
        localizar.localizarNaLista("1");
        localizar.definirProcessarEventos([] {});
    }

    // Shows the viewer on job 1 and runs `operador` while it is open; "Voltar" closes it.
    void visualizar(const std::function<void()>& operador, bool permitirSalvar = true) {
        quandoAberta(tela, [&] {
            operador();
            QTest::mouseClick(tela.pnVoltar, Qt::LeftButton);
        });
        tela.lerArquivoVisualizar("1", permitirSalvar);
    }

    // The track tool's picture of job 1: 18 m, 10 % overspray, grid 100, the path.
    QImage figuraFerramenta() {
        const std::string saida = (pasta / "mapa.png").string();
        const std::string comando = std::string("'") + AEROLAVRA_RTV + "' mapa '" + caminhoArquivoTrabalho(1) +
                                    "' --largura 18 --overspray 10 --grade 100 --percurso --saida '" + saida +
                                    "' > /dev/null";
        EXPECT_EQ(std::system(comando.c_str()), 0);
        return QImage(QString::fromStdString(saida)).convertToFormat(QImage::Format_RGB32);
    }

    TLocalizarTrabalho localizar{dm, dialogos};
    TfmVisualizarTrabalho tela{dm, localizar, dialogos};
};

TEST_F(Visualizacao, showsTheJobAsTheTrackToolsWholeTrackPicture) {
    const QImage esperada = figuraFerramenta();
    QImage quadro;
    visualizar([&] {
        EXPECT_EQ(tela.size(), QSize(801, 606));
        EXPECT_EQ(tela.pnMapa->geometry().size(), QSize(600, 600));
        EXPECT_FALSE(tela.imgLogo->isVisible());
        EXPECT_TRUE(tela.pnSavar->isVisible());
        EXPECT_EQ(tela.lblLarguraFaixa->text(), "Largura da Faixa: 18 m");
        EXPECT_EQ(tela.lblValorOverSpray->text(), "10 %");
        EXPECT_EQ(tela.pnGrade100->bevelInterno(), TBevel::rebaixado);
        EXPECT_EQ(tela.pnGrade50->bevelInterno(), TBevel::nenhum);
        EXPECT_TRUE(tela.ttDesenhaTudoView->isActive());
        quadro = tela.imagemMapa();
    });
    ASSERT_EQ(quadro.size(), QSize(600, 600));
    EXPECT_EQ(quadro, esperada);
    EXPECT_GT(pixels(quadro, [](QRgb c) { return c == qRgb(0, 255, 0); }), 1000); // the swaths
    // Closed, it draws no more and lets the track go.
    EXPECT_FALSE(tela.ttDesenhaTudoView->isActive());
    EXPECT_TRUE(localizar.leiturasVisualizacao.empty());
    EXPECT_TRUE(dialogos.avisos.empty());
}

TEST_F(Visualizacao, controlsChangeOnlyTheViewAndThePathAndBlendingOutliveTheScreen) {
    visualizar([&] {
        // Held down, "-" steps once a tick and stops at 0; "+" has no top.
        QTest::mousePress(tela.Panel2, Qt::LeftButton);
        for (int i = 0; i < 15; ++i) {
            tela.ttDesenhaTudoViewTimer();
        }
        EXPECT_EQ(tela.lblValorOverSpray->text(), "0 %");
        QTest::mouseRelease(tela.Panel2, Qt::LeftButton);
        QTest::mousePress(tela.pnOverSprayMais, Qt::LeftButton);
        for (int i = 0; i < 20; ++i) {
            tela.ttDesenhaTudoViewTimer();
        }
        QTest::mouseRelease(tela.pnOverSprayMais, Qt::LeftButton);
        tela.ttDesenhaTudoViewTimer();
        EXPECT_EQ(tela.lblValorOverSpray->text(), "20 %");

        QTest::mouseClick(tela.pnGrade0, Qt::LeftButton);
        EXPECT_EQ(pixels(tela.imagemMapa(), cinzaGrade), 0);
        QTest::mouseClick(tela.pnGrade50, Qt::LeftButton);
        EXPECT_EQ(tela.pnGrade50->bevelInterno(), TBevel::rebaixado);
        EXPECT_GT(pixels(tela.imagemMapa(), cinzaGrade), 1000);

        QTest::mouseClick(tela.pnPercurso, Qt::LeftButton);
        QTest::mouseClick(tela.pnAreaOpaca, Qt::LeftButton);
        const QImage quadro = tela.imagemMapa();
        EXPECT_EQ(pixels(quadro, [](QRgb c) { return c == qRgb(255, 0, 0); }), 0);        // no path
        EXPECT_GT(pixels(quadro, [](QRgb c) { return c == qRgb(153, 255, 153); }), 1000); // 40 % green
    });
    EXPECT_EQ(tela.pnPercurso->legenda(), "Percurso On");
    EXPECT_EQ(tela.pnAreaOpaca->legenda(), QString::fromUtf8("Área Opaca"));

    localizar.localizarNaLista("1");
    visualizar(
        [&] {
            EXPECT_EQ(tela.pnPercurso->legenda(), "Percurso On");
            EXPECT_EQ(tela.pnAreaOpaca->legenda(), QString::fromUtf8("Área Opaca"));
            EXPECT_FALSE(tela.estado().percurso());
            EXPECT_TRUE(tela.estado().semiTransparente());
            // The overspray and the grid start again from the job and the settings.
            EXPECT_EQ(tela.lblValorOverSpray->text(), "10 %");
            EXPECT_EQ(tela.pnGrade100->bevelInterno(), TBevel::rebaixado);
            EXPECT_FALSE(tela.pnSavar->isVisible());
        },
        false);
    EXPECT_EQ(valor("SELECT OverSpray FROM Trabalho WHERE IdTrabalho = 1").toDouble(), 10);
}

TEST_F(Visualizacao, copyTakesThePageOfTheMapPanelItselfAndTheTrackToThePenDrive) {
    std::filesystem::create_directories(penDrive());
    QImage quadro;
    visualizar([&] {
        // A window over the map is no part of the picture.
        QWidget cobertura(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        cobertura.setStyleSheet("background: magenta");
        cobertura.setGeometry(QRect(tela.pnMapa->mapToGlobal(QPoint(100, 100)), QSize(400, 400)));
        cobertura.show();
        cobertura.raise();
        QApplication::processEvents();
        quadro = tela.imagemMapa();
        dialogos.eventos.clear();
        QTest::mouseClick(tela.pnSavar, Qt::LeftButton);
        EXPECT_TRUE(tela.pnSavar->isEnabled());
    });
    EXPECT_EQ(dialogos.eventos, (std::vector<QString>{"aguarde", "aviso: Trabalho copiado para o pen-drive"}));
    const std::filesystem::path copia = penDrive() / "Aerolavra" / "20260305_Fazenda São José_Talhão 3_Fungicida";
    QImageReader leitor(QString::fromStdString(copia.string() + ".jpg"));
    EXPECT_EQ(leitor.format(), "jpeg");
    const QImage pagina = leitor.read();
    ASSERT_EQ(pagina.size(), QSize(720, 920));
    EXPECT_LT(diferencasNoMapa(quadro, pagina), 200);
    EXPECT_EQ(pixels(pagina, [](QRgb c) { return qRed(c) > 200 && qBlue(c) > 200 && qGreen(c) < 80; }), 0);
    EXPECT_EQ(lerArquivo(copia.string() + ".rtv"), lerArquivo(caminhoArquivoTrabalho(1)));

    // No pen-drive: told, nothing written.
    std::filesystem::remove_all(penDrive());
    localizar.localizarNaLista("1");
    visualizar([&] {
        dialogos.eventos.clear();
        QTest::mouseClick(tela.pnSavar, Qt::LeftButton);
    });
    EXPECT_EQ(dialogos.eventos, std::vector<QString>{QString::fromUtf8("aviso: Não foi encontrado o pen-drive")});
    EXPECT_FALSE(std::filesystem::exists(penDrive()));
}

TEST_F(Visualizacao, aJobWithoutItsTrackFileIsToldAndShowsNoViewer) {
    localizar.localizarNaLista("2");
    tela.lerArquivoVisualizar("2", true); // returns at once: nothing is shown
    EXPECT_FALSE(tela.isVisible());
    EXPECT_EQ(dialogos.eventos,
              (std::vector<QString>{"aguarde", QString::fromUtf8("aviso: Arquivo não encontrado"), "fecharAguarde"}));
}

// The pagina command: the same page, made without the screens.
class ComandoPagina : public Visualizacao {
protected:
    struct Resultado {
        int status = -1;
        std::string saida;
        std::string erro;
    };

    // The office runs the command on a base folder no program holds: the test's own connection
    // lets the folder go first.
    Resultado executar(const std::string& argumentos) {
        dm.desconectar();
        const std::string comando = std::string("'") + AEROLAVRA_RTV + "' " + argumentos + " > '" +
                                    (pasta / "saida").string() + "' 2> '" + (pasta / "erro").string() + "'";
        const int estado = std::system(comando.c_str());
        return {WIFEXITED(estado) ? WEXITSTATUS(estado) : -1, lerArquivo(pasta / "saida"), lerArquivo(pasta / "erro")};
    }

    std::string base() const { return "'" + pasta.caminho().string() + "'"; }
    std::string pagina() const { return (pasta / "pagina.jpg").string(); }
};

TEST_F(ComandoPagina, writesTheViewersPageOfAJobOfABaseFolder) {
    const QImage mapa = figuraFerramenta();
    const Resultado r = executar("pagina --base " + base() + " --trabalho 1 --saida '" + pagina() + "'");
    ASSERT_EQ(r.status, 0) << r.erro;
    EXPECT_EQ(r.saida, std::string("1045 pontos\t18,75 ha\t20260305_Fazenda São José_Talhão 3_Fungicida.jpg\n"));
    QImageReader leitor(QString::fromStdString(pagina()));
    EXPECT_EQ(leitor.format(), "jpeg");
    const QImage imagem = leitor.read();
    ASSERT_EQ(imagem.size(), QSize(720, 920));
    EXPECT_LT(diferencasNoMapa(mapa, imagem), 200);
    // The grid line is there with the settings' 100 m, and not with --grade 0.
    const auto escurosLinhaGrade = [](const QImage& p) {
        int n = 0;
        for (int y = 711; y < 726; ++y) {
            for (int x = 55; x < 300; ++x) {
                n += qGray(p.pixel(x, y)) < 128;
            }
        }
        return n;
    };
    EXPECT_GT(escurosLinhaGrade(imagem), 20);
    ASSERT_EQ(executar("pagina --base " + base() + " --trabalho 1 --grade 0 --saida '" + pagina() + "'").status, 0);
    EXPECT_EQ(escurosLinhaGrade(QImage(QString::fromStdString(pagina()))), 0);
}

TEST_F(ComandoPagina, usageErrorsAndWhatCannotBeFoundAreTold) {
    const struct {
        std::string argumentos;
        int status;
        std::string erro;
    } casos[] = {
        {"pagina --trabalho 1 --saida x.jpg", 2, "pagina precisa de --base, --trabalho e --saida"},
        {"pagina --base " + base() + " --trabalho um --saida x.jpg", 2, "valor inválido para --trabalho"},
        {"pagina --base " + base() + " --trabalho 1 --cor azul", 2, "opção desconhecida: --cor"},
        {"pagina --base /nao/existe --trabalho 1 --saida x.jpg", 1, "não há banco de dados em /nao/existe"},
        {"pagina --base " + base() + " --trabalho 9 --saida x.jpg", 1, "trabalho 9 não encontrado"},
        {"pagina --base " + base() + " --trabalho 2 --saida x.jpg", 1, "Arquivo não encontrado"},
        {"pagina --base " + base() + " --trabalho 1 --saida /nao/existe/x.jpg", 1,
         "não foi possível gravar /nao/existe/x.jpg"},
    };
    for (const auto& caso : casos) {
        const Resultado r = executar(caso.argumentos);
        EXPECT_EQ(r.status, caso.status) << caso.argumentos << "\n" << r.erro;
        EXPECT_NE(r.erro.find(caso.erro), std::string::npos) << caso.argumentos << "\n" << r.erro;
        EXPECT_EQ(r.saida, "") << caso.argumentos;
    }
}

} // namespace
} // namespace aerolavra::teste

// A widget application on the display's own platform: the map needs GL, which the offscreen
// platform lacks. Run under xvfb-run without a display.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
        std::cerr << "sem servidor gráfico (DISPLAY): a visualização precisa de GL; rode sob xvfb-run -a\n";
        return 1;
    }
    QApplication aplicacao(argc, argv);
    aerolavra::definirFormatos();
    return RUN_ALL_TESTS();
}
