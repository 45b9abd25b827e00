// Pictures drawn by the map into an offscreen framebuffer and read back pixel by pixel. They need
// a display server with GL (xvfb-run, as the test script runs them); without one they fail.

#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QImage>

#include <GL/gl.h>

#include <cstdlib>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "apoio/arquivos.h"
#include "apoio/trilhas.h"
#include "map/gl/contexto_gl.h"
#include "map/gl/painel_mapa.h"
#include "map/gl/primitivas.h"
#include "map/gl/trabalho_gl.h"
#include "track/cifra.h"
#include "util/sistema.h"

using namespace aerolavra;

namespace {

// Set by main before any test runs. Each drawing fixture asserts it in SetUp, so without a display
// every test fails with a message instead of touching GL.
bool comTela = false;

// A colour without alpha. == compares the three channels, and operator<< lets gtest print a
// mismatch as (r, g, b).
struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};

std::ostream& operator<<(std::ostream& saida, const Rgb& c) {
    return saida << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// Reads through QColor, which drops alpha. Row 0 is the top of the image, so map y grows upward
// while linha grows downward.
Rgb pixel(const QImage& imagem, int coluna, int linha) {
    const QColor c = imagem.pixelColor(coluna, linha);
    return {c.red(), c.green(), c.blue()};
}

constexpr Rgb branco{255, 255, 255};
constexpr Rgb preto{0, 0, 0};
constexpr Rgb verde{0, 255, 0};
// Alpha 0.4 over white gives red 0.4 × 0 + 0.6 × 255 = 153, while green stays 255.
constexpr Rgb verdeSobreBranco{153, 255, 153}; // 40 % green over white
constexpr Rgb vermelho{255, 0, 0};

// 0.9 × 255 = 229.5, so the stored grey may round to either 229 or 230; both are accepted.
bool cinza(const Rgb& c) {
    return c.r == c.g && c.g == c.b && c.r >= 229 && c.r <= 230; // 0.9 of 255
}

// Counts exact matches over every pixel of the image.
int contar(const QImage& imagem, const Rgb& cor) {
    int n = 0;
    for (int y = 0; y < imagem.height(); ++y) {
        for (int x = 0; x < imagem.width(); ++x) {
            n += pixel(imagem, x, y) == cor;
        }
    }
    return n;
}

class Desenho : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes gtest skip the test body.
        ASSERT_TRUE(comTela) << "sem servidor gráfico: estes testes desenham com GL; rode sob xvfb-run -a";
    }

    // A context of lado x lado pixels whose window is centred and one unit a pixel.
    void contexto(int lado) {
        std::string falha;
        // For lado 101 the window is -50.5..50.5, so each pixel is one unit wide and unit 0 is the
        // centre of column 50 and row 50.
        const double meio = lado / 2.0;
        // The warning callback keeps its first argument, so the failed assertion can print why the
        // context could not be made.
        ASSERT_TRUE(contexto_.inicializar(lado, lado, {-meio, meio, -meio, meio},
                                          [&](const std::string& texto, const std::string&) { falha = texto; }))
            << "sem contexto GL: " << falha;
    }

    // The free drawing functions take no context, so they draw into the one this object sets up,
    // and imagem() reads that picture back.
    TContextoMapa contexto_;
};

// The known track of the pixel tests, in metres: a sprayed pass north from (0, 0) to (0, 200);
// a path (not spraying) on to (0, 300); a jump of 250 m east; a sprayed pass south to (250, 0).
// With W = 20.2 the window is 300 + 5 W = 401 m, one metre a pixel on 401 pixels; the centre of
// the sprayed extent (125, 150) is pixel (200, 200).
class TrilhaConhecida : public Desenho {
protected:
    // Half this width, 10.1 m, is where the outline tests below look for the swath's sides.
    static constexpr double largura = 20.2;

