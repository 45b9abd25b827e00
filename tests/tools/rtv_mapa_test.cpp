// The mapa command of the track tool: a recorded track in, the viewer's picture out. It draws
// with GL, so these run with the display of the drawing tests.

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <cstdlib>
#include <string>
#include <sys/wait.h>

#include "apoio/arquivos.h"
#include "apoio/trilhas.h"
#include "track/cifra.h"
#include "util/sistema.h"

namespace {

// Outcome of one run of the tool. status stays -1 when the process did not exit normally, such as
// when it was killed by a signal. saida and erro hold everything it wrote to stdout and stderr.
struct Resultado {
    int status = -1;
    std::string saida;
    std::string erro;
};

class ComandoMapa : public ::testing::Test {
protected:
    void SetUp() override {
        // Ten header lines come first, then 4 passes of 21 encrypted records each, making the 84
        // points. Passes alternate from east 0 to 500 m and back, and each pass lies 18 m north of
        // the last. The flag i < 20 is false only for the last point of each pass.
        std::string conteudo = "Cliente\r\nArea\r\nPiloto\r\n1\r\nAviao\r\nPT-ABC\r\nProduto\r\n20\r\n1\r\n18\r\n";
        for (int passada = 0; passada < 4; ++passada) {
            for (int i = 0; i <= 20; ++i) {
                const double leste = passada % 2 == 0 ? i * 25.0 : 500 - i * 25.0;
                conteudo +=
                    aerolavra::criptografar(aerolavra::teste::registroEm(leste, passada * 18.0, i < 20)) + "\r\n";
            }
        }
        aerolavra::teste::gravarArquivo(pasta_ / "trabalho5.rtv", conteudo);
    }

    // Builds one shell line from an optional environment prefix (env -u … or VAR=value), the
    // quoted tool path and the raw arguments. It sends stdout and stderr to files in the temporary
    // folder and reads them back. Callers must quote their own paths.
    Resultado executar(const std::string& argumentos, const std::string& ambiente = "") const {
        const std::string comando = ambiente + " '" + AEROLAVRA_RTV + "' " + argumentos + " > '" +
                                    (pasta_ / "saida").string() + "' 2> '" + (pasta_ / "erro").string() + "'";
        // std::system returns a wait status, so the exit code is taken only when WIFEXITED holds.
        const int estado = std::system(comando.c_str());
        return {WIFEXITED(estado) ? WEXITSTATUS(estado) : -1, aerolavra::teste::lerArquivo(pasta_ / "saida"),
                aerolavra::teste::lerArquivo(pasta_ / "erro")};
    }

    // Quoted for pasting into a command; imagem stays unquoted so QImage can open it and callers
    // add the quotes.
    std::string arquivo() const { return "'" + (pasta_ / "trabalho5.rtv").string() + "'"; }
    std::string imagem() const { return (pasta_ / "mapa.png").string(); }

    aerolavra::teste::PastaTemporaria pasta_;
};

} // namespace

TEST_F(ComandoMapa, writesTheViewersPictureOfATrack) {
    // Without a display the tool cannot make a GL context, and the test stops here rather than
    // failing every check below.
    ASSERT_TRUE(aerolavra::temTela()) << "sem servidor gráfico: rode sob xvfb-run -a";
    const Resultado r = executar("mapa " + arquivo() +
                                 " --largura 18 --overspray 10 --grade 100 --percurso "
                                 "--saida '" +
                                 imagem() + "'");
    // Total area is 2000 m × 18 m = 36 000 m², which prints as 3,60 ha with a decimal comma.
    EXPECT_EQ(r.status, 0) << r.erro;
    // 4 passes of 20 sprayed segments of 25 m; area with the plain width.
    EXPECT_EQ(r.saida, "84 pontos\t2000,0 m pulverizados\t3,60 ha\n");
    const QImage figura(QString::fromStdString(imagem()));
    ASSERT_EQ(figura.size(), QSize(600, 600));
    // The middle of the view lies in the sprayed field; the corners are white.
    EXPECT_EQ(figura.pixelColor(310, 305), QColor(0, 255, 0));
    EXPECT_EQ(figura.pixelColor(3, 3), QColor(255, 255, 255));
    // Any red pixel anywhere in the picture is enough, so the scan covers all 360 000 pixels.
    int vermelhos = 0;
    for (int y = 0; y < 600; ++y) {
        for (int x = 0; x < 600; ++x) {
            vermelhos += figura.pixelColor(x, y) == QColor(255, 0, 0);
        }
    }
    EXPECT_GT(vermelhos, 0); // the turns, flown with the valve closed
}

// Exit status 2 marks bad usage and 1 a failure while working. Each case expects that status, its
// message somewhere in stderr, and nothing on stdout.
TEST_F(ComandoMapa, usageErrorsMissingFilesAndMissingGlAreTold) {
    const struct {
        std::string argumentos;
        std::string ambiente;
        int status;
        std::string erro;
    } casos[] = {
        {"mapa " + arquivo() + " --saida x.png", "", 2, "mapa precisa de ARQUIVO, --largura e --saida"},
        {"mapa " + arquivo() + " --largura 18", "", 2, "mapa precisa de ARQUIVO, --largura e --saida"},
        {"mapa " + arquivo() + " --largura dezoito --saida x.png", "", 2, "valor inválido para --largura"},
        {"mapa " + arquivo() + " --largura 18 --cor azul --saida x.png", "", 2, "opção desconhecida: --cor"},
        {"mapa /nao/existe.rtv --largura 18 --saida x.png", "", 1, "não foi possível ler /nao/existe.rtv"},
        // A folder opens but cannot be read: no track, not "0 pontos".
        {"mapa '" + pasta_.caminho().string() + "' --largura 18 --saida '" + imagem() + "'", "", 1,
         "não foi possível ler " + pasta_.caminho().string()},
        {"mapa " + arquivo() + " --largura 18 --saida '" + imagem() + "'", "env -u DISPLAY -u WAYLAND_DISPLAY", 1,
         "precisa de um servidor gráfico"},
        // The minimal platform has no GL at all: the context cannot be made.
        {"mapa " + arquivo() + " --largura 18 --saida '" + imagem() + "'", "QT_QPA_PLATFORM=minimal", 1,
         "aerolavra-rtv: Error: ChoosePixelFormat failed.\n"},
        {"mapa " + arquivo() + " --largura 18 --saida /nao/existe/mapa.png", "", 1,
         "não foi possível gravar /nao/existe/mapa.png"},
    };
    for (const auto& caso : casos) {
        const Resultado r = executar(caso.argumentos, caso.ambiente);
        EXPECT_EQ(r.status, caso.status) << caso.argumentos << "\n" << r.erro;
        EXPECT_NE(r.erro.find(caso.erro), std::string::npos) << caso.argumentos << "\n" << r.erro;
        EXPECT_EQ(r.saida, "") << caso.argumentos;
    }
}
