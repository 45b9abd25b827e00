// aerolavra-telas: every screen drawn at its own size, each file printed with its size.
#include <QFile>
#include <QImage>
#include <QProcess>

#include <gtest/gtest.h>

#include <set>

#include "apoio/arquivos.h"

namespace aerolavra {
namespace {

// Runs the aerolavra-telas tool once into a fresh folder. For each entry of casos it checks that a
// PNG of the listed size exists and loads. It also checks that standard output lists exactly those
// files with their sizes, in the same order as casos.
TEST(AerolavraTelas, drawsEveryScreenAtItsSize) {
    const struct {
        const char* tela;
        QSize tamanho;
        // Entries that give only a name and a size use this colour; the others override it. The
        // colour must turn up among the sampled pixels.
        QRgb corTitulo = qRgb(214, 214, 171);
    } casos[] = {
        {"TfmMensagemAviso", {561, 367}},
        {"TfmMensagemConfirmacao", {598, 395}},
        {"TfmAguarde", {800, 600}},
        {"TfmTeclado", {782, 575}},
        {"TfmRecepcaoGPS", {800, 603}, qRgb(255, 165, 74)}, // its title shows the latest fix
        {"TfmConfiguracao", {800, 600}},
        {"TfmInstalacao", {800, 600}},
        {"TfmTeclado-numerico", {782, 575}},
        {"TfmCadastroCliente", {560, 246}},
        {"TfmCadastroArea", {560, 246}},
        {"TfmCadastroPiloto", {560, 326}},
        {"TfmCadastroAviao", {560, 326}},
        {"TfmNovoPasso1", {778, 433}},
        {"TfmNovoPasso1-trabalho", {778, 433}},
        {"TfmMenu", {567, 495}},
        {"TfmDesligar", {480, 260}},
        {"TfmExportar", {780, 570}},
        {"TfmGerenciador", {780, 570}},
        {"TfmLimpeza", {560, 336}},
        {"TfmAtualizacao", {800, 600}},
        {"TfmVisualizarTrabalho", {801, 606}},         // no title bar: its groups' headings
        {"PaginaTrabalho", {720, 920}, qRgb(0, 0, 0)}, // a page: its frame and ruled lines
        {"TfmTipoBusca", {474, 408}},
        {"TfmSelecionarTrabalho-cliente", {773, 424}},
        {"TfmSelecionarTrabalho-area", {773, 424}},
        {"TfmSelecionarTrabalho-data", {773, 424}},
        {"TfmSelecionarTrabalho-trabalho", {773, 424}},
        {"TfmTrabalho", {800, 601}},
        {"TfmTrabalho-concluido", {800, 601}, qRgb(0, 255, 0)}, // no title: the whole job in green
    };
    teste::PastaTemporaria pasta;
    const QString destino = QString::fromStdString((pasta / "telas").string()); // made by the tool
    QProcess ferramenta;
    // On the display the tests run on (xvfb-run): the job screen's map needs GL.
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("DISPLAY"))
        << "the job screen's pictures need a display: run under xvfb-run -a";
    // The tool inherits the test's environment without QT_QPA_PLATFORM, so a platform forced on
    // the test process does not reach the tool.
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.remove(QStringLiteral("QT_QPA_PLATFORM"));
    ferramenta.setProcessEnvironment(ambiente);
    ferramenta.start(QStringLiteral(AEROLAVRA_TELAS), {destino});
    // A tool that hangs fails the test after 60 s instead of blocking it.
    ASSERT_TRUE(ferramenta.waitForFinished(60000));
    ASSERT_EQ(ferramenta.exitStatus(), QProcess::NormalExit);
    // On a non-zero exit, the tool's standard error is shown with the failure.
    ASSERT_EQ(ferramenta.exitCode(), 0) << ferramenta.readAllStandardError().toStdString();
    // Empty pieces are dropped, so the trailing newline adds no empty line to the comparison
    // below.
    const QStringList linhas = QString::fromUtf8(ferramenta.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);

    QStringList esperadas;
    for (const auto& caso : casos) {
        const QString arquivo = destino + QLatin1Char('/') + QLatin1String(caso.tela) + QStringLiteral(".png");
        // An expected line looks like "<destino>/TfmMenu.png 567x495".
        esperadas << QStringLiteral("%1 %2x%3").arg(arquivo).arg(caso.tamanho.width()).arg(caso.tamanho.height());
        const QImage imagem(arquivo);
        ASSERT_FALSE(imagem.isNull()) << caso.tela;
        EXPECT_EQ(imagem.size(), caso.tamanho) << caso.tela;
        // Something is drawn: the title bar and more besides.
        std::set<QRgb> cores;
        // Every 7th pixel is sampled in both directions. For a 561x367 screen that is 81 columns
        // by 53 rows, or 4293 samples.
        for (int x = 0; x < imagem.width(); x += 7) {
            for (int y = 0; y < imagem.height(); y += 7) {
                cores.insert(imagem.pixel(x, y));
            }
        }
        EXPECT_TRUE(cores.contains(caso.corTitulo)) << caso.tela;
        // More than three distinct colours rules out an image holding only a flat background and
        // the title colour.
        EXPECT_GT(cores.size(), 3u) << caso.tela;
    }
    // The order matters here: the lines must follow casos one for one.
    EXPECT_EQ(linhas, esperadas);
}

// With DISPLAY removed, the tool still exits 0 and writes the screens it can draw. It names the
// job screen on standard error as left out. TfmRecepcaoGPS must exist, and TfmTrabalho must not.
TEST(AerolavraTelas, withoutADisplayLeavesOutTheScreensWithAMapAndSaysSo) {
    teste::PastaTemporaria pasta;
    // The output goes straight into the temporary folder, which already exists.
    const QString destino = QString::fromStdString(pasta.caminho().string());
    QProcess ferramenta;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.remove(QStringLiteral("QT_QPA_PLATFORM"));
    ambiente.remove(QStringLiteral("DISPLAY"));
    ferramenta.setProcessEnvironment(ambiente);
    ferramenta.start(QStringLiteral(AEROLAVRA_TELAS), {destino});
    ASSERT_TRUE(ferramenta.waitForFinished(60000));
    EXPECT_EQ(ferramenta.exitCode(), 0);
    const QString erro = QString::fromUtf8(ferramenta.readAllStandardError());
    EXPECT_TRUE(erro.contains(QString::fromUtf8("TfmTrabalho deixada de fora: o mapa desenha com OpenGL")))
        << erro.toStdString();
    EXPECT_TRUE(QFile::exists(destino + QStringLiteral("/TfmRecepcaoGPS.png")));
    EXPECT_FALSE(QFile::exists(destino + QStringLiteral("/TfmTrabalho.png")));
}

// With no folder argument the tool exits with status 2 and prints its usage line on standard
// error.
TEST(AerolavraTelas, withoutAFolderSaysHowToUseIt) {
    QProcess ferramenta;
    ferramenta.start(QStringLiteral(AEROLAVRA_TELAS), {});
    ASSERT_TRUE(ferramenta.waitForFinished(60000));
    EXPECT_EQ(ferramenta.exitCode(), 2);
    EXPECT_TRUE(ferramenta.readAllStandardError().contains("uso: aerolavra-telas PASTA\n"));
}

} // namespace
} // namespace aerolavra