    void SetUp() override {
        Desenho::SetUp();
        // Stops before writing the track file when the base SetUp has already failed for lack of a
        // display.
        if (HasFatalFailure()) {
            return;
        }
        std::string conteudo;
        // Each record is encrypted and ended with CRLF; carregarTrilha then loads the file.
        const auto gravar = [&](double leste, double norte, bool pulverizando) {
            conteudo += criptografar(teste::registroEm(leste, norte, pulverizando)) + "\r\n";
        };
        // Ten sprayed records, at north 0 to 180.
        for (int norte = 0; norte < 200; norte += 20) {
            gravar(0, norte, true);
        }
        // Five records with the valve closed, at north 200 to 280.
        for (int norte = 200; norte < 300; norte += 20) {
            gravar(0, norte, false);
        }
        gravar(0, 300, true);
        // Sixteen sprayed records going south, at east 250 from north 300 down to 0.
        for (int norte = 300; norte >= 0; norte -= 20) {
            gravar(250, norte, true);
        }
        teste::gravarArquivo(pasta_ / "t.rtv", conteudo);
        auto carregada = carregarTrilha((pasta_ / "t.rtv").string(), "1");
        ASSERT_TRUE(carregada);
        trilha_ = std::move(*carregada);
        std::string falha;
        // Uses 401 × 401 pixels to match the 401 m window that janelaTrabalho gives for this track
        // and width.
        ASSERT_TRUE(contexto_.inicializar(401, 401, janelaTrabalho(trilha_.extensao, largura),
                                          [&](const std::string& texto, const std::string&) { falha = texto; }))
            << "sem contexto GL: " << falha;
    }

    // Each call redraws the whole job, and distancia_ keeps the distance from the latest call.
    // grade 0 draws no grid.
    QImage desenhar(bool semiTransparente, bool percurso, float grade, ModoDesenho modo = ModoDesenho::lote) {
        ParametrosTrabalho p;
        p.percurso = percurso;
        p.largura = largura;
        p.extensao = trilha_.extensao;
        p.escalaGrade = grade;
        distancia_ = desenharTrabalho(trilha_.leituras, semiTransparente, p, modo);
        return contexto_.imagem();
    }

    // The pixel of a map place (metres east and north of the track's origin).
    static Rgb em(const QImage& imagem, double leste, double norte) {
        // Maps the extent centre (125, 150) to pixel (200, 200) and flips north, because image
        // rows grow downward; (5, 110) lands on column 80, row 240. The casts truncate toward
        // zero.
        return pixel(imagem, static_cast<int>(200 + (leste - 125)), static_cast<int>(200 - (norte - 150)));
    }

    teste::PastaTemporaria pasta_;
    TrilhaCarregada trilha_;
    double distancia_ = 0;
};

} // namespace

TEST_F(Desenho, fillsAreSolidWithoutBlendingAndFortyPercentWithIt) {
    contexto(101);
    struct Caso {
        bool semiTransparente;
        void (*desenhar)(const CantosFaixa&);
        Rgb dentro;
    };
    const Caso casos[] = {
        {false, desenharRetanguloVerde, verde},
        {true, desenharRetanguloVerde, verdeSobreBranco},
        {false, desenharRetanguloAmareloBorda, {255, 255, 0}},
        {true, desenharRetanguloAmareloBorda, {255, 255, 153}},
        {false, [](const CantosFaixa& c) { desenharRetanguloCor(0x000000FF, c); }, vermelho},
        {true, [](const CantosFaixa& c) { desenharRetanguloCorBorda(0x00FF0000, c); }, {153, 153, 255}},
    };
    for (const Caso& caso : casos) {
        // Each case starts a new frame, so the white around the rectangle shows the cleared
        // background.
        prepararQuadro(caso.semiTransparente);
        caso.desenhar(cantosFaixa(40, 40)); // x -20..20, y 0..40: pixels 30..70, rows 10..50
        const QImage imagem = contexto_.imagem();
        // Samples (50, 30) inside the rectangle, (50, 70) below it and (10, 30) to its left.
        EXPECT_EQ(pixel(imagem, 50, 30), caso.dentro) << caso.semiTransparente;
        EXPECT_EQ(pixel(imagem, 50, 70), branco);
        EXPECT_EQ(pixel(imagem, 10, 30), branco);
    }
    // Blending stacks: a second fill over the first.
    prepararQuadro(true);
    desenharRetanguloVerde(cantosFaixa(40, 40));
    desenharRetanguloVerde(cantosFaixa(40, 40));
    EXPECT_EQ(pixel(contexto_.imagem(), 50, 30), (Rgb{92, 255, 92}));
}

