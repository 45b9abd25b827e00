// The job screen with real widgets, a real database and the real reading loop, driven by mouse
// events on its panels. The map draws with GL: these run on a display (xvfb-run).

#include <QElapsedTimer>

#include <algorithm>
#include <cmath>

#include "apoio/telas.h"
#include "screens/job/tela_trabalho_teste.h"
#include "screens/job/totais_trabalho.h"
#include "util/cp1252.h"
#include "util/sistema.h"

namespace aerolavra::teste {
namespace {

// The fixture's port 5 plays back a file, and none exists unless a test calls gravarDemonstracao,
// so a plain mostrar() raises this warning.
const QString demonstracaoAusente = QString::fromUtf8("Arquivo de demonstração não encontrado");

// Walks the rectangle inclusively, top to bottom and left to right, adding the bool result as 0 or
// 1. The rectangle must lie inside the image.
template <typename Condicao> int contarPixels(const QImage& imagem, const QRect& area, Condicao condicao) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            n += condicao(QColor(imagem.pixel(x, y)));
        }
    }
    return n;
}

// Only exact RGB matches count, so edge pixels blended into other shades are left out.
int contarCor(const QImage& imagem, QRgb cor, const QRect& area) {
    return contarPixels(imagem, area, [cor](const QColor& c) { return c.rgb() == cor; });
}

// These are compared with frames converted to RGB32, whose pixel() values they match exactly.
const QRgb azul = qRgb(0, 0, 255);
const QRgb verde = qRgb(0, 255, 0);
const QRgb preto = qRgb(0, 0, 0);

using TelaTrabalhoLayout = TelaTrabalho;

// The captions follow abertura(): a 20 m swath and 10 % overspray.
TEST_F(TelaTrabalhoLayout, showsItsPanelsWithTheirCaptions) {
    mostrar();
    EXPECT_EQ(tela->size(), QSize(800, 601));
    EXPECT_EQ(tela->pnMapa->geometry(), QRect(8, 91, 500, 500));
    EXPECT_EQ(tela->pnMapa->cursor().shape(), Qt::CrossCursor);
    EXPECT_EQ(tela->pnMapa->palette().color(QPalette::Window), QColor(244, 244, 244));
    EXPECT_FALSE(tela->imgLogo->isVisible());
    EXPECT_EQ(tela->pnZoomOut->size(), QSize(55, 55));
    EXPECT_EQ(tela->pnZoom100->size(), QSize(116, 55));
    EXPECT_EQ(tela->pnZoomIn->size(), QSize(55, 55));
    EXPECT_EQ(tela->lblCliente->text(), QString::fromUtf8("Fazenda São José"));
    EXPECT_EQ(tela->lblArea->text(), QString::fromUtf8("Talhão 3"));
    EXPECT_EQ(tela->lblLarguraFaixa->text(), "Largura da Faixa: 20 metros");
    EXPECT_EQ(tela->lblGrid->text(), "Grid 100 metros");
    EXPECT_EQ(tela->lblValorOverSpray->text(), "10 %");
    EXPECT_EQ(tela->lblAreaAplicada->text(), QString::fromUtf8("Área aplicada: 0,00 ha"));
    EXPECT_EQ(tela->pnConcluirTrabalho->legenda(), "     Concluir Trabalho");
    EXPECT_EQ(tela->pnVoltarNormal->legenda(), "C e n t r a l i z a r");
    EXPECT_EQ(tela->pnSinal->legenda(), "GPS");
    EXPECT_EQ(tela->pnQuemRotaciona->legenda(), "Norte Up");
    EXPECT_EQ(tela->pnAreaOpaca->legenda(), QString::fromUtf8("Área Semi-Transparente"));
    EXPECT_EQ(tela->pnPercurso->legenda(), "Percurso Off");
    EXPECT_EQ(tela->pnBorda->legenda(), "Borda Off");
    // Outside go-to mode "Go to" is hidden and "Borda" takes its place in pnAreaOpaca's column.
    EXPECT_FALSE(tela->pnGoto->isVisible());
    // With go-to mode off, pnBorda sits in pnAreaOpaca's column at the row pnGoto would use.
    EXPECT_FALSE(tela->pnBotoesGOTO->isVisible());
    EXPECT_EQ(tela->pnBorda->x(), tela->pnAreaOpaca->x());
    EXPECT_EQ(tela->pnBorda->y(), tela->pnGoto->y());
    // The single warning comes from the missing playback file.
    EXPECT_EQ(dialogos.avisos, std::vector<QString>{demonstracaoAusente});
    // Tapping the signal opens the reception screen.
    QTest::mouseClick(tela->pnSinal, Qt::LeftButton);
    // The click goes through NavegacaoRoteiro, whose counter shows the reception screen was asked
    // for once.
    EXPECT_EQ(navegacao.recepcoes, 1);
}

