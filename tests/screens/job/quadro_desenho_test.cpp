// The job screen's map drawn into an offscreen frame of the panel's size and read back: a frame
// without blending leaves out the segments buried under later fills, and that changes no pixel.
// The job is the demonstration field flown again and again: an earlier job's passes beside and
// under the current one's, the same flight played twice, a flight re-sprayed a few metres off, with
// the turns, the gaps, the overlap and the ferry lines of the flights.

#include <QImage>

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "map/gl/contexto_gl.h"
#include "screens/job/quadro_trabalho.h"
#include "util/sistema.h"
#include "voo_demo.h"

namespace aerolavra {

namespace {

constexpr int lado = 500;

int pixelsDiferentes(const QImage& a, const QImage& b) {
    int diferentes = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            diferentes += a.pixel(x, y) != b.pixel(x, y);
        }
    }
    return diferentes;
}

// A step of the view taken n times.
std::function<void(TVisaoTrabalho&)> vezes(int n, void (TVisaoTrabalho::*passo)()) {
    return [=](TVisaoTrabalho& v) {
        for (int i = 0; i < n; ++i) {
            (v.*passo)();
        }
    };
}

class QuadroDesenho : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // A flight of the demonstration job as a track of `idTrabalho`, moved `leste`, `norte`
        // metres, up to `epocas` samples.
        const auto voar = [](int numero, const char* idTrabalho, double leste, double norte, std::size_t epocas) {
            std::size_t i = 0;
            for (demo::TEpocaVoo e : demo::epocasVoo(numero)) {
                if (i++ == epocas) {
                    break;
                }
                e.longitude += leste / 1852;
                e.latitude += norte / 1852;
                auto fixo = std::make_unique<TGGA>(demo::sentencaGGA(e), !e.pulverizando, idTrabalho);
                if (e.pulverizando && std::string(idTrabalho) == "1") {
                    extensao_.incluir(fixo->ponto());
                }
                adicionarLeitura(leituras_, std::move(fixo));
            }
        };
        const std::size_t todas = SIZE_MAX;
        voar(1, "3", 9, 0, todas); // the earlier job, yellow beside and under the passes
        voar(1, "1", 0, 0, todas);
        voar(2, "1", 0, 0, todas);
        voar(1, "1", 0, 0, todas); // played twice
        voar(2, "1", 7, 3, todas); // re-sprayed a few metres off
        voar(1, "1", 0, 0, 4680);  // over the field again, mid-pass
        ASSERT_FALSE(leituras_.back()->sprayFechado()) << "the frame should follow a pass being sprayed";
    }

    static void TearDownTestSuite() { leituras_.clear(); }

    void SetUp() override {
        ASSERT_TRUE(temTela()) << "sem servidor gráfico: o mapa desenha com OpenGL; rode sob xvfb-run -a";
        ASSERT_TRUE(contexto_.inicializar(lado, lado, {-lado / 2.0, lado / 2.0, -lado / 2.0, lado / 2.0}, {}));
        visao_.inicializarGL(lado, lado);
    }

    TEntradaQuadro entrada() const {
        TEntradaQuadro e;
        e.leituras = &leituras_;
        e.extensao = extensao_;
        e.posicaoAviao = static_cast<const TGGA&>(*leituras_.back()).ponto();
        e.largura = demo::larguraFaixaVoo;
        e.overspray = 10;
        e.atraso = 2;
        e.grade = 100;
        e.trabalhoAtual = "1";
        return e;
    }

    // One frame from a copy of the view, so that both ways of drawing see the same state.
    QImage desenhar(const TEntradaQuadro& e, bool descartar, ModoDesenho modo = ModoDesenho::lote) {
        TVisaoTrabalho visao = visao_;
        plano_.descartarEncobertos = descartar;
        desenharQuadroTrabalho(e, visao, plano_, modo);
        return contexto_.imagem();
    }

    static TLeitura leituras_;
    static TExtensao extensao_;
    TContextoMapa contexto_;
    TVisaoTrabalho visao_;
    TPlanoQuadro plano_;
};

TLeitura QuadroDesenho::leituras_;
TExtensao QuadroDesenho::extensao_;

