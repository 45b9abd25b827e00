// Start-up on a database of a busy operator (10,000 jobs, 20,000 phases, 2,000 clients): the
// folder's lock, SQLite's quick check, the compaction and the opening of every table object
// (the client list sorted by the names' comparison), against the engine's own VACUUM of the same
// file run by the sqlite3 program, measured side by side in one run.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "records/banco.h"
#include "records/dm_tabelas.h"

namespace {

using namespace aerolavra;
using Relogio = std::chrono::steady_clock;

void preencher(const QString& base) {
    TdmTabelas dm;
    dm.conectar(base);
    QSqlDatabase banco = dm.adoConexao();
    executarScript(banco, QStringLiteral(R"(
        BEGIN;
        WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000)
            INSERT INTO Cliente (IdCliente, Nome) SELECT i, 'Cliente ' || i FROM n;
        WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000)
            INSERT INTO Area (IdArea, IdCliente, Descricao) SELECT i, 1 + i % 2000, 'Talhão ' || i FROM n;
        WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 30)
            INSERT INTO Aviao (IdAviao, Prefixo, Aviao) SELECT i, 'PT-' || i, 'Ipanema' FROM n;
        WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 60)
            INSERT INTO Piloto (IdPiloto, Nome, DAC) SELECT i, 'Piloto ' || i, 100000 + i FROM n;
        WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000)
            INSERT INTO Trabalho (IdTrabalho, IdArea, IdAviao, IdPiloto, Produto, IdTipoVasao, Vasao, LarguraFaixa,
                                  OverSpray)
            SELECT i, 1 + i % 5000, 1 + i % 30, 1 + i % 60, 'Produto ' || (i % 40), 1 + i % 6, 30, 18.5, 10 FROM n;
        WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000)
            INSERT INTO FaseTrabalho (IdFaseTrabalho, IdTrabalho, IdPiloto, Idaviao, Data, LarguraFaixa)
            SELECT i, 1 + (i - 1) / 2, 1 + i % 60, 1 + i % 30,
                   datetime('2020-01-01 06:00:00', '+' || (i * 3) || ' hours'), 18.5 FROM n;
        UPDATE Trabalho SET Deletado = 'S' WHERE IdTrabalho % 50 = 0;
        COMMIT;
    )"));
}

double mediana(std::vector<double> valores) {
    std::sort(valores.begin(), valores.end());
    return valores[valores.size() / 2];
}

void BM_InicioContraVacuo(benchmark::State& state) {
    QTemporaryDir pasta;
    const QString base = pasta.path();
    preencher(base);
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
    state.counters["inicio_ms"] = mediana(inicios);
    state.counters["vacuum_ms"] = mediana(vacuos);
    state.counters["razao"] = mediana(inicios) / mediana(vacuos);
}
BENCHMARK(BM_InicioContraVacuo)->UseManualTime()->Iterations(21)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication aplicacao(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