// modoNavegacao must be set before the screen is shown for the go-to group to appear. Grade 0
// leaves the grid label empty.
TEST_F(TelaTrabalhoLayout, goToModeOpensItsGroupOverTheModePanels) {
    telas.modoNavegacao = true;
    definirConfiguracao(QStringLiteral("Grade"), 0);
    mostrar();
    EXPECT_EQ(tela->lblGrid->text(), "");
    ASSERT_TRUE(tela->pnGoto->isVisible());
    ASSERT_TRUE(tela->pnBotoesGOTO->isVisible());
    // The go-to group takes pnQuemRotaciona's place; pnBorda moves under pnPercurso.
    EXPECT_EQ(tela->pnBotoesGOTO->pos(), tela->pnQuemRotaciona->pos());
    EXPECT_EQ(tela->pnBotoesGOTO->size(), QSize(242, 147));
    EXPECT_EQ(tela->pnBorda->x(), tela->pnPercurso->x());
    EXPECT_GT(tela->pnBorda->y(), tela->pnPercurso->y());
    EXPECT_EQ(tela->pnPlano->legenda(), QString::fromUtf8("Área  Off"));
    EXPECT_EQ(tela->pnTrajetoGOTO->legenda(), "Guia  Off");
    EXPECT_EQ(tela->Panel1->legenda(), "Anterior");
    EXPECT_EQ(tela->Panel3->legenda(), QString::fromUtf8("Próximo"));
    // pnSairGOTO hides the group and pnGoto brings it back. pnPlano then toggles
    // auxilios.somenteTrabalhoAtual together with its caption.
    QTest::mouseClick(tela->pnSairGOTO, Qt::LeftButton);
    EXPECT_FALSE(tela->pnBotoesGOTO->isVisible());
    QTest::mouseClick(tela->pnGoto, Qt::LeftButton);
    EXPECT_TRUE(tela->pnBotoesGOTO->isVisible());
    QTest::mouseClick(tela->pnPlano, Qt::LeftButton);
    EXPECT_TRUE(tela->auxilios.somenteTrabalhoAtual);
    EXPECT_EQ(tela->pnPlano->legenda(), QString::fromUtf8("Área  On"));
}

using TelaTrabalhoNavegacao = TelaTrabalho;

