// The job viewer on a display with GL (xvfb-run): its frame against the track tool's picture of
// the same job, the controls, what outlives a showing, the true area beside the panel's figure,
// and the copy and the report on the pen-drive.

#include <QApplication>
#include <QImageReader>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/wait.h>

#include "apoio/base_consulta.h"
#include "apoio/telas.h"
#include "apoio/trilhas.h"
#include "platform/pagina_mapa.h"
#include "screens/viewer/visualizar_trabalho.h"
#include "util/sistema.h"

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
        ASSERT_TRUE(temTela()) << "sem servidor gráfico: a visualização desenha com OpenGL; rode sob xvfb-run -a";
        BaseConsulta::SetUp();
        trabalhos({trabalho(1, "Fazenda São José", "Talhão 3", "Fungicida", {"2026-03-05 07:12:00"}),
                   trabalho(2, "Sítio O'Brien", "Lote 7", "Herbicida", {"2026-01-15 07:00:00"})});
        trilha(1, vooDemonstracao());
        localizar.qrListaTrabalhos.abrir();
        localizar.localizarNaLista("1");
        localizar.definirProcessarEventos([] {});
    }

    // Shows the viewer on the job and runs `operador` while it is open; "Voltar" closes it.
    void visualizar(const std::function<void()>& operador, bool permitirSalvar = true, const QString& id = "1") {
        localizar.localizarNaLista(id);
        quandoAberta(tela, [&] {
            operador();
            QTest::mouseClick(tela.pnVoltar, Qt::LeftButton);
        });
        tela.lerArquivoVisualizar(id, permitirSalvar);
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
        EXPECT_TRUE(tela.pnRelatorio->isVisible());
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
            EXPECT_FALSE(tela.pnRelatorio->isVisible());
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
    visualizar([&] {
        dialogos.eventos.clear();
        QTest::mouseClick(tela.pnSavar, Qt::LeftButton);
    });
    EXPECT_EQ(dialogos.eventos, std::vector<QString>{QString::fromUtf8("aviso: Não foi encontrado o pen-drive")});
    EXPECT_FALSE(std::filesystem::exists(penDrive()));
}

// Fixes every 10 m along a pass east or west at `norte` metres, spraying but at its last fix, so
// that the turn to the next pass sprays nothing.
std::vector<std::string> passada(double de, double ate, double norte) {
    std::vector<std::string> registros;
    const int fixos = static_cast<int>(std::lround(std::abs(ate - de) / 10));
    for (int i = 0; i <= fixos; ++i) {
        registros.push_back(registroEm(de + (ate - de) * i / fixos, norte, i < fixos));
    }
    return registros;
}

// Jobs of a 20 m swath stored without overspray, at 22°30' S. A pass 1400 m long on the panel's
// plane is 0.7559 minute of longitude, 1296.3 m on the ground there (a minute of longitude is
// 1715.0 m at that latitude), so it sprays 1296.3 x 20 = 2.5926 ha where the panel counts 1399.9
// x 20 = 2.80 ha. Two passes 12 m apart on the panel (11.996 m on the ground: a minute of latitude
// is 1845.6 m there) overlap by 8.004 m: their union is 1296.3 x 31.996 = 4.1478 ha of the 5.1852
// the swaths add up to, 1.0375 ha (20.0 %) sprayed twice. At 10 % overspray the swath is 22 m:
// one pass 2.8519 ha; two, 4.4070 ha of 5.7038, 1.2968 ha (22.7 %) twice.
class AreaVisualizacao : public Visualizacao {
protected:
    void SetUp() override {
        Visualizacao::SetUp();
        TrabalhoExemplo umaPassada = trabalho(3, "Sítio Boa Vista", "Gleba 1", "Inseticida", {"2026-04-02 06:30:00"});
        TrabalhoExemplo duasPassadas = trabalho(4, "Sítio Boa Vista", "Gleba 2", "Inseticida", {"2026-04-03 06:30:00"});
        for (TrabalhoExemplo* t : {&umaPassada, &duasPassadas}) {
            t->larguraFaixa = 20;
            t->overSpray = 0;
        }
        trabalhos({umaPassada, duasPassadas});
        trilha(3, passada(0, 1400, 0));
        std::vector<std::string> duas = passada(0, 1400, 0);
        for (std::string& registro : passada(1400, 0, 12)) {
            duas.push_back(std::move(registro));
        }
        trilha(4, duas);
        localizar.qrListaTrabalhos.fechar();
        localizar.qrListaTrabalhos.abrir();
    }

    // The figures as the viewer shows them, once the true area at its overspray is known and a
    // frame has been drawn.
    struct Areas {
        QString painel;
        QString real;
        QString sobreposicao;
    };
    Areas areas() {
        tela.estado().aguardarArea();
        tela.ttDesenhaTudoViewTimer();
        tela.imagemMapa();
        return {tela.lblAreaPainel->text(), tela.lblAreaReal->text(), tela.lblSobreposicao->text()};
    }