TEST_F(Desenho, outlineIsAClosedRectangleNotACrossedFigure) {
    contexto(101);
    prepararQuadro(false);
    desenharBorda(cantosFaixa(40, 40));
    const QImage imagem = contexto_.imagem();
    int esquerda = 0, direita = 0, baixo = 0, topo = 0;
    // Rows 12 to 48 skip the corners, and each side may land on either of two neighbouring pixels,
    // so 48 - 12 + 1 = 37 hits are expected per side.
    for (int i = 12; i <= 48; ++i) { // rows of the sides
        esquerda += pixel(imagem, 30, i) == preto || pixel(imagem, 29, i) == preto;
        direita += pixel(imagem, 70, i) == preto || pixel(imagem, 71, i) == preto;
    }
    for (int i = 32; i <= 68; ++i) {
        baixo += pixel(imagem, i, 50) == preto || pixel(imagem, i, 51) == preto;
        topo += pixel(imagem, i, 10) == preto || pixel(imagem, i, 9) == preto;
    }
    EXPECT_EQ(esquerda, 37);
    EXPECT_EQ(direita, 37);
    EXPECT_EQ(baixo, 37);
    EXPECT_EQ(topo, 37);
    EXPECT_EQ(pixel(imagem, 50, 30), branco); // centre: no diagonal
    // (40, 20) lies on the diagonal from (30, 10) to (70, 50), and (60, 20) on the one from (70,
    // 10) to (30, 50).
    EXPECT_EQ(pixel(imagem, 40, 20), branco);
    EXPECT_EQ(pixel(imagem, 60, 20), branco);
}

TEST_F(Desenho, gridLinesAtTheSpacingTimesTheScaleThroughTheCentreAndNoneForZero) {
    contexto(101);
    prepararQuadro(false);
    // Spacing 2 times scale 5 gives a line every 10 units. Sampling along row 5 and column 5 falls
    // between grid lines, so only the crossing lines are counted.
    desenharGradePadrao(2, 5); // a line every 10 units
    QImage imagem = contexto_.imagem();
    std::set<int> colunas, linhas;
    for (int i = 0; i < 101; ++i) {
        if (cinza(pixel(imagem, i, 5))) {
            colunas.insert(i);
        }
        if (cinza(pixel(imagem, 5, i))) {
            linhas.insert(i);
        }
    }
    const std::set<int> esperadas = {0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100};
    EXPECT_EQ(colunas, esperadas);
    EXPECT_EQ(linhas, esperadas);

    // With zero or negative spacing nothing is drawn. The earlier glTranslatef makes the matrix
    // non-identity, so a leftover push or a reset would show up as a changed depth or matrix.
    for (const float espacamento : {0.0f, -1.0f}) {
        GLint antes = 0, depois = 0;
        GLfloat matrizAntes[16], matrizDepois[16];
        prepararQuadro(false);
        glTranslatef(3, 4, 0);
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &antes);
        glGetFloatv(GL_MODELVIEW_MATRIX, matrizAntes);
        desenharGradePadrao(espacamento, 5);
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depois);
        glGetFloatv(GL_MODELVIEW_MATRIX, matrizDepois);
        EXPECT_EQ(antes, depois);
        EXPECT_TRUE(std::equal(matrizAntes, matrizAntes + 16, matrizDepois));
        EXPECT_EQ(contar(contexto_.imagem(), branco), 101 * 101) << espacamento;
    }
}