// Zoom buttons, a tap at the centre, an arrow and "C e n t r a l i z a r", as the pilot taps them.
TEST_F(TelaTrabalhoNavegacao, panelsZoomPanAndCentre) {
    // The track is twenty positions 12 m apart heading north, all spraying, giving the view
    // something to frame.
    mostrar();
    voar(passada(0, 0, 0, 20, 12, true));
    TVisaoTrabalho& v = tela->visao;

    // Each zoom-in step adds 0.2 here: 1.0 becomes 1.2, and the centre tap below makes 1.4. The
    // click also latches zoom in, showing imgZoomIn2 and lowering the panel's inner bevel.
    QTest::mouseClick(tela->imgZoomIn, Qt::LeftButton);
    EXPECT_NEAR(v.zoom, 1.2, 1e-12);
    EXPECT_TRUE(tela->imgZoomIn2->isVisible());
    EXPECT_EQ(tela->pnZoomIn->bevelInterno(), TBevel::rebaixado);
    EXPECT_FALSE(tela->imgZoomOut2->isVisible());

    // With zoom in latched a tap at the centre zooms once more and keeps following.
    QTest::mouseClick(tela->pnMapa, Qt::LeftButton, {}, QPoint(250, 250));
    // (250, 250) is the centre of the 500 × 500 map, so the tap zooms without offsetting the view.
    EXPECT_NEAR(v.zoom, 1.4, 1e-12);
    EXPECT_FALSE(v.mapaDeslocado());

    // Neither click changes the zoom value. One clears the zoom-in latch through its latched
    // picture, and the other latches zoom out.
    QTest::mouseClick(tela->imgZoomIn2, Qt::LeftButton); // the latched picture takes the tap too
    QTest::mouseClick(tela->imgZoomOut, Qt::LeftButton);
    EXPECT_NEAR(v.zoom, 1.4, 1e-12);
    EXPECT_TRUE(tela->imgZoomOut2->isVisible());
    EXPECT_FALSE(tela->imgZoomIn2->isVisible());
    EXPECT_EQ(tela->pnZoomIn->bevelInterno(), TBevel::nenhum);

    // Each arrow shifts the view by 50, with the sign opposite to the arrow: up gives
    // deslocamentoY -50 and left gives deslocamentoX +50.
    QTest::mouseClick(tela->imgSetaCima, Qt::LeftButton);
    EXPECT_TRUE(v.mapaDeslocado());
    EXPECT_EQ(v.deslocamentoY, -50);
    QTest::mouseClick(tela->imgSetaEsquerda, Qt::LeftButton);
    EXPECT_EQ(v.deslocamentoX, 50);

    // Centring clears both offsets and resets zoom to 1.0, but leaves zoomOutTravado set.
    QTest::mouseClick(tela->pnVoltarNormal, Qt::LeftButton);
    EXPECT_FALSE(v.mapaDeslocado());
    EXPECT_EQ(v.zoom, 1.0);
    EXPECT_TRUE(v.zoomOutTravado) << "centring keeps the latch";

    // Whole-job mode drops the zoom-out latch. The expected view size is half a swath (10), plus
    // six swaths (120), plus the track's 19 × 12 = 228 m, giving 358 m.
    QTest::mouseClick(tela->imgZoom100, Qt::LeftButton);
    EXPECT_TRUE(v.modoTrabalhoInteiro);
    EXPECT_FALSE(tela->imgZoomOut2->isVisible());
    EXPECT_FALSE(v.zoomOutTravado);
    EXPECT_NEAR(v.tamanhoVisao, 20 / 2.0 + 6 * 20 + 19 * 12, 1);

    // Each of these panels toggles one display flag and swaps its caption.
    QTest::mouseClick(tela->pnQuemRotaciona, Qt::LeftButton);
    EXPECT_FALSE(v.aviaoUp);
    EXPECT_EQ(tela->pnQuemRotaciona->legenda(), QString::fromUtf8("Avião Up"));
    QTest::mouseClick(tela->pnAreaOpaca, Qt::LeftButton);
    EXPECT_TRUE(tela->areaSemiTransparente);
    EXPECT_EQ(tela->pnAreaOpaca->legenda(), QString::fromUtf8("Área Opaca"));
    QTest::mouseClick(tela->pnPercurso, Qt::LeftButton);
    EXPECT_EQ(tela->pnPercurso->legenda(), "Percurso On");
    QTest::mouseClick(tela->pnBorda, Qt::LeftButton);
    EXPECT_EQ(tela->pnBorda->legenda(), "Borda On");
}

// The pixels of a whole frame: the aircraft in the centre of the panel, the swaths behind it in
// green, and the north indicator turned with the map.
TEST_F(TelaTrabalhoNavegacao, frameShowsTheAircraftInTheCentreGreenSwathsAndTheTurnedNorth) {
    mostrar();
    // The 26 positions are 12 m apart, giving 25 × 12 = 300 m flown east.
    voar(passada(0, 0, 90, 26, 12, true)); // east, 300 m
    ASSERT_EQ(estado.leituras.size(), 26u);

    // quadro() redraws before grabbing, so the image reflects every reading given so far.
    QImage imagem = quadro();
    ASSERT_EQ(imagem.size(), QSize(500, 500));
    // The heading is derived from the positions flown, within 1.5 degrees of east.
    EXPECT_NEAR(tela->visao.rumoAtual, 90, 1.5);
    // Heading-up: east is up, the aircraft points up in the centre, its wings across row 249.
    EXPECT_EQ(imagem.pixel(246, 249), preto);
    EXPECT_EQ(imagem.pixel(254, 249), preto);
    EXPECT_EQ(imagem.pixel(246, 253), verde) << "beside the fuselage, over the last swath";
    // The flown swaths lie below it, 20 m wide.
    EXPECT_EQ(imagem.pixel(255, 292), verde);
    EXPECT_EQ(imagem.pixel(245, 380), verde);
    // x 275 is 25 px right of the centre, past the edge of the 20 m swath at this zoom.
    EXPECT_NE(imagem.pixel(275, 292), verde) << "outside the swath";
    // North points left: the N lies left of the cross at (450, 50), none of it above.
    EXPECT_GT(contarCor(imagem, azul, QRect(400, 38, 26, 25)), 40);
    EXPECT_EQ(contarCor(imagem, azul, QRect(438, 0, 25, 28)), 0);

    // North up turns everything a quarter turn: the N now lies above the cross, and the eastward
    // track lies left of the aircraft at x 208.
    QTest::mouseClick(tela->pnQuemRotaciona, Qt::LeftButton); // north up
    imagem = quadro();
    EXPECT_EQ(contarCor(imagem, azul, QRect(400, 38, 26, 25)), 0);
    EXPECT_GT(contarCor(imagem, azul, QRect(438, 0, 25, 28)), 40);
    EXPECT_EQ(imagem.pixel(208, 255), verde) << "the swaths now lie west of the aircraft";
    EXPECT_EQ(imagem.pixel(251, 246), preto) << "the aircraft points east: its wings run up and down";
}