    // Holds "-" or "+" for `ticks` redraws.
    void segurar(TPainel* botao, int ticks) {
        QTest::mousePress(botao, Qt::LeftButton);
        for (int i = 0; i < ticks; ++i) {
            tela.ttDesenhaTudoViewTimer();
        }
        QTest::mouseRelease(botao, Qt::LeftButton);
    }
};

// Hectares and percent as the office works them out by hand.
struct AreaEsperada {
    double real = 0;
    double sobreposicao = 0;
    double percentual = 0;
    double faixas = 0; // the swaths added up
};

double numero(const QString& texto) {
    return QString(texto).replace(u',', u'.').toDouble();
}

// The true area's texts hold the hand-worked figures within what the coverage raster promises
// against an exact union of the swaths (0.5 % of the swaths), in the panel's format.
void conferirAreas(const QString& real, const QString& sobreposicao, const AreaEsperada& esperada) {
    const QRegularExpression formaReal(QStringLiteral("^Área real: (\\d+,\\d\\d) ha$"));
    const QRegularExpression formaSobreposicao(QStringLiteral("^Sobreposição: (\\d+,\\d\\d) ha \\((\\d+,\\d) %\\)$"));
    const QRegularExpressionMatch r = formaReal.match(real);
    const QRegularExpressionMatch s = formaSobreposicao.match(sobreposicao);
    ASSERT_TRUE(r.hasMatch()) << real.toStdString();
    ASSERT_TRUE(s.hasMatch()) << sobreposicao.toStdString();
    const double tolerancia = 0.005 * esperada.faixas + 0.005;
    EXPECT_NEAR(numero(r.captured(1)), esperada.real, tolerancia) << real.toStdString();
    EXPECT_NEAR(numero(s.captured(1)), esperada.sobreposicao, tolerancia) << sobreposicao.toStdString();
    EXPECT_NEAR(numero(s.captured(2)), esperada.percentual, 0.55) << sobreposicao.toStdString();
}

TEST_F(AreaVisualizacao, showsThePanelsFigureWithTheTrueAreaAndTheOverlapAtTheOversprayShown) {
    const struct {
        const char* id;
        QString painel; // the panel's figure: the plain width, whatever the overspray
        AreaEsperada semOverSpray;
        AreaEsperada comDezPorCento;
    } casos[] = {
        {"3", "Área do painel: 2,80 ha", {2.5926, 0, 0, 2.5926}, {2.8519, 0, 0, 2.8519}},
        {"4", "Área do painel: 5,60 ha", {4.1478, 1.0375, 20.0, 5.1852}, {4.4070, 1.2968, 22.7, 5.7038}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.id);
        visualizar(
            [&] {
                const Areas semOverSpray = areas();
                EXPECT_EQ(semOverSpray.painel, caso.painel);
                conferirAreas(semOverSpray.real, semOverSpray.sobreposicao, caso.semOverSpray);

                segurar(tela.pnOverSprayMais, 10);
                EXPECT_EQ(tela.lblValorOverSpray->text(), "10 %");
                const Areas dezPorCento = areas();
                EXPECT_EQ(dezPorCento.painel, caso.painel);
                conferirAreas(dezPorCento.real, dezPorCento.sobreposicao, caso.comDezPorCento);

                // Back at 0, the figure worked out before is shown at that very redraw.
                segurar(tela.Panel2, 10);
                EXPECT_EQ(tela.lblAreaReal->text(), semOverSpray.real);
                EXPECT_EQ(tela.lblSobreposicao->text(), semOverSpray.sobreposicao);
            },
            true, caso.id);
    }
    EXPECT_TRUE(dialogos.avisos.empty());
}

TEST(EstadoVisualizacao, aLongJobsTrueAreaIsWorkedOutWhileTheRedrawsGoOn) {
    const TrilhaCarregada trilha = trabalhoVaiVem(100000);
    TTrabalhoLista trabalho;
    trabalho.idTrabalho = "1";
    trabalho.larguraFaixa = 20;
    TEstadoVisualizacao estado;
    estado.mostrar(trabalho, 0, 100);
    EXPECT_EQ(estado.textoAreaReal(), "Área real: —"); // no track
    estado.definirTrilha(&trilha.leituras);
    estado.atualizarArea(); // a redraw does not wait for it
    EXPECT_EQ(estado.areaReal(), nullptr);
    EXPECT_EQ(estado.textoAreaReal(), "Área real: calculando…");
    EXPECT_EQ(estado.textoSobreposicao(), "Sobreposição: calculando…");
    estado.aguardarArea();
    ASSERT_NE(estado.areaReal(), nullptr);
    EXPECT_EQ(estado.areaReal()->hectaresPulverizados,
              calcularAreaReal(trilha.leituras, {20, 0, 1}).hectaresPulverizados);
    // Letting the track go while a computation reads it waits for that computation.
    estado.pressionar(1);
    estado.passo();
    estado.atualizarArea();
    estado.definirTrilha(nullptr);
    EXPECT_EQ(estado.areaReal(), nullptr);
}

