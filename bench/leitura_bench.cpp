// Lines per second through the whole reading loop with a job open, every fix stored and written
// to the track file, against the same stream cut into lines alone. The stream is 1,000,000 lines
// of what a receiver sends each second: a fix, course, date and the sentences the loop drops.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "recorder/leitura_gps.h"

namespace {

using namespace aerolavra;

constexpr int linhasDoFluxo = 1'000'000;

const std::string& fluxo() {
    static const std::string texto = [] {
        std::string t;
        char linha[160];
        for (int i = 0; i < linhasDoFluxo / 5; ++i) {
            const double minutos = 30.0 + (i % 20000) * 0.0005;
            std::snprintf(linha, sizeof linha,
                          "$GPGGA,%06d.00,22%07.4f,S,04715.5678,W,1,08,0.9,545.4,M,46.9,M,,*47\r\n", i % 240000,
                          minutos);
            t += linha;
            t += "$GPVTG,054.7,T,034.4,M,097.2,N,180.0,K*2C\r\n";
            t += "$GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1*39\r\n";
            t += "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A\r\n";
            t += "$GPZDA,201530.00,04,07,2002,00,00*60\r\n";
        }
        return t;
    }();
    return texto;
}

struct FonteFixa : TFonteLeitura {
    std::int32_t intervaloGravacao() override { return 1; }
    std::int32_t portaGPS() override { return 1; }
    std::int32_t rumoMagnetico() override { return -20; }
    std::string idTrabalho() override { return "57"; }
    bool lerSensorSpray() override { return false; }
};

// The stream is handed over in pieces of state.range(0) bytes, as a read of the serial port or of
// standard input delivers it. Each hand-over is one run of the loop, which ends with one flush of
// the track file to the disk: the piece size sets how many flushes the stream costs.
void BM_LacoCompletoComGravacao(benchmark::State& state) {
    const std::string& texto = fluxo();
    const auto pedaco = static_cast<std::size_t>(state.range(0));
    const std::string arquivo =
        (std::filesystem::temp_directory_path() / ("aerolavra-bench-" + std::to_string(::getpid()) + ".rtv")).string();
    std::uint64_t gravadas = 0;
    for (auto _ : state) {
        TEstadoGravacao estado;
        FonteFixa fonte;
        TLeituraGPS leitura(estado, fonte);
        abrirGravacao(estado, leitura, arquivo, true, {}, {});
        for (std::size_t i = 0; i < texto.size(); i += pedaco) {
            leitura.acrescentar(std::string_view(texto).substr(i, pedaco));
        }
        gravadas = leitura.leiturasGravadas();
        estado.encerrarGravacao();
    }
    std::filesystem::remove(arquivo);
    state.counters["linhas_por_s"] =
        benchmark::Counter(static_cast<double>(linhasDoFluxo) * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["gravadas"] = static_cast<double>(gravadas);
}
BENCHMARK(BM_LacoCompletoComGravacao)->Arg(65536)->Arg(4096)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SomenteCorteEmLinhas(benchmark::State& state) {
    const std::string& texto = fluxo();
    const auto pedaco = static_cast<std::size_t>(state.range(0));
    std::size_t linhas = 0;
    for (auto _ : state) {
        TBufferLinhas buffer;
        std::string linha;
        for (std::size_t i = 0; i < texto.size(); i += pedaco) {
            buffer.acrescentar(std::string_view(texto).substr(i, pedaco));
            while (buffer.proximaLinha(linha)) {
                ++linhas;
                benchmark::DoNotOptimize(linha.data());
            }
            buffer.compactar();
        }
    }
    state.counters["linhas_por_s"] =
        benchmark::Counter(static_cast<double>(linhasDoFluxo) * state.iterations(), benchmark::Counter::kIsRate);
    benchmark::DoNotOptimize(linhas);
}
BENCHMARK(BM_SomenteCorteEmLinhas)->Arg(65536)->Arg(4096)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