// The earlier track is put straight into estado.leituras. Its entries 0 and 9, at (0, 0) and (0,
// 108), become the go-to points as raw pointers into that list.
TEST_F(TelaTrabalhoNavegacao, goToGuidanceLeadsToTheSelectedPointAndTheListGoesWithTheTrack) {
    // An earlier job's track, loaded as "Go to" loads it, with its go-to points.
    for (const std::string& r : passada(0, 0, 0, 10, 12, true)) {
        adicionarLeitura(estado.leituras, std::make_unique<TGGA>(r, false, "3"));
    }
    for (std::size_t i : {0u, 9u}) {
        telas.pontosGoto.push_back(static_cast<const TGGA*>(estado.leituras[i].get()));
    }
    telas.modoNavegacao = true;
    // An index of 5 with only two points is found as 1, the last point, once the screen opens.
    tela->auxilios.indiceGoto = 5; // left from an earlier go-to job
    mostrar(1);
    // The current flight runs north along east 300 and ends at (300, 48).
    voar(passada(300, 0, 0, 5, 12, true));
    tela->desenharTudo();
    ASSERT_TRUE(tela->plano().linhaGuia);
    EXPECT_EQ(tela->auxilios.indiceGoto, 1u);
    // Panel1 ("Anterior") moves back to point 0 and stays there on a second click, without
    // wrapping around.
    QTest::mouseClick(tela->Panel1, Qt::LeftButton);
    EXPECT_EQ(tela->auxilios.indiceGoto, 0u);
    QTest::mouseClick(tela->Panel1, Qt::LeftButton);
    EXPECT_EQ(tela->auxilios.indiceGoto, 0u);
    tela->desenharTudo();
    const TPlanoQuadro& p = tela->plano();
    // The guide runs from the aircraft at (300, 48) to point 0 at (0, 0): dx -300, dy -48.
    EXPECT_NEAR(p.fimGuia.x - p.inicioGuia.x, -300, 1);
    EXPECT_NEAR(p.fimGuia.y - p.inicioGuia.y, -48, 1);

    // The olive line is drawn: from the aircraft in the centre towards the point.
    const QImage imagem = tela->pnMapa->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
    // Olive is taken as about (128, 128, 0), with a tolerance of 1 on red and green.
    const auto oliva = [](const QColor& c) {
        return std::abs(c.red() - 128) <= 1 && std::abs(c.green() - 128) <= 1 && c.blue() == 0;
    };
    EXPECT_GT(contarPixels(imagem, QRect(0, 0, 500, 500), oliva), 300);

    // Switching the guide panel to "Guia  On" leaves the plan with no guide line on the next
    // frame.
    QTest::mouseClick(tela->pnTrajetoGOTO, Qt::LeftButton);
    EXPECT_EQ(tela->pnTrajetoGOTO->legenda(), "Guia  On");
    tela->desenharTudo();
    EXPECT_FALSE(tela->plano().linhaGuia);

    // Closing releases the loaded track. pontosGoto held pointers into it, so it must be emptied
    // too.
    tela->fecharForm();
    EXPECT_TRUE(telas.pontosGoto.empty()) << "the points were fixes of the released track";
    EXPECT_TRUE(estado.leituras.empty());
}

using TelaTrabalhoTotais = TelaTrabalho;

// A 50 m width is set before showing, instead of the 20 m that mostrar() would use.
TEST_F(TelaTrabalhoTotais, areaLabelShowsTheSprayedDistanceAtThePlainWidth) {
    TAberturaTrabalho a = abertura();
    a.larguraFaixa = QStringLiteral("50");
    tela->definirAbertura(a);
    tela->show();
    QTest::qWait(20);
    // 251 positions 10 m apart make 250 segments, or 2500 m; 2500 × 50 / 10000 gives 12,50 ha.
    voar(passada(0, 0, 0, 251, 10, true)); // 2,500 m north
    tela->desenharTudo();
    EXPECT_NEAR(tela->distanciaAplicada, 2500, 0.5);
    EXPECT_EQ(tela->lblAreaAplicada->text(), QString::fromUtf8("Área aplicada: 12,50 ha"));
}

