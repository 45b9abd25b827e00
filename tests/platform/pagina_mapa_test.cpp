// The picture page of a job and its copy to the pen-drive. The map is handed in as a picture, so
// these need no GL: a map of known colours shows where it lands.

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QPainter>

#include "apoio/base_consulta.h"
#include "platform/copia_trabalho.h"
#include "platform/pagina_mapa.h"

namespace aerolavra::teste {
namespace {

// Page data for a sample job; grade is passed through, and 0 leaves the grid line off the page.
TDadosPagina dadosExemplo(int grade = 100) {
    TDadosPagina d;
    d.inicio = QDateTime(QDate(2026, 3, 5), QTime(7, 12));
    d.area = QStringLiteral("18,75 ha");
    d.overSpray = QStringLiteral("10");
    d.larguraFaixa = QStringLiteral("18");
    d.aviao = QStringLiteral("PT-GZA (  Ipanema EMB-202 ) ");
    d.vasao = QStringLiteral("20 L/ha");
    d.produto = QStringLiteral("Fungicida");
    d.descricaoArea = QString::fromUtf8("Talhão 3");
    d.cliente = QString::fromUtf8("Fazenda São José");
    d.grade = grade;
    return d;
}

// Blue, with a red pixel at each corner.
QImage mapaExemplo() {
    // The corner points at 599 match the 600-pixel square that the page test expects the map to
    // fill.
    QImage mapa(ladoMapaPagina, ladoMapaPagina, QImage::Format_RGB32);
    mapa.fill(QColor(0, 0, 255));
    for (const QPoint canto : {QPoint(0, 0), QPoint(599, 0), QPoint(0, 599), QPoint(599, 599)}) {
        mapa.setPixelColor(canto, QColor(255, 0, 0));
    }
    return mapa;
}

// Compares channel by channel within a tolerance, since JPEG compression shifts colours. The map
// corners use 80 because a single red pixel blurs into its blue neighbours.
bool perto(const QColor& a, const QColor& b, int tolerancia = 24) {
    return std::abs(a.red() - b.red()) <= tolerancia && std::abs(a.green() - b.green()) <= tolerancia &&
           std::abs(a.blue() - b.blue()) <= tolerancia;
}

// Pixels darker than mid-grey in the rectangle.
int escuros(const QImage& imagem, const QRect& area) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            n += qGray(imagem.pixel(x, y)) < 128;
        }
    }
    return n;
}

// QImageReader takes the format from the file's content, so this checks that a real JPEG was
// written. EXPECT lets the test go on, and the picture is still returned.
QImage lerJpeg(const QString& caminho) {
    QImageReader leitor(caminho);
    EXPECT_EQ(leitor.format(), "jpeg") << caminho.toStdString();
    return leitor.read();
}

class PaginaMapa : public BaseConsulta {};