// The text of a PDF, every run of blanks made one.
std::string textoPdf(const std::filesystem::path& pdf, const std::filesystem::path& pasta) {
    const std::filesystem::path texto = pasta / "relatorio.txt";
    EXPECT_EQ(std::system(("pdftotext -layout '" + pdf.string() + "' '" + texto.string() + "'").c_str()), 0);
    std::string resultado;
    for (const char c : lerArquivo(texto)) {
        if (c != ' ' || resultado.empty() || resultado.back() != ' ') {
            resultado += c;
        }
    }
    return resultado;
}

TEST_F(AreaVisualizacao, reportTakesTheJobWithTheOversprayShownToThePenDrive) {
    std::filesystem::create_directories(penDrive());
    Areas mostradas;
    visualizar(
        [&] {
            segurar(tela.pnOverSprayMais, 10);
            mostradas = areas();
            dialogos.eventos.clear();
            QTest::mouseClick(tela.pnRelatorio, Qt::LeftButton);
            EXPECT_TRUE(tela.pnRelatorio->isEnabled());
            EXPECT_TRUE(tela.pnSavar->isEnabled());
        },
        true, "4");
    EXPECT_EQ(dialogos.eventos, (std::vector<QString>{"aguarde", "aviso: Relatório copiado para o pen-drive"}));
    // Beside the picture and the track "Copiar" takes, under their name; no work file left.
    const std::filesystem::path pdf = penDrive() / "Aerolavra" / "20260403_Sítio Boa Vista_Gleba 2_Inseticida.pdf";
    ASSERT_TRUE(std::filesystem::exists(pdf));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(penDrive() / "Aerolavra"), {}), 1);
    // The job, and the overspray and the true area as the viewer showed them, not as stored.
    const std::string texto = textoPdf(pdf, pasta.caminho());
    const std::string real = mostradas.real.mid(QStringLiteral("Área real: ").size()).toStdString();
    for (const std::string& valor : {std::string("Contratante: Sítio Boa Vista"), std::string("Propriedade: Gleba 2"),
                                     std::string("Produto: Inseticida"), std::string("Over spray: 10 %"),
                                     "Área tratada: " + real, std::string("Área do painel: 5,60 ha")}) {
        EXPECT_NE(texto.find(valor), std::string::npos) << valor << "\n" << texto;
    }
}

TEST_F(AreaVisualizacao, reportFailuresAreToldWithTheirReasonAndLeaveTheButtonsReady) {
    const std::filesystem::path aerolavra = penDrive() / "Aerolavra";
    const std::string nome = "20260402_Sítio Boa Vista_Gleba 1_Inseticida.pdf";
    // The tests may run as root, who writes in any folder: what is in the way is a file or a folder.
    const struct {
        const char* caso;
        std::function<void()> preparar;
        std::vector<QString> eventos;
        bool motivoDoSistema; // the last notice goes on with ": " and the system's words
    } casos[] = {
        {"no pen-drive", [] {}, {"aviso: Não foi encontrado o pen-drive"}, false},
        {"a file where the folder goes",
         [&] {
             std::filesystem::create_directories(penDrive());
             gravarArquivo(aerolavra, "");
         },
         {"aguarde",
          QString::fromStdString("aviso: Falha na comunicação com o pen-drive\nnão foi possível criar a pasta " +
                                 aerolavra.string())},
         false},
        {"a folder where the report goes",
         [&] { std::filesystem::create_directories(aerolavra / nome); },
         {"aguarde", QString::fromStdString("aviso: Falha na comunicação com o pen-drive\nnão foi possível gravar " +
                                            (aerolavra / nome).string())},
         true},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        std::filesystem::remove_all(penDrive());
        caso.preparar();
        visualizar(
            [&] {
                dialogos.eventos.clear();
                QTest::mouseClick(tela.pnRelatorio, Qt::LeftButton);
                EXPECT_TRUE(tela.pnRelatorio->isEnabled());
                EXPECT_TRUE(tela.pnSavar->isEnabled());
            },
            true, "3");
        if (caso.motivoDoSistema) {
            ASSERT_EQ(dialogos.eventos.size(), caso.eventos.size()) << testing::PrintToString(dialogos.eventos);
            EXPECT_EQ(dialogos.eventos.front(), caso.eventos.front());
            EXPECT_TRUE(dialogos.eventos.back().startsWith(caso.eventos.back() + QStringLiteral(": ")))
                << dialogos.eventos.back().toStdString();
        } else {
            EXPECT_EQ(dialogos.eventos, caso.eventos);
        }
        EXPECT_FALSE(std::filesystem::exists(aerolavra / (nome + ".parcial")));
    }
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