// This runs on real timers, so it checks bounds instead of exact counts. The press alone changes
// nothing, and the rise can be at most one step per intervaloDesenho elapsed, plus one.
TEST_F(TelaTrabalhoTotais, heldOverSprayStepsOncePerTickAndStopsAtZero) {
    mostrar();
    QElapsedTimer relogio;
    QTest::mousePress(tela->pnOverSprayMais, Qt::LeftButton);
    relogio.start();
    EXPECT_EQ(tela->overSpray.percentual(), 10) << "a press changes nothing at once";
    QTest::qWait(1000);
    const qint64 decorrido = relogio.elapsed();
    QTest::mouseRelease(tela->pnOverSprayMais, Qt::LeftButton);
    const int subiu = tela->overSpray.percentual() - 10;
    EXPECT_GE(subiu, 1);
    EXPECT_LE(subiu, decorrido / TfmTrabalho::intervaloDesenho + 1);
    EXPECT_EQ(tela->lblValorOverSpray->text(), QString::number(10 + subiu) + " %");
    // After the release, half a second more adds no step.
    QTest::qWait(500);
    EXPECT_EQ(tela->overSpray.percentual(), 10 + subiu) << "released";

    // Starting at 1, a held "-" reaches 0 and stays at 0 for another 600 ms while still pressed.
    tela->definirOverSpray(1);
    QTest::mousePress(tela->pnOverSprayMenos, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return tela->overSpray.percentual() == 0; }, 5000));
    QTest::qWait(600);
    QTest::mouseRelease(tela->pnOverSprayMenos, Qt::LeftButton);
    EXPECT_EQ(tela->overSpray.percentual(), 0);
    EXPECT_EQ(tela->lblValorOverSpray->text(), "0 %");
}

// "Concluir Trabalho": asked first; then the overspray and the receiver's date are stored, the
// last frame shows the whole job on the enlarged map, and the screen closes with the file.
TEST_F(TelaTrabalhoTotais, completionStoresDrawsTheWholeJobAndCloses) {
    // The first pass runs north from (0, 0) to (0, 348); the second runs south from (40, 348) back
    // to east 40.
    mostrar();
    voar(passada(0, 0, 0, 30, 12, true));
    voar(passada(40, 348, 180, 30, 12, true));
    // These are the values that completion must store: overspray 17 and the date taken from the
    // receiver.
    tela->definirOverSpray(17);
    estado.dataRecebida = true;
    estado.dataGPS = TDataHora{2026, 7, 4, 0, 0, 0};

    // Cancelling the question leaves the screen open and the job row at the 0 that the fixture
    // created.
    dialogos.respostas = {TDialogos::cancelado};
    QTest::mouseClick(tela->pnConcluirTrabalho, Qt::LeftButton);
    EXPECT_EQ(dialogos.perguntas, std::vector<QString>{"Tem certeza que deseja concluir o trabalho ?"});
    EXPECT_TRUE(tela->isVisible());
    EXPECT_FALSE(tela->trabalhoConcluido);
    EXPECT_EQ(valor("SELECT OverSpray FROM Trabalho WHERE IdTrabalho = 57").toInt(), 0);

    // Confirming stores overspray 17 and the received date in phase 81. It also stops recording,
    // closes the track file, empties the readings, stops the draw timer and hides the screen.
    dialogos.respostas = {TDialogos::confirmado};
    QTest::mouseClick(tela->pnConcluirTrabalho, Qt::LeftButton);
    EXPECT_FALSE(tela->isVisible());
    EXPECT_TRUE(tela->trabalhoConcluido);
    EXPECT_EQ(valor("SELECT OverSpray FROM Trabalho WHERE IdTrabalho = 57").toInt(), 17);
    EXPECT_EQ(valor("SELECT Data FROM FaseTrabalho WHERE IdFaseTrabalho = 81").toString(), "2026-07-04 00:00:00");
    EXPECT_TRUE(estado.gravacaoParada);
    EXPECT_FALSE(estado.arquivoTrabalho.aberto());
    EXPECT_TRUE(estado.leituras.empty());
    EXPECT_FALSE(tela->ttDesenhaTudo.isActive());

    // The final frame: the whole job in the 600 x 600 map, without the north indicator.
    EXPECT_EQ(tela->pnMapa->geometry(), QRect(8, 1, 600, 600));
    // The final frame grows the map to 600 × 600 in whole-job mode, sized at half a swath (10),
    // plus six swaths (120), plus the 348 m north extent, giving 478 m.
    EXPECT_TRUE(tela->visao.modoTrabalhoInteiro);
    EXPECT_NEAR(tela->visao.tamanhoVisao, 10 + 120 + 348, 1);
    const QImage final = tela->pnMapa->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(final.size(), QSize(600, 600));
    EXPECT_EQ(contarCor(final, azul, final.rect()), 0);
    // Both passes, each about 25 pixels wide, a quarter of the way in from the sides.
    const double metro = 600 / tela->visao.tamanhoVisao;
    EXPECT_EQ(final.pixel(300 - static_cast<int>(20 * metro), 300), verde);
    EXPECT_EQ(final.pixel(300 + static_cast<int>(20 * metro), 300), verde);
    EXPECT_NE(final.pixel(300, 300), verde) << "between the passes";
}