// The file is named from the date as yyyyMMdd, the client, the area and the product, joined by
// "_", in the given folder; the page is 720 × 920.
TEST_F(PaginaMapa, theJpegHoldsTheLegendRoseMapGridLineNotesAndFooterInTheirPlaces) {
    const QString pasta = QString::fromStdString(pastaTrabalhos());
    const auto caminho = exportarMapa(dadosExemplo(), mapaExemplo(), pasta);
    ASSERT_TRUE(caminho.has_value());
    EXPECT_EQ(*caminho, pasta + QString::fromUtf8("/20260305_Fazenda São José_Talhão 3_Fungicida.jpg"));
    const QImage pagina = lerJpeg(*caminho);
    ASSERT_EQ(pagina.size(), QSize(720, 920));

    // The frame around the page, and white paper.
    EXPECT_TRUE(perto(pagina.pixelColor(0, 460), Qt::black));
    EXPECT_TRUE(perto(pagina.pixelColor(719, 460), Qt::black));
    EXPECT_TRUE(perto(pagina.pixelColor(360, 740), Qt::white));
    // Five legend lines, 20 pixels apart, their text after twelve blanks from x 65.
    for (int linha = 0; linha < 5; ++linha) {
        // The tops are 13, 33, 53, 73 and 93. Each 14-pixel text band must hold dark pixels, and
        // the three rows under it none.
        const int topo = 13 + 20 * linha;
        EXPECT_GT(escuros(pagina, QRect(100, topo, 200, 14)), 20) << linha;
        EXPECT_EQ(escuros(pagina, QRect(100, topo + 14, 400, 3)), 0) << linha; // the gap between lines
    }
    // The rose at (7, 21), left of the legend.
    EXPECT_GT(escuros(pagina, QRect(7, 21, 84, 84)), 200);
    // The map at (60, 110), 600 x 600: its corners where the map's are, blue inside.
    EXPECT_TRUE(perto(pagina.pixelColor(60, 110), QColor(255, 0, 0), 80));
    EXPECT_TRUE(perto(pagina.pixelColor(659, 110), QColor(255, 0, 0), 80));
    EXPECT_TRUE(perto(pagina.pixelColor(60, 709), QColor(255, 0, 0), 80));
    EXPECT_TRUE(perto(pagina.pixelColor(659, 709), QColor(255, 0, 0), 80));
    EXPECT_TRUE(perto(pagina.pixelColor(61, 111), QColor(0, 0, 255)));
    EXPECT_TRUE(perto(pagina.pixelColor(360, 410), QColor(0, 0, 255)));
    // White just outside the map on three sides means no border is drawn around it.
    EXPECT_TRUE(perto(pagina.pixelColor(59, 410), Qt::white));
    EXPECT_TRUE(perto(pagina.pixelColor(660, 410), Qt::white));
    EXPECT_TRUE(perto(pagina.pixelColor(360, 711), Qt::white));
    // The grid line under the map.
    EXPECT_GT(escuros(pagina, QRect(55, 711, 120, 14)), 20);
    // Six note lines from x 60 to 660, at y 755 to 880.
    for (int y = 755; y <= 880; y += 25) {
        EXPECT_TRUE(perto(pagina.pixelColor(60, y), Qt::black)) << y;
        EXPECT_TRUE(perto(pagina.pixelColor(360, y), Qt::black)) << y;
        EXPECT_TRUE(perto(pagina.pixelColor(659, y), Qt::black)) << y;
        EXPECT_TRUE(perto(pagina.pixelColor(360, y - 3), Qt::white)) << y;
        EXPECT_TRUE(perto(pagina.pixelColor(40, y), Qt::white)) << y;
    }
    // The footer at (14, 900).
    EXPECT_GT(escuros(pagina, QRect(14, 900, 300, 14)), 20);
    // Nothing else in the folder: no picture half made.
    EXPECT_EQ(QDir(pasta).entryList(QDir::Files), QStringList{QFileInfo(*caminho).fileName()});
}

// desenharPagina draws the page in memory, and the two pages must differ only inside the grid
// line's rectangle.
TEST_F(PaginaMapa, aGridOfNoneLeavesTheGridLineOutAndEverythingElseInPlace) {
    const QImage com = desenharPagina(dadosExemplo(100), mapaExemplo());
    const QImage sem = desenharPagina(dadosExemplo(0), mapaExemplo());
    const QRect linhaGrade(40, 711, 600, 30);
    EXPECT_GT(escuros(com, linhaGrade), 20);
    EXPECT_EQ(escuros(sem, linhaGrade), 0);
    // ASSERT stops at the first differing pixel instead of reporting every one.
    for (int y = 0; y < alturaPagina; ++y) {
        for (int x = 0; x < larguraPagina; ++x) {
            if (!linhaGrade.contains(x, y)) {
                ASSERT_EQ(com.pixel(x, y), sem.pixel(x, y)) << x << "," << y;
            }
        }
    }
}

TEST_F(PaginaMapa, legendAndFooterTexts) {
    // Every legend line starts with twelve blanks, and the last line joins strip width, over-spray
    // and applied area.
    EXPECT_EQ(linhasLegenda(dadosExemplo()),
              (QStringList{QString::fromUtf8("            Cliente: Fazenda São José"),
                           QString::fromUtf8("            Área: Talhão 3"),
                           QString::fromUtf8("            Produto: Fungicida    Vazão: 20 L/ha"),
                           QString::fromUtf8("            Avião: PT-GZA (  Ipanema EMB-202 ) "),
                           QString::fromUtf8("            Largura da Faixa: 18 metros         Over Spray: 10 %"
                                             "                 Área aplicada: 18,75 ha")}));
    // Three blanks after every letter, seven between words; "ã" is one letter.
    EXPECT_EQ(textoRodape(), QString::fromUtf8("A   e   r   o   l   a   v   r   a       -       P   r   e   c   i   s"
                                               "   ã   o       n   o       a   r"));
}

