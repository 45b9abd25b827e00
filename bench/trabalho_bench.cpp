// Frame time of the job screen's map on a long job: one whole frame (plan and GL) at 500 x 500
// pixels, with the delay and the job filter on, on a field of 2 km x 1 km flown again and again.
//   - the whole-job view, batched against the same frame in immediate mode (one glBegin/glEnd per
//     primitive, every segment sent), in the same run;
//   - following the aircraft at zoom 1 (a 500 m view), where only the segments that can reach the
//     view are sent;
// for a job of 100,000 fixes and a 10-hour job of 180,000 (five fixes a second, one in ten
// stored). Needs a display (xvfb-run -a). Prints the medians and the ratio at the end.

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <map>
#include <string>

#include "apoio/trilhas.h"
#include "map/gl/contexto_gl.h"
#include "screens/job/quadro_trabalho.h"

using namespace aerolavra;

namespace {

constexpr int lado = 500;

const TrilhaCarregada& trabalho(std::size_t fixos) {
    static std::map<std::size_t, TrilhaCarregada> trilhas;
    auto i = trilhas.find(fixos);
    if (i == trilhas.end()) {
        i = trilhas.emplace(fixos, teste::trabalhoVaiVem(fixos)).first;
    }
    return i->second;
}

enum class Vista { inteira, seguindo };

void quadro(benchmark::State& estado, Vista vista, ModoDesenho modo) {
    const TrilhaCarregada& trilha = trabalho(static_cast<std::size_t>(estado.range(0)));
    TContextoMapa contexto;
    if (!contexto.inicializar(lado, lado, {-lado / 2.0, lado / 2.0, -lado / 2.0, lado / 2.0}, {})) {
        estado.SkipWithError("sem contexto GL");
        return;
    }
    const pontoMapa ultimo = static_cast<const TGGA&>(*trilha.leituras.back()).ponto();
    TEntradaQuadro e;
    e.leituras = &trilha.leituras;
    e.extensao = trilha.extensao;
    e.posicaoAviao = ultimo;
    e.largura = 20;
    e.overspray = 10;
    e.taxaAtualizacao = 100;
    e.atraso = 2;
    e.grade = 100;
    e.trabalhoAtual = "1";
    e.somenteTrabalhoAtual = true;
    TVisaoTrabalho visao;
    visao.inicializarGL(lado, lado);
    if (vista == Vista::inteira) {
        visao.trabalhoInteiro(trilha.extensao, e.largura, ultimo);
    }
    TPlanoQuadro plano;
    // The processor time of every thread, the renderer's too: unlike the elapsed time it does not
    // grow when other programs share the machine.
    const auto cpuProcesso = [] {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
    };
    const double inicio = cpuProcesso();
    for (auto _ : estado) {
        benchmark::DoNotOptimize(desenharQuadroTrabalho(e, visao, plano, modo));
        glFinish(); // the frame is only drawn once the renderer has finished it
    }
    estado.counters["cpu_ms"] = (cpuProcesso() - inicio) / static_cast<double>(estado.iterations());
    estado.counters["fixos"] = static_cast<double>(trilha.leituras.size());
    estado.counters["enviados"] = static_cast<double>(plano.segmentos.size());
}

// The part of a frame done before GL, following at zoom 1: kept list, decisions, the cut to the
// view and the arrays.
void plano(benchmark::State& estado) {
    const TrilhaCarregada& trilha = trabalho(static_cast<std::size_t>(estado.range(0)));
    TEntradaQuadro e;
    e.leituras = &trilha.leituras;
    e.extensao = trilha.extensao;
    e.largura = 20;
    e.atraso = 2;
    e.trabalhoAtual = "1";
    e.somenteTrabalhoAtual = true;
    TVisaoTrabalho visao;
    TPlanoQuadro p;
    for (auto _ : estado) {
        prepararMapaTrabalho(e, visao, p);
        benchmark::DoNotOptimize(p.lote.cantos.data());
    }
}

// Keeps the medians for the summary printed at the end.
class Relator : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.aggregate_name == "median") {
                medianas[run.run_name.function_name + "/" + run.run_name.args] = {
                    run.GetAdjustedRealTime(), run.counters.count("cpu_ms") ? run.counters.at("cpu_ms").value : 0};
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    struct Mediana {
        double ms = 0;
        double cpuMs = 0;
    };
    std::map<std::string, Mediana> medianas;
};

} // namespace

BENCHMARK(plano)->Arg(100000)->Arg(180000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(quadro, inteiro_lote, Vista::inteira, ModoDesenho::lote)
    ->Arg(100000)
    ->Arg(180000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7);
BENCHMARK_CAPTURE(quadro, inteiro_imediato, Vista::inteira, ModoDesenho::imediato)
    ->Arg(100000)
    ->Arg(180000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3);
BENCHMARK_CAPTURE(quadro, seguindo_lote, Vista::seguindo, ModoDesenho::lote)
    ->Arg(100000)
    ->Arg(180000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7);

int main(int argc, char** argv) {
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
        std::cerr << "bench_trabalho desenha com OpenGL: rode com xvfb-run -a\n";
        return 1;
    }
    QGuiApplication aplicacao(argc, argv);
    benchmark::Initialize(&argc, argv);
    Relator relator;
    benchmark::RunSpecifiedBenchmarks(&relator);
    benchmark::Shutdown();
    for (const char* fixos : {"100000", "180000"}) {
        const auto achar = [&](const char* nome) -> const Relator::Mediana* {
            const auto i = relator.medianas.find(std::string("quadro/") + nome + "/" + fixos);
            return i == relator.medianas.end() ? nullptr : &i->second;
        };
        const auto* lote = achar("inteiro_lote");
        const auto* imediato = achar("inteiro_imediato");
        const auto* seguindo = achar("seguindo_lote");
        if (lote != nullptr && imediato != nullptr) {
            std::printf("%s fixos, trabalho inteiro: mediana em lote %.1f ms (%.1f ms de processador), imediato "
                        "%.1f ms (%.1f), %.1f vezes mais rápido\n",
                        fixos, lote->ms, lote->cpuMs, imediato->ms, imediato->cpuMs, imediato->ms / lote->ms);
        }
        if (seguindo != nullptr) {
            std::printf("%s fixos, seguindo o avião no zoom 1: mediana %.1f ms (%.1f ms de processador)\n", fixos,
                        seguindo->ms, seguindo->cpuMs);
        }
    }
    return 0;
}