using TelaTrabalhoReproducao = TelaTrabalho;

// A recorded file of ten header lines, a phase line and 100 records: one line a tick, 111 ticks,
// and the 100 fixes recorded again into the open job.
TEST_F(TelaTrabalhoReproducao, playsOneLinePerTickAndRecordsEveryFix) {
    // The flight is 100 positions 12 m apart on a bearing of 45 degrees, all spraying.
    const std::vector<std::string> registros = passada(0, 0, 45, 100, 12, true);
    gravarDemonstracao("ArquivoVoo1.demo", registros);
    // The listener notes the screen's tick count each time a record line is listed, so the tick of
    // every record can be checked.
    struct Ticks : TOuvinteLeitura {
        TfmTrabalho* tela;
        std::vector<std::uint64_t> tiques; // at each record listed
        void linhaListada(std::string_view) override { tiques.push_back(tela->tiquesSimulacao()); }
    } ouvinte;
    ouvinte.tela = tela.get();
    leitura.adicionarOuvinte(&ouvinte);
    mostrar(1);
    // Ten header lines, one phase line and 100 records make 111 lines in all.
    ASSERT_TRUE(QTest::qWaitFor([&] { return tela->linhasEntregues() >= 111; }, 30000));
    QTest::qWait(100);
    leitura.removerOuvinte(&ouvinte);

    EXPECT_TRUE(dialogos.avisos.empty());
    EXPECT_EQ(tela->linhasEntregues(), 111u);
    EXPECT_GT(tela->tiquesSimulacao(), 111u) << "the timer goes on ticking at the end";
    ASSERT_EQ(ouvinte.tiques.size(), 100u);
    // The eleven lines before it put the first record at line and tick 12, and the last record at
    // tick 111.
    EXPECT_EQ(ouvinte.tiques.front(), 12u) << "the first record is the twelfth line";
    EXPECT_EQ(ouvinte.tiques.back(), 111u) << "one line each tick";
    EXPECT_EQ(estado.leituras.size(), 100u);

    tela->fecharForm();
    std::vector<std::string> gravados;
    // The track written during playback decodes to exactly the records played. Its phase line
    // carries the database's date, not the one in the played file.
    ASSERT_TRUE(lerRegistros(caminhoTrilha(), [&](std::string_view r) { gravados.emplace_back(r); }));
    EXPECT_EQ(gravados, registros) << "the same fixes, sprayed as the valve said";
    const std::string arquivo = lerArquivo(caminhoTrilha());
    EXPECT_TRUE(arquivo.starts_with(utf8ParaCp1252("Fazenda São José\r\nTalhão 3\r\nCarlos Lima\r\n")));
    EXPECT_NE(arquivo.find("\r\n$GDGPS,02/07/2026,0,"), std::string::npos);
}

// Port 6 takes the spray flag from each played record, even though the valve file says open
// throughout.
TEST_F(TelaTrabalhoReproducao, port6TakesTheSprayFlagFromTheFile) {
    definirConfiguracao(QStringLiteral("PortaGPS"), 6);
    valvula(valvulaAberta); // the valve says spraying throughout
    std::vector<std::string> registros = passada(0, 0, 0, 6, 12, true);
    for (const std::string& r : passada(0, 72, 0, 6, 12, false)) {
        registros.push_back(r);
    }
    gravarDemonstracao("ArquivoVoo1.demo", registros);
    mostrar(1);
    // Eleven lines precede the 12 records, so 23 lines in all.
    ASSERT_TRUE(QTest::qWaitFor([&] { return tela->linhasEntregues() >= 23; }, 30000));
    ASSERT_EQ(estado.leituras.size(), 12u);
    for (std::size_t i = 0; i < 12; ++i) {
        // sprayFechado is true only for the second half, whose records were built with spraying
        // off.
        EXPECT_EQ(static_cast<const TGGA&>(*estado.leituras[i]).sprayFechado(), i >= 6) << i;
    }
    tela->fecharForm();
    std::vector<std::string> gravados;
    ASSERT_TRUE(lerRegistros(caminhoTrilha(), [&](std::string_view r) { gravados.emplace_back(r); }));
    EXPECT_EQ(gravados, registros);
}