TEST_F(QuadroDesenho, leavingOutBuriedSegmentsChangesNoPixelInAnyView) {
    const struct {
        const char* caso;
        std::function<void(TVisaoTrabalho&)> preparar;
    } vistas[] = {
        {"following, heading-up", [](TVisaoTrabalho&) {}},
        {"north-up", [](TVisaoTrabalho& v) { v.aviaoUp = false; }},
        {"zoomed in", vezes(4, &TVisaoTrabalho::zoomIn)},
        {"zoomed out", vezes(3, &TVisaoTrabalho::zoomOut)},
        {"far out", vezes(6, &TVisaoTrabalho::zoomOut)},
        {"panned",
         [](TVisaoTrabalho& v) {
             v.setaEsquerda();
             v.setaCima();
         }},
        {"whole job",
         [](TVisaoTrabalho& v) {
             v.trabalhoInteiro(extensao_, demo::larguraFaixaVoo, static_cast<const TGGA&>(*leituras_.back()).ponto());
         }},
    };
    const struct {
        const char* caso;
        bool borda, somenteTrabalhoAtual, percurso;
    } opcoes[] = {
        {"outlines, both jobs, path", true, false, true},
        {"no outlines, this job only", false, true, true},
        {"outlines, both jobs, no path", true, false, false},
    };
    for (const auto& v : vistas) {
        visao_.inicializarGL(lado, lado);
        visao_.modoTrabalhoInteiro = false;
        visao_.zoom = 1;
        TPlanoQuadro anterior;
        desenharQuadroTrabalho(entrada(), visao_, anterior); // the frame before: the place a pan keeps
        v.preparar(visao_);
        std::size_t encobertos = 0, segmentos = 0;
        for (const auto& o : opcoes) {
            TEntradaQuadro e = entrada();
            e.mostrarBorda = o.borda;
            e.somenteTrabalhoAtual = o.somenteTrabalhoAtual;
            e.mostrarPercurso = o.percurso;
            const QImage todos = desenhar(e, false);
            ASSERT_EQ(plano_.encobertos, 0u);
            const QImage aparentes = desenhar(e, true);
            encobertos += plano_.encobertos;
            segmentos += plano_.segmentos.size();
            EXPECT_EQ(pixelsDiferentes(todos, aparentes), 0) << v.caso << ", " << o.caso;
        }
        // Every view of a field flown over and over has segments to leave out.
        EXPECT_GT(encobertos, segmentos / 4) << v.caso;
    }
}

// The one-by-one drawing places each rectangle in single precision at the map's own coordinates,
// some thousands of kilometres from its origin: it is only a fair reference where a pixel is a few
// metres, as in the whole-job view.
TEST_F(QuadroDesenho, theWholeJobMatchesOneByOneDrawingAndBlendingKeepsEverySegment) {
    visao_.trabalhoInteiro(extensao_, demo::larguraFaixaVoo, *entrada().posicaoAviao);
    const QImage lote = desenhar(entrada(), true);
    EXPECT_GT(plano_.encobertos, plano_.segmentos.size() / 4);
    const QImage imediato = desenhar(entrada(), true, ModoDesenho::imediato);
    // As the fast path of the viewer: a few pixels at edges, where corners round apart.
    EXPECT_LE(pixelsDiferentes(lote, imediato), lado * lado / 1000);

    TEntradaQuadro e = entrada();
    e.semiTransparente = true; // every fill tints what lies below it
    desenhar(e, true);
    EXPECT_EQ(plano_.encobertos, 0u);
    EXPECT_GT(plano_.segmentos.size(), 1000u);
}

// A frame of another size than the panel the plan was made for (a screen scaled four times)
// draws every segment: what lies under a fill at one size shows at another.
TEST_F(QuadroDesenho, aFrameOfAnotherSizeDrawsEverySegment) {
    ASSERT_TRUE(contexto_.inicializar(4 * lado, 4 * lado, {-lado / 2.0, lado / 2.0, -lado / 2.0, lado / 2.0}, {}));
    const QImage todos = desenhar(entrada(), false);
    const QImage aparentes = desenhar(entrada(), true);
    EXPECT_GT(plano_.encobertos, 0u);
    EXPECT_EQ(pixelsDiferentes(todos, aparentes), 0);
}

} // namespace
} // namespace aerolavra
