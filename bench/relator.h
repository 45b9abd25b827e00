#pragma once
// The console report of Google Benchmark, keeping the median of each benchmark (elapsed time,
// and the "cpu_ms" counter when it has one) for the ratios a program prints at its end.

#include <benchmark/benchmark.h>

#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "util/sistema.h"

namespace aerolavra::bench {

class RelatorMedianas : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.aggregate_name == "median") {
                medianas[run.run_name.function_name] = run.GetAdjustedRealTime();
                const auto cpu = run.counters.find("cpu_ms");
                if (cpu != run.counters.end()) {
                    cpus[run.run_name.function_name] = cpu->second;
                }
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // 0 when the benchmark did not run.
    double mediana(const std::string& nome) const { return valor(medianas, nome); }
    double cpu(const std::string& nome) const { return valor(cpus, nome); }

    std::map<std::string, double> medianas;
    std::map<std::string, double> cpus;

private:
    static double valor(const std::map<std::string, double>& mapa, const std::string& nome) {
        const auto achado = mapa.find(nome);
        return achado == mapa.end() ? 0.0 : achado->second;
    }
};

// The benchmarks that draw with GL need a display: false, with a word, when there is none.
inline bool exigirTela(const char* programa) {
    if (temTela()) {
        return true;
    }
    std::cerr << programa << " desenha com OpenGL: rode com xvfb-run -a\n";
    return false;
}

// The benchmarks chosen on the command line, reported through `relator`.
inline void rodar(int& argc, char** argv, RelatorMedianas& relator) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks(&relator);
    benchmark::Shutdown();
}

} // namespace aerolavra::bench