TEST_F(Desenho, rotatedLineTurnsAboutTheOriginOfTheFrame) {
    contexto(101);
    prepararQuadro(false);
    // The line runs up column 50 from row 50. (50, 30) is 20 pixels along it, and (70, 50) is
    // where the unturned line would have ended.
    desenharLinhaFina(0, 0, 40, 0, 90, 0, 0, 1); // east, turned 90 degrees anticlockwise: north
    const QImage imagem = contexto_.imagem();
    EXPECT_EQ(pixel(imagem, 50, 30), (Rgb{0, 0, 255}));
    EXPECT_EQ(pixel(imagem, 70, 50), branco);
    // 40 blue pixels, one for each unit of length.
    EXPECT_EQ(contar(imagem, Rgb{0, 0, 255}), 40);
}

TEST_F(TrilhaConhecida, sprayedSwathsAreGreenWithBlackOutlineAndThePathRedWhereNotSprayed) {
    const QImage imagem = desenhar(false, true, 0);
    EXPECT_NEAR(distancia_, 500, 1); // 200 m north, 300 m south; neither the path nor the jump
    // 5 m either side of the pass lies inside the 10.1 m half width.
    EXPECT_EQ(em(imagem, 5, 110), verde);
    EXPECT_EQ(em(imagem, -5, 110), verde);
    EXPECT_EQ(em(imagem, 245, 150), verde);
    // The outline along the sides of the swath, 10.1 m either side of the pass.
    for (const double lado : {-10.1, 10.1}) {
        bool achou = false;
        for (double d = -1; d <= 1; d += 1) {
            achou = achou || em(imagem, lado + d, 110) == preto;
        }
        EXPECT_TRUE(achou) << lado;
        EXPECT_EQ(em(imagem, lado * 1.5, 110), branco) << lado;
    }
    // The path: a red line up the middle where the valve was closed.
    bool vermelha = false;
    for (double d = -1; d <= 1; d += 1) {
        vermelha = vermelha || em(imagem, d, 250) == vermelho;
    }
    EXPECT_TRUE(vermelha);
    // 5 m east of the path is white, so the path has no swath.
    EXPECT_EQ(em(imagem, 5, 250), branco);
    // Nothing across the 250 m gap.
    for (double leste = 30; leste <= 220; leste += 10) {
        // Looks along the northern jump, clear of both passes and their 10.1 m half widths.
        for (double norte = 290; norte <= 310; norte += 2) {
            EXPECT_EQ(em(imagem, leste, norte), branco) << leste << " " << norte;
        }
    }
}

TEST_F(TrilhaConhecida, withoutThePathFlagNothingIsRedAndBlendingTintsTheSwaths) {
    const QImage opaca = desenhar(false, false, 0);
    EXPECT_EQ(contar(opaca, vermelho), 0);
    EXPECT_GT(contar(opaca, verde), 1000);
    const QImage semi = desenhar(true, false, 0);
    EXPECT_EQ(em(semi, 5, 110), verdeSobreBranco);
    // No pure green anywhere shows that every fill was blended.
    EXPECT_EQ(contar(semi, verde), 0);
}

TEST_F(TrilhaConhecida, gridLinesRunThroughTheCentreOfTheViewAtTheChosenSpacing) {
    const QImage imagem = desenhar(false, true, 50);
    std::set<int> colunas, linhas;
    for (int i = 0; i < 401; ++i) {
        // Row 395 is 45 m south of the track and column 395 is 70 m east of it, beyond both half
        // widths.
        if (cinza(pixel(imagem, i, 395))) { // below the track: nothing but the grid
            colunas.insert(i);
        }
        if (cinza(pixel(imagem, 395, i))) {
            linhas.insert(i);
        }
    }
    const std::set<int> esperadas = {0, 50, 100, 150, 200, 250, 300, 350, 400};
    EXPECT_EQ(colunas, esperadas);
    EXPECT_EQ(linhas, esperadas);
    // With grid 0, no grey of either rounding appears anywhere.
    EXPECT_EQ(
        contar(desenhar(false, true, 0), Rgb{229, 229, 229}) + contar(desenhar(false, true, 0), Rgb{230, 230, 230}), 0);
}