// A continued job plays the second demonstration flight and appends to its file.
TEST_F(TelaTrabalhoReproducao, continuedJobPlaysTheSecondFlightIntoItsFile) {
    // Mode 2 continues a job: its track already holds a first-phase line, and only the second
    // demonstration file is played.
    std::filesystem::create_directories(pasta / "trabalhos");
    gravarArquivo(caminhoTrilha(), "primeira fase\r\n");
    gravarDemonstracao("ArquivoVoo1.demo", passada(0, 0, 0, 3, 12, true));
    gravarDemonstracao("ArquivoVoo2.demo", passada(500, 0, 0, 4, 12, true));
    mostrar(2);
    // 11 + 4 = 15 lines. Only the second file's 4 readings arrive, and the new phase line follows
    // the existing content.
    ASSERT_TRUE(QTest::qWaitFor([&] { return tela->linhasEntregues() >= 15; }, 30000));
    EXPECT_EQ(estado.leituras.size(), 4u);
    tela->fecharForm();
    const std::string arquivo = lerArquivo(caminhoTrilha());
    EXPECT_TRUE(arquivo.starts_with("primeira fase\r\n$GDGPS,"));
}

// With no file, the warning comes once, the screen marks playback as asked for, and the playback
// timer never starts, so no ticks pass. Closing adds no second warning.
TEST_F(TelaTrabalhoReproducao, missingDemonstrationFileIsToldOnceAndTheScreenClosesQuietly) {
    mostrar(1);
    EXPECT_EQ(dialogos.avisos, std::vector<QString>{demonstracaoAusente});
    EXPECT_TRUE(estado.simulando) << "playback was asked for";
    EXPECT_FALSE(tela->ttSimulaGPS.isActive());
    QTest::qWait(50);
    EXPECT_EQ(tela->tiquesSimulacao(), 0u);
    tela->fecharForm();
    EXPECT_FALSE(tela->isVisible());
    EXPECT_EQ(dialogos.avisos.size(), 1u);
    EXPECT_FALSE(estado.arquivoTrabalho.aberto());
    EXPECT_TRUE(estado.gravacaoParada);
}

// At a fixed 4800 the only dialog events are the wait box opening and closing. Playback is not
// started, and ultimaRecepcao is already set at opening.
TEST_F(TelaTrabalhoReproducao, aReceiverPortConfiguresTheReceiverOnlyAtAutomaticSpeed) {
    definirConfiguracao(QStringLiteral("PortaGPS"), 3);
    definirConfiguracao(QStringLiteral("VelocidadeGPS"), 4800);
    mostrar(1);
    EXPECT_EQ(dialogos.eventos, (std::vector<QString>{"aguarde", "fecharAguarde"}));
    EXPECT_FALSE(estado.simulando);
    EXPECT_FALSE(tela->ttSimulaGPS.isActive());
    EXPECT_TRUE(ligacao->ultimaRecepcao.isValid()) << "the watchdog counts from the opening";
}

