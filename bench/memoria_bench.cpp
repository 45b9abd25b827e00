// Heap held by a loaded track: 100,000 stored fixes, as the loader keeps them. Every allocation
// of this program is counted as the allocator really hands it out (usable size plus its 8-byte
// chunk header), so the figure is what the panel's memory pays, not just what was asked for.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <malloc.h>
#include <new>
#include <string>

#include "gps/sentencas.h"
#include "track/arquivo_trabalho.h"

// Replacing the global allocation functions is the point of this program.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
std::size_t bytesHeap = 0;
std::size_t bytesDoBloco(void* p) {
    return malloc_usable_size(p) + sizeof(std::size_t);
}
} // namespace

void* operator new(std::size_t tamanho) {
    void* p = std::malloc(tamanho == 0 ? 1 : tamanho);
    if (p == nullptr) {
        throw std::bad_alloc();
    }
    bytesHeap += bytesDoBloco(p);
    return p;
}
void* operator new[](std::size_t tamanho) {
    return operator new(tamanho);
}
void operator delete(void* p) noexcept {
    if (p != nullptr) {
        bytesHeap -= bytesDoBloco(p);
        std::free(p);
    }
}
void operator delete[](void* p) noexcept {
    operator delete(p);
}
void operator delete(void* p, std::size_t) noexcept {
    operator delete(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    operator delete(p);
}

using namespace aerolavra;

void BM_MemoriaTrilha100k(benchmark::State& estado) {
    constexpr int fixos = 100000;
    double bytesPorFixo = 0;
    for (auto _ : estado) {
        estado.PauseTiming();
        const std::size_t antes = bytesHeap;
        estado.ResumeTiming();
        TLeitura leituras;
        for (int i = 0; i < fixos; ++i) {
            // A stored record as the loader reads it back: about 48 characters.
            const std::string registro = "$GPGGA,,22" + std::to_string(10 + i % 50) + "." +
                                         std::to_string(1000 + i % 9000) + ",S,047" + std::to_string(10 + i % 40) +
                                         "." + std::to_string(1000 + i % 8999) + ",W,1,,,,,,,,,,,,," +
                                         (i % 3 ? "1" : "0");
            adicionarLeitura(leituras, std::make_unique<TGGA>(registro, registro.back() != '1', "57"));
        }
        estado.PauseTiming();
        // Temporaries are already freed: what is left is the track, its spare capacity included.
        bytesPorFixo = static_cast<double>(bytesHeap - antes) / fixos;
        benchmark::DoNotOptimize(leituras.data());
        liberarLeituras(leituras);
        estado.ResumeTiming();
    }
    estado.counters["bytes_heap_por_fixo"] = bytesPorFixo;
}
BENCHMARK(BM_MemoriaTrilha100k)->Unit(benchmark::kMillisecond)->Iterations(3);
