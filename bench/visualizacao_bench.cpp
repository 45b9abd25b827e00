// Opening the job viewer on a long job: the track file of 100,000 records loaded, the viewer
// shown and its first frame drawn, against bare decoding of the same file ("aerolavra-rtv
// decifrar", and the same decoding in this process). Needs a display with GL (xvfb-run -a).
// Prints the medians and the ratios at the end.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <sys/resource.h>

#include "apoio/dialogos_mudos.h"
#include "apoio/trabalhos.h"
#include "platform/localizar_trabalho.h"
#include "relator.h"
#include "screens/base/formatos.h"
#include "screens/viewer/visualizar_trabalho.h"
#include "track/carregamento.h"
#include "util/sistema.h"

using namespace aerolavra;

namespace {

constexpr std::size_t registros = 100000;

// A base folder with one job whose track file holds 100,000 records of back-and-forth passes.
struct Base {
    QTemporaryDir pasta;
    TdmTabelas dm;
    teste::TDialogosMudos dialogos;
    std::unique_ptr<TLocalizarTrabalho> localizar;
    std::string arquivo;

    Base() {
        dialogos.avisar = [](const QString& texto) { std::cerr << texto.toStdString() << "\n"; };
        qputenv("AEROLAVRA_HOME", QFile::encodeName(pasta.path()));
        dm.iniciar(pasta.path());
        teste::inserirTrabalho(dm, {});
        dm.abrirTabelas();
        garantirPasta(pastaTrabalhos());
        std::vector<std::string> texto;
        for (const auto& fixo : teste::trabalhoVaiVem(registros).leituras) {
            texto.emplace_back(fixo->sentenca());
        }
        arquivo = caminhoArquivoTrabalho(1);
        teste::gravarTrilha(arquivo, texto);
        localizar = std::make_unique<TLocalizarTrabalho>(dm, dialogos);
        localizar->qrListaTrabalhos.abrir();
    }
};

Base& base() {
    static Base b;
    return b;
}

// Processor time in milliseconds, of this process or of the children it waited for: unlike the
// elapsed time it does not grow when other programs share the machine.
double cpuMs(int quem) {
    rusage uso{};
    getrusage(quem, &uso);
    return (static_cast<double>(uso.ru_utime.tv_sec + uso.ru_stime.tv_sec) * 1e3) +
           static_cast<double>(uso.ru_utime.tv_usec + uso.ru_stime.tv_usec) / 1e3;
}

void contarCpu(benchmark::State& estado, int quem, double inicio) {
    estado.counters["cpu_ms"] = (cpuMs(quem) - inicio) / static_cast<double>(estado.iterations());
}

// The track tool decoding the file, as the operator would run it.
void decifrar(benchmark::State& estado) {
    const std::string comando = std::string("'") + AEROLAVRA_RTV + "' decifrar '" + base().arquivo + "' > /dev/null";
    const double inicio = cpuMs(RUSAGE_CHILDREN);
    for (auto _ : estado) {
        if (std::system(comando.c_str()) != 0) {
            estado.SkipWithError("aerolavra-rtv decifrar falhou");
            return;
        }
    }
    contarCpu(estado, RUSAGE_CHILDREN, inicio);
}

// The same decoding without a process of its own: every record unscrambled and checked.
void decifrarEmProcesso(benchmark::State& estado) {
    const double inicio = cpuMs(RUSAGE_SELF);
    for (auto _ : estado) {
        std::size_t bytes = 0;
        lerRegistros(base().arquivo, [&](std::string_view plano) { bytes += plano.size(); });
        benchmark::DoNotOptimize(bytes);
    }
    contarCpu(estado, RUSAGE_SELF, inicio);
}

// What "Visualizar" does before the viewer shows: the file read into fixes and the extent.
void carregar(benchmark::State& estado) {
    TLocalizarTrabalho& localizar = *base().localizar;
    double cpu = 0;
    for (auto _ : estado) {
        const double inicio = cpuMs(RUSAGE_SELF);
        if (!localizar.lerArquivo(QStringLiteral("1"))) {
            estado.SkipWithError("arquivo não lido");
            return;
        }
        cpu += cpuMs(RUSAGE_SELF) - inicio;
        estado.PauseTiming();
        localizar.liberarVisualizacao();
        estado.ResumeTiming();
    }
    estado.counters["cpu_ms"] = cpu / static_cast<double>(estado.iterations());
    estado.counters["fixos"] = static_cast<double>(registros);
}

// The loading core alone, without the events the screen lets run.
void carregarNucleo(benchmark::State& estado) {
    double cpu = 0;
    for (auto _ : estado) {
        const double inicio = cpuMs(RUSAGE_SELF);
        auto trilha = carregarTrilha(base().arquivo, "1");
        benchmark::DoNotOptimize(trilha->leituras.data());
        cpu += cpuMs(RUSAGE_SELF) - inicio;
    }
    estado.counters["cpu_ms"] = cpu / static_cast<double>(estado.iterations());
}

// From "Visualizar" to the viewer on the screen with its first frame drawn.
void abrirVisualizacao(benchmark::State& estado) {
    Base& b = base();
    TfmVisualizarTrabalho tela(b.dm, *b.localizar, b.dialogos);
    tela.podeFechar = true;
    for (auto _ : estado) {
        b.localizar->localizarNaLista(QStringLiteral("1"));
        QEventLoop espera;
        const auto ligacao = QObject::connect(tela.pnMapa, &QOpenGLWidget::frameSwapped, &espera, &QEventLoop::quit);
        QTimer::singleShot(10000, &espera, &QEventLoop::quit);
        b.localizar->lerArquivo(QStringLiteral("1"));
        tela.imgLogo->hide();
        tela.GLInit();
        tela.show();
        espera.exec();
        QObject::disconnect(ligacao);
        estado.PauseTiming();
        if (tela.estado().distanciaPulverizada <= 0) {
            estado.SkipWithError("nenhum quadro desenhado");
        }
        tela.hide(); // lets the track go, as "Voltar" does
        QApplication::processEvents();
        estado.ResumeTiming();
    }
}

} // namespace

BENCHMARK(decifrar)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);
BENCHMARK(decifrarEmProcesso)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);
BENCHMARK(carregar)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);
BENCHMARK(carregarNucleo)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);
BENCHMARK(abrirVisualizacao)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3)->Repetitions(5);

int main(int argc, char** argv) {
    if (!bench::exigirTela("bench_visualizacao")) {
        return 1;
    }
    QApplication aplicacao(argc, argv);
    definirFormatos();
    bench::RelatorMedianas relator;
    bench::rodar(argc, argv, relator);
    const auto razoes = [](const char* medida, double carga, double ferramenta, double emProcesso) {
        if (carga > 0 && ferramenta > 0) {
            std::printf("%s: carga de %zu registros %.1f ms; aerolavra-rtv decifrar %.1f ms (%.2f vezes); "
                        "decifrar no processo %.1f ms (%.2f vezes)\n",
                        medida, registros, carga, ferramenta, carga / ferramenta, emProcesso,
                        emProcesso > 0 ? carga / emProcesso : 0.0);
        }
    };
    razoes("tempo decorrido", relator.mediana("carregar"), relator.mediana("decifrar"),
           relator.mediana("decifrarEmProcesso"));
    razoes("tempo de processador", relator.cpu("carregar"), relator.cpu("decifrar"), relator.cpu("decifrarEmProcesso"));
    if (const double abertura = relator.mediana("abrirVisualizacao"); abertura > 0) {
        std::printf("visualização aberta com o primeiro quadro: %.1f ms\n", abertura);
    }
    return 0;
}