TEST_F(TrilhaConhecida, batchedAndOneByOneDrawingGiveTheSamePicture) {
    for (const bool semiTransparente : {false, true}) {
        for (const bool percurso : {false, true}) {
            const QImage lote = desenhar(semiTransparente, percurso, 50, ModoDesenho::lote);
            const double distanciaLote = distancia_;
            const QImage imediato = desenhar(semiTransparente, percurso, 50, ModoDesenho::imediato);
            // The picture and the distance must match for every mix of blending and path.
            EXPECT_EQ(lote, imediato) << semiTransparente << percurso;
            EXPECT_EQ(distanciaLote, distancia_);
        }
    }
}

// A long job of back-and-forth passes at the viewer's 600 x 600: the two ways of drawing may
// differ only in a few pixels at edges, where the corners are rounded apart.
TEST_F(Desenho, batchedDrawingOfALongJobMatchesOneByOneDrawing) {
    const TrilhaCarregada trilha = teste::trabalhoVaiVem(30000);
    ParametrosTrabalho p;
    p.largura = 20;
    p.overspray = 10;
    p.extensao = trilha.extensao;
    p.escalaGrade = 100;
    // The empty callback means no warning text is kept.
    ASSERT_TRUE(contexto_.inicializar(600, 600, janelaTrabalho(trilha.extensao, p.largura), {}));
    for (const bool semiTransparente : {false, true}) {
        const double distanciaLote = desenharTrabalho(trilha.leituras, semiTransparente, p, ModoDesenho::lote);
        const QImage lote = contexto_.imagem();
        const double distanciaImediato = desenharTrabalho(trilha.leituras, semiTransparente, p, ModoDesenho::imediato);
        const QImage imediato = contexto_.imagem();
        EXPECT_EQ(distanciaLote, distanciaImediato);
        int diferentes = 0;
        for (int y = 0; y < 600; ++y) {
            for (int x = 0; x < 600; ++x) {
                diferentes += pixel(lote, x, y) == pixel(imediato, x, y) ? 0 : 1;
            }
        }
        // Prints the count and records it as a test property, so the size of the difference shows
        // even when the test passes.
        std::cout << (semiTransparente ? "semitransparente" : "opaco") << ": " << diferentes
                  << " pixels diferentes de 360000\n";
        RecordProperty(semiTransparente ? "diferentesSemitransparente" : "diferentesOpaco", diferentes);
        // 360 is 0.1 % of 600 × 600.
        EXPECT_LE(diferentes, 360); // 0.1 %
    }
}

TEST_F(Desenho, thePanelWidgetDrawsTheSamePictureAsTheOffscreenContext) {
    // The same drawing runs in both places, so any difference comes from the panel's setup.
    const auto desenho = [] {
        prepararQuadro(true);
        desenharGradePadrao(1, 20);
        desenharRetanguloVerdeBorda(cantosFaixa(30, 40));
    };
    contexto(101);
    desenho();
    const QImage esperada = contexto_.imagem();

    TPainelMapa painel;
    std::string falha;
    painel.definirAviso([&](const std::string& texto, const std::string&) { falha = texto; });
    painel.resize(101, 101);
    // -50.5..50.5 on 101 pixels matches what contexto(101) gives the offscreen context.
    painel.definirJanelaMapa({-50.5, 50.5, -50.5, 50.5});
    painel.definirDesenho(desenho);
    painel.show();
    // Converted to RGB32 so both images share one format before comparison.
    const QImage imagem = painel.grabFramebuffer().convertToFormat(QImage::Format_RGB32);
    EXPECT_TRUE(painel.verificarContexto());
    EXPECT_EQ(falha, "");
    EXPECT_EQ(imagem, esperada);
}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    comTela = aerolavra::temTela();
    // Without a display no QApplication is built. The tests still run, so SetUp reports each
    // failure.
    if (!comTela) {
        std::cerr << "sem servidor gráfico (DISPLAY): os testes de desenho vão falhar; rode sob xvfb-run -a\n";
        return RUN_ALL_TESTS();
    }
    // Must exist before any widget such as TPainelMapa, and lives until every test has finished.
    QApplication aplicacao(argc, argv);
    return RUN_ALL_TESTS();
}
