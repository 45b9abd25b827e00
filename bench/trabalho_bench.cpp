// Frame time of the job screen's map on a long job: one whole frame (plan and GL) at 500 x 500
// pixels, with the delay and the job filter on, on the demonstration job flown again and again
// (its two flights in turn, every fix stored, five a second), cut where the aircraft is over the
// field with the valve open:
//   - the whole-job view, batched against the same frame in immediate mode (one glBegin/glEnd per
//     primitive, every segment sent), in the same run;
//   - following the aircraft at zoom 1 (a 500 m view), where only the segments that can reach the
//     view and are not buried under the fills of later ones are sent;
// for a job of 100,000 fixes and a 10-hour job of 180,000. Needs a display (xvfb-run -a). Prints
// the medians and the ratio at the end.

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <GL/gl.h>

#include <cstdio>
#include <ctime>
#include <map>
#include <string>

#include "map/gl/contexto_gl.h"
#include "relator.h"
#include "screens/job/quadro_trabalho.h"
#include "voo_demo.h"

using namespace aerolavra;

namespace {

constexpr int lado = 500;

struct Trabalho {
    TLeitura leituras;
    TExtensao extensao;
};

const Trabalho& trabalho(std::size_t fixos) {
    static std::map<std::size_t, Trabalho> trabalhos;
    auto i = trabalhos.find(fixos);
    if (i != trabalhos.end()) {
        return i->second;
    }
    Trabalho t;
    for (int voo = 1; t.leituras.size() < fixos; voo = voo % demo::quantidadeVoos + 1) {
        for (auto& fixo : demo::leiturasVoo(voo, "1")) {
            if (t.leituras.size() < fixos) {
                t.leituras.push_back(std::move(fixo));
            }
        }
    }
    while (t.leituras.back()->sprayFechado()) {
        t.leituras.pop_back();
    }
    for (const auto& fixo : t.leituras) {
        if (!fixo->sprayFechado()) {
            t.extensao.incluir(static_cast<const TGGA&>(*fixo).ponto());
        }
    }
    return trabalhos.emplace(fixos, std::move(t)).first->second;
}

enum class Vista { inteira, seguindo };

void quadro(benchmark::State& estado, Vista vista, ModoDesenho modo, std::size_t fixos) {
    const Trabalho& trilha = trabalho(fixos);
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
    e.largura = demo::larguraFaixaVoo;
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
    estado.counters["enviados"] = static_cast<double>(plano.segmentos.size() - plano.encobertos);
}

// The part of a frame done before GL, following at zoom 1: kept list, decisions, the cut to the
// view and the arrays.
void plano(benchmark::State& estado) {
    const Trabalho& trilha = trabalho(static_cast<std::size_t>(estado.range(0)));
    TEntradaQuadro e;
    e.leituras = &trilha.leituras;
    e.extensao = trilha.extensao;
    e.largura = demo::larguraFaixaVoo;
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

} // namespace

BENCHMARK(plano)->Arg(100000)->Arg(180000)->Unit(benchmark::kMillisecond);
// The job's size is part of each name, for the summary.
BENCHMARK_CAPTURE(quadro, inteiro_lote_100000, Vista::inteira, ModoDesenho::lote, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7);
BENCHMARK_CAPTURE(quadro, inteiro_imediato_100000, Vista::inteira, ModoDesenho::imediato, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3);
BENCHMARK_CAPTURE(quadro, seguindo_lote_100000, Vista::seguindo, ModoDesenho::lote, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7);
BENCHMARK_CAPTURE(quadro, inteiro_lote_180000, Vista::inteira, ModoDesenho::lote, 180000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7);
BENCHMARK_CAPTURE(quadro, inteiro_imediato_180000, Vista::inteira, ModoDesenho::imediato, 180000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3);
BENCHMARK_CAPTURE(quadro, seguindo_lote_180000, Vista::seguindo, ModoDesenho::lote, 180000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7);

int main(int argc, char** argv) {
    if (!bench::exigirTela("bench_trabalho")) {
        return 1;
    }
    QGuiApplication aplicacao(argc, argv);
    bench::RelatorMedianas relator;
    bench::rodar(argc, argv, relator);
    for (const std::string fixos : {"100000", "180000"}) {
        const std::string lote = "quadro/inteiro_lote_" + fixos;
        const std::string imediato = "quadro/inteiro_imediato_" + fixos;
        const std::string seguindo = "quadro/seguindo_lote_" + fixos;
        if (relator.mediana(lote) > 0 && relator.mediana(imediato) > 0) {
            std::printf("%s fixos, trabalho inteiro: mediana em lote %.1f ms (%.1f ms de processador), imediato "
                        "%.1f ms (%.1f), %.1f vezes mais rápido\n",
                        fixos.c_str(), relator.mediana(lote), relator.cpu(lote), relator.mediana(imediato),
                        relator.cpu(imediato), relator.mediana(imediato) / relator.mediana(lote));
        }
        if (relator.mediana(seguindo) > 0) {
            std::printf("%s fixos, seguindo o avião no zoom 1: mediana %.1f ms (%.1f ms de processador)\n",
                        fixos.c_str(), relator.mediana(seguindo), relator.cpu(seguindo));
        }
    }
    return 0;
}
