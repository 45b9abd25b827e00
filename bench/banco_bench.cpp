// Start-up on a database of a busy operator (10,000 jobs, 20,000 phases, 2,000 clients): the
// folder's lock, SQLite's quick check, the compaction and the opening of every table object
// (the client list sorted by the names' comparison), against the engine's own VACUUM of the same
// file run by the sqlite3 program, measured side by side in one run.

#include <benchmark/benchmark.h>

#include <QDir>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "records/banco.h"
#include "records/dm_tabelas.h"

#include "banco_grande.h"

namespace {

using namespace aerolavra;
using Relogio = std::chrono::steady_clock;

void BM_InicioContraVacuo(benchmark::State& state) {
    QTemporaryDir pasta;
    const QString base = pasta.path();
    bench::preencher(base);
    const std::string vacuo = "sqlite3 '" + caminhoBanco(base).toStdString() + "' 'VACUUM'";

    std::vector<double> inicios;
    std::vector<double> vacuos;
    for (auto _ : state) {
        auto inicio = Relogio::now();
        if (std::system(vacuo.c_str()) != 0) {
            state.SkipWithError("sqlite3 VACUUM falhou");
            return;
        }
        vacuos.push_back(std::chrono::duration<double, std::milli>(Relogio::now() - inicio).count());

        TdmTabelas dm;
        inicio = Relogio::now();
        dm.iniciar(base);
        const double ms = std::chrono::duration<double, std::milli>(Relogio::now() - inicio).count();
        inicios.push_back(ms);
        state.SetIterationTime(ms / 1000.0);
        benchmark::DoNotOptimize(dm.tbTrabalho.quantidade());
    }
    state.counters["inicio_ms"] = bench::mediana(inicios);
    state.counters["vacuum_ms"] = bench::mediana(vacuos);
    state.counters["razao"] = bench::mediana(inicios) / bench::mediana(vacuos);
}
BENCHMARK(BM_InicioContraVacuo)->UseManualTime()->Iterations(21)->Unit(benchmark::kMillisecond);

} // namespace
