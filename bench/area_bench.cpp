// The true sprayed area of a long job: 100,000 fixes of back-and-forth passes over a 2 km x 1 km
// field flown five times over (every spot sprayed again and again), and the demonstration's first
// flight. The coverage raster that measures the union against the exact polygon union (GEOS,
// through GDAL/OGR) of the same swaths: the counters give each one's area, and "diferenca_pct" the
// raster's difference from the exact union.

#include <benchmark/benchmark.h>

#include <ogr_geometry.h>

#include <memory>

#include "apoio/trilhas.h"
#include "area/area_real.h"
#include "voo_demo.h"

using namespace aerolavra;

namespace {

constexpr double largura = 20;

const TLeitura& trabalhoLongo() {
    static const TrilhaCarregada trilha = teste::trabalhoVaiVem(100000);
    return trilha.leituras;
}

const TLeitura& voo1() {
    static const TLeitura trilha = demo::leiturasVoo(1, "1");
    return trilha;
}

double uniaoExata(const std::vector<FaixaLocal>& faixas) {
    OGRMultiPolygon retangulos;
    for (const FaixaLocal& f : faixas) {
        auto anel = std::make_unique<OGRLinearRing>();
        for (std::size_t i = 0; i <= 4; ++i) {
            anel->addPoint(f.cantos[i % 4].leste, f.cantos[i % 4].norte);
        }
        OGRPolygon p;
        p.addRingDirectly(anel.release());
        retangulos.addGeometry(&p);
    }
    std::unique_ptr<OGRGeometry> uniao(retangulos.UnionCascaded());
    if (!uniao) {
        return 0;
    }
    if (wkbFlatten(uniao->getGeometryType()) == wkbPolygon) {
        return uniao->toPolygon()->get_Area();
    }
    return uniao->toMultiPolygon()->get_Area();
}

// The whole measure, as the report and the export take it: swaths, union, overlap.
void areaReal(benchmark::State& estado, const TLeitura& trilha) {
    ResultadoArea r;
    for (auto _ : estado) {
        r = calcularAreaReal(trilha, {largura, 0, 1});
        benchmark::DoNotOptimize(r);
    }
    estado.counters["fixos"] = static_cast<double>(trilha.size());
    estado.counters["faixas"] = static_cast<double>(r.quantidadeFaixas);
    estado.counters["uniao_ha"] = r.hectaresPulverizados;
    estado.counters["soma_ha"] = r.hectaresFaixas;
    estado.counters["painel_ha"] = r.hectaresPainel;
}

// The union alone, raster or exact, with the raster's difference from the exact one.
void uniao(benchmark::State& estado, const TLeitura& trilha, bool exata) {
    const TFaixasTrabalho faixas = faixasTrabalho(trilha, {largura, 0, 1});
    const double celula = celulaCobertura(faixas.larguraAumentada);
    double area = 0;
    for (auto _ : estado) {
        area = exata ? uniaoExata(faixas.faixas) : areaUniao(faixas.faixas, celula);
        benchmark::DoNotOptimize(area);
    }
    estado.counters["uniao_ha"] = area / 1e4;
    if (!exata) {
        const double referencia = uniaoExata(faixas.faixas);
        estado.counters["diferenca_pct"] = (area - referencia) / referencia * 100;
    }
}

} // namespace

BENCHMARK_CAPTURE(areaReal, trabalho_100000_fixos, trabalhoLongo())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(areaReal, voo_demonstracao, voo1())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(uniao, raster_100000_fixos, trabalhoLongo(), false)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(uniao, exata_100000_fixos, trabalhoLongo(), true)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(uniao, raster_voo_demonstracao, voo1(), false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(uniao, exata_voo_demonstracao, voo1(), true)->Unit(benchmark::kMillisecond)->Iterations(3);
