// Frame time of the whole-track view of a long job, batched against one glBegin/glEnd per
// primitive: 100,000 fixes of back-and-forth passes over a 2 km x 1 km field, 600 x 600 pixels,
// as the job viewer draws it. Needs a display (xvfb-run -a). Prints the median of each and their
// ratio at the end.

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <GL/gl.h>

#include <cstdio>
#include <ctime>
#include <map>
#include <string>

#include "apoio/trilhas.h"
#include "map/gl/contexto_gl.h"
#include "map/gl/trabalho_gl.h"
#include "relator.h"

using namespace aerolavra;

namespace {

const TrilhaCarregada& trabalho() {
    static const TrilhaCarregada trilha = teste::trabalhoVaiVem(100000);
    return trilha;
}

void quadro(benchmark::State& estado, ModoDesenho modo, bool semiTransparente) {
    const TrilhaCarregada& trilha = trabalho();
    ParametrosTrabalho p;
    p.largura = 20;
    p.overspray = 10;
    p.extensao = trilha.extensao;
    p.escalaGrade = 100;
    TContextoMapa contexto;
    if (!contexto.inicializar(600, 600, janelaTrabalho(trilha.extensao, p.largura), {})) {
        estado.SkipWithError("sem contexto GL");
        return;
    }
    // The processor time of every thread, the renderer's too: unlike the elapsed time it does not
    // grow when other programs share the machine.
    const auto cpuProcesso = [] {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
    };
    const double inicio = cpuProcesso();
    for (auto _ : estado) {
        benchmark::DoNotOptimize(desenharTrabalho(trilha.leituras, semiTransparente, p, modo));
        glFinish(); // the frame is only drawn once the renderer has finished it
    }
    estado.counters["cpu_ms"] = (cpuProcesso() - inicio) / static_cast<double>(estado.iterations());
    estado.counters["fixos"] = static_cast<double>(trilha.leituras.size());
}

// The part of a frame done before GL: kept list, segment decisions and the arrays.
void preparo(benchmark::State& estado) {
    const TrilhaCarregada& trilha = trabalho();
    TListaMantida mantidas;
    TListaSegmentos segmentos;
    LoteQuadro lote;
    for (auto _ : estado) {
        montarListaMantida(trilha.leituras, passoLeituras(100), std::nullopt, mantidas);
        benchmark::DoNotOptimize(decidirSegmentosTrabalho(mantidas, 22, true, segmentos));
        montarLote(segmentos, 1000, 500, lote);
        benchmark::DoNotOptimize(lote.cantos.data());
    }
}

} // namespace

BENCHMARK(preparo)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(quadro, lote_opaco, ModoDesenho::lote, false)->Unit(benchmark::kMillisecond)->Repetitions(9);
BENCHMARK_CAPTURE(quadro, imediato_opaco, ModoDesenho::imediato, false)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK_CAPTURE(quadro, lote_semitransparente, ModoDesenho::lote, true)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9);
BENCHMARK_CAPTURE(quadro, imediato_semitransparente, ModoDesenho::imediato, true)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5);

int main(int argc, char** argv) {
    if (!bench::exigirTela("bench_mapa")) {
        return 1;
    }
    QGuiApplication aplicacao(argc, argv);
    bench::RelatorMedianas relator;
    bench::rodar(argc, argv, relator);
    for (const char* fundo : {"opaco", "semitransparente"}) {
        const auto lote = relator.medianas.find(std::string("quadro/lote_") + fundo);
        const auto imediato = relator.medianas.find(std::string("quadro/imediato_") + fundo);
        if (lote != relator.medianas.end() && imediato != relator.medianas.end()) {
            std::printf("%s: mediana em lote %.1f ms, imediato %.1f ms, %.1f vezes mais rápido\n", fundo, lote->second,
                        imediato->second, imediato->second / lote->second);
        }
    }
    return 0;
}