// A demonstration flight flown through the screen: take-off ferry, passes over the field with the
// valve on over it and off in the turns, the pilot working the panels meanwhile; then completed.
TEST_F(TelaTrabalhoReproducao, fliesADemonstrationFlight) {
    // Port 6, so the valve state comes from each record.
    definirConfiguracao(QStringLiteral("PortaGPS"), 6);
    struct Ponto {
        double leste, norte;
        bool pulverizando;
    };
    std::vector<Ponto> pontos;
    const auto trecho = [&](double leste, double norte, double rumo, int n, double passo, bool pulverizando) {
        for (int i = 0; i < n; ++i) {
            pontos.push_back({leste + i * passo * std::sin(rumo * M_PI / 180),
                              norte + i * passo * std::cos(rumo * M_PI / 180), pulverizando});
        }
    };
    // The ferry is 40 positions 15 m apart on bearing 63, not spraying.
    trecho(-600, -300, 63, 40, 15, false); // the ferry from the strip
    // Six passes 22 m apart alternate north and south, each 26 positions 12 m apart. Each is
    // followed by a two-position turn, 7 m apart and not spraying.
    for (int p = 0; p < 6; ++p) {
        const bool norte = p % 2 == 0;
        trecho(p * 22.0, norte ? 0 : 300, norte ? 0 : 180, 26, 12, true); // over the field
        trecho(p * 22.0 + 8, norte ? 320 : -20, 90, 2, 7, false);         // the turn
    }
    std::vector<std::string> voo;
    // A segment counts only if it starts at a spraying position and is between 2 m and 200 m long.
    // So each pass's 25 × 12 m counts, and so does the hop of about 21.5 m from its last position
    // to the turn, which is 8 m east and 20 m along.
    double sprayed = 0; // every segment that starts sprayed, between 2 m and 200 m long
    for (std::size_t i = 0; i < pontos.size(); ++i) {
        voo.push_back(registroEm(pontos[i].leste, pontos[i].norte, pontos[i].pulverizando));
        if (i > 0 && pontos[i - 1].pulverizando) {
            const double d = std::hypot(pontos[i].leste - pontos[i - 1].leste, pontos[i].norte - pontos[i - 1].norte);
            sprayed += d > 2 && d < 200 ? d : 0;
        }
    }
    gravarDemonstracao("ArquivoVoo1.demo", voo);
    mostrar(1);

    // The pilot's taps are made mid-flight, once 60 readings have arrived.
    ASSERT_TRUE(QTest::qWaitFor([&] { return estado.leituras.size() >= 60; }, 30000));
    QTest::mouseClick(tela->imgZoomOut, Qt::LeftButton);
    QTest::mouseClick(tela->pnMapa, Qt::LeftButton, {}, QPoint(100, 400));
    QTest::mouseClick(tela->imgSetaDireita, Qt::LeftButton);
    QTest::qWait(250);
    QTest::mouseClick(tela->pnVoltarNormal, Qt::LeftButton);
    QTest::mouseClick(tela->pnQuemRotaciona, Qt::LeftButton);
    QTest::mousePress(tela->pnOverSprayMais, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return tela->overSpray.percentual() >= 12; }, 5000));
    QTest::mouseRelease(tela->pnOverSprayMais, Qt::LeftButton);
    QTest::mouseClick(tela->imgZoom100, Qt::LeftButton);

    // All lines are in once the 11 header and phase lines plus every record have been delivered.
    ASSERT_TRUE(QTest::qWaitFor([&] { return tela->linhasEntregues() >= 11 + voo.size(); }, 60000));
    QTest::qWait(450); // two more frames
    EXPECT_EQ(estado.leituras.size(), voo.size());
    EXPECT_TRUE(tela->visao.modoTrabalhoInteiro);
    // Within 5 m of the expected sum, and the label uses the fixture's 20 m width.
    EXPECT_NEAR(tela->distanciaAplicada, sprayed, 5);
    EXPECT_EQ(tela->lblAreaAplicada->text(),
              QString::fromUtf8("Área aplicada: ") + QString::fromStdString(formatarArea(tela->distanciaAplicada, 20)));
    const int over = tela->overSpray.percentual();

    // Completion stores whatever overspray the held button reached.
    dialogos.respostas = {TDialogos::confirmado};
    QTest::mouseClick(tela->pnConcluirTrabalho, Qt::LeftButton);
    EXPECT_FALSE(tela->isVisible());
    EXPECT_EQ(valor("SELECT OverSpray FROM Trabalho WHERE IdTrabalho = 57").toInt(), over);
    std::vector<std::string> gravados;
    ASSERT_TRUE(lerRegistros(caminhoTrilha(), [&](std::string_view r) { gravados.emplace_back(r); }));
    EXPECT_EQ(gravados, voo);
    EXPECT_TRUE(dialogos.avisos.empty());
}

// Developer mode with a receiver port: the flight to play is chosen in a file dialog.
using TelaTrabalhoDesenvolvedor = TelaTrabalho;

TEST_F(TelaTrabalhoDesenvolvedor, playsTheChosenFileOrTellsWhenNoneWasChosen) {
    // The test requires developer mode. Port 2 then makes the screen ask for a file through the
    // function set with definirEscolhaArquivo.
    ASSERT_TRUE(modoDesenvolvedor());
    definirConfiguracao(QStringLiteral("PortaGPS"), 2);
    gravarDemonstracao("escolhido.rtv", passada(0, 0, 0, 5, 12, true));
    int escolhas = 0;
    QString escolha = QString::fromStdString((pasta / "trabalhos" / "escolhido.rtv").string());
    tela->definirEscolhaArquivo([&] {
        ++escolhas;
        return escolha;
    });
    mostrar(1);
    // Five records after 11 lines make 16, and the chooser is called once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return tela->linhasEntregues() >= 16; }, 30000));
    EXPECT_EQ(escolhas, 1);
    EXPECT_EQ(estado.leituras.size(), 5u);
    EXPECT_TRUE(dialogos.avisos.empty());
    tela->fecharForm();

    // An empty choice counts as no file: the second opening asks again and warns as if the file
    // were missing.
    escolha.clear(); // the dialog cancelled
    mostrar(1);
    EXPECT_EQ(escolhas, 2);
    EXPECT_EQ(dialogos.avisos, std::vector<QString>{demonstracaoAusente});
}

} // namespace
} // namespace aerolavra::teste