// "../Cliente" becomes "__Cliente" in the name, after the date and its "_", and "a/../b:c" becomes
// "a___b_c". The file stays in the given folder, while the legend shows the text unchanged.
TEST_F(PaginaMapa, operatorTextNeverTakesThePageOutOfItsFolderAndTheLegendKeepsIt) {
    TDadosPagina dados = dadosExemplo();
    dados.produto = QStringLiteral("a/../b:c");
    dados.cliente = QStringLiteral("../Cliente");
    const QString pasta = QString::fromStdString(pastaTrabalhos());
    const auto caminho = exportarMapa(dados, mapaExemplo(), pasta);
    ASSERT_TRUE(caminho.has_value());
    EXPECT_EQ(QFileInfo(*caminho).absolutePath(), QFileInfo(pasta).absoluteFilePath());
    EXPECT_EQ(QFileInfo(*caminho).fileName(), QString::fromUtf8("20260305___Cliente_Talhão 3_a___b_c.jpg"));
    EXPECT_TRUE(QFileInfo::exists(*caminho));
    EXPECT_EQ(linhasLegenda(dados)[2], QString::fromUtf8("            Produto: a/../b:c    Vazão: 20 L/ha"));
}

// A folder that does not exist gives no path. gravarJpeg with a null picture returns false and
// fills the error text.
TEST_F(PaginaMapa, aFolderThatCannotBeWrittenGivesNoPage) {
    EXPECT_FALSE(exportarMapa(dadosExemplo(), mapaExemplo(), QStringLiteral("/nao/existe")).has_value());
    QString erro;
    EXPECT_FALSE(gravarJpeg(QImage(), QStringLiteral("/tmp/x.jpg"), 100, &erro));
    EXPECT_FALSE(erro.isEmpty());
}

// Job 1 gets a two-record track. destino gives the page or track path under penDrive()/Aerolavra,
// both with the page's base name.
class CopiaPenDrive : public BaseConsulta {
protected:
    void SetUp() override {
        BaseConsulta::SetUp();
        trilha(1, {registroEm(0, 0, true), registroEm(12, 0, true)});
    }

    std::filesystem::path destino(const std::string& extensao) const {
        return penDrive() / "Aerolavra" / ("20260305_Fazenda São José_Talhão 3_Fungicida." + extensao);
    }
};

// The callback runs once during the copy. The JPEG keeps the page size, and the track copy matches
// the job's file byte for byte.
TEST_F(CopiaPenDrive, pageAndTrackFileGoSideBySideUnderOneNameAndASecondCopyReplacesThem) {
    std::filesystem::create_directories(penDrive());
    int aguardes = 0;
    EXPECT_EQ(copiarTrabalhoParaPenDrive(dadosExemplo(), mapaExemplo(), "1", [&] { ++aguardes; }),
              ResultadoCopia::copiado);
    EXPECT_EQ(aguardes, 1);
    EXPECT_EQ(lerJpeg(QString::fromStdString(destino("jpg").string())).size(), QSize(720, 920));
    EXPECT_EQ(lerArquivo(destino("rtv")), lerArquivo(caminhoArquivoTrabalho(1)));
    // The page was only the copy's working file in the track folder.
    EXPECT_EQ(QDir(QString::fromStdString(pastaTrabalhos())).entryList(QDir::Files), QStringList{"trabalho1.rtv"});

    // A one-record track makes the second copy's track differ from the first. A different area
    // keeps the same name, so both files are replaced and the folder still holds two.
    trilha(1, {registroEm(0, 0, true)});
    TDadosPagina outra = dadosExemplo();
    outra.area = QStringLiteral("0,02 ha");
    EXPECT_EQ(copiarTrabalhoParaPenDrive(outra, mapaExemplo(), "1"), ResultadoCopia::copiado);
    EXPECT_EQ(lerArquivo(destino("rtv")), lerArquivo(caminhoArquivoTrabalho(1)));
    EXPECT_EQ(QDir(QString::fromStdString((penDrive() / "Aerolavra").string())).entryList(QDir::Files).size(), 2);
}

TEST_F(CopiaPenDrive, noPenDriveWritesNothingAndAMissingTrackFileFails) {
    // Without the pen-drive folder nothing is created, not even the folder itself.
    EXPECT_EQ(copiarTrabalhoParaPenDrive(dadosExemplo(), mapaExemplo(), "1"), ResultadoCopia::semPenDrive);
    EXPECT_FALSE(std::filesystem::exists(penDrive()));

    std::filesystem::create_directories(penDrive());
    // Job 2 has no track file, so the copy fails after the page was already written.
    EXPECT_EQ(copiarTrabalhoParaPenDrive(dadosExemplo(), mapaExemplo(), "2"), ResultadoCopia::falha);
    EXPECT_TRUE(std::filesystem::exists(destino("jpg"))); // what was written stays
    EXPECT_FALSE(std::filesystem::exists(destino("rtv")));
    EXPECT_EQ(QDir(QString::fromStdString(pastaTrabalhos())).entryList(QDir::Files), QStringList{"trabalho1.rtv"});
}

} // namespace
} // namespace aerolavra::teste
