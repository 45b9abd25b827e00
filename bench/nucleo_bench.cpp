// Speed of the per-line work of the recorder and of reading track files back.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "gps/sentencas.h"
#include "track/arquivo_trabalho.h"
#include "track/cifra.h"
#include "util/texto.h"

using namespace aerolavra;

namespace {

// The four GGA sentences are built once, on the first call, and shared by every benchmark here;
// they differ in time precision, decimal places of the minutes, hemisphere and fields filled.
const std::vector<std::string>& sentencasGGA() {
    static const std::vector<std::string> sentencas = {
        "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47",
        "$GPGGA,175258.00,2230.12345,S,04715.56789,W,2,09,1.0,612.3,M,-5.2,M,2.0,0120*4B",
        "$GPGGA,201530.00,3757.98102,N,12234.11321,W,1,11,0.8,12.1,M,-32.0,M,,*6E",
        "$GPGGA,091122.20,1540.1234567,S,04750.7654321,W,1,07,1.4,1020.7,M,-11.3,M,,*59",
    };
    return sentencas;
}

// Cycles through the four sentences, so a quantity of 5 uses sentences 0, 1, 2, 3, 0, and turns
// each fix into the encrypted text of one track-file record.
std::vector<std::string> linhasRegistro(std::size_t quantidade) {
    std::vector<std::string> linhas;
    linhas.reserve(quantidade);
    for (std::size_t i = 0; i < quantidade; ++i) {
        const TGGA fixo(sentencasGGA()[i % sentencasGGA().size()], i % 3 == 0, "57");
        linhas.push_back(criptografar(textoRegistro(fixo, fixo.sprayFechado())));
    }
    return linhas;
}

} // namespace

// Constructing and validating a fix from a received sentence.
void BM_ConstruirValidarGGA(benchmark::State& estado) {
    const auto& sentencas = sentencasGGA();
    // The counter walks the four sentences in turn, so each run mixes their lengths and contents.
    std::size_t i = 0;
    for (auto _ : estado) {
        const TGGA fixo(sentencas[i++ % sentencas.size()], true, "57");
        benchmark::DoNotOptimize(fixo.isValida());
        benchmark::DoNotOptimize(fixo.ponto());
    }
    estado.SetItemsProcessed(static_cast<std::int64_t>(estado.iterations()));
}
BENCHMARK(BM_ConstruirValidarGGA);

// The whole path of a received line: filter, line tests, construction, validity.
void BM_LinhaRecebidaCompleta(benchmark::State& estado) {
    const auto& sentencas = sentencasGGA();
    std::vector<std::string> recebidas;
    for (const auto& s : sentencas) {
        // Each sentence gets the carriage return it arrives with, so filtrarSentenca works on the
        // line as received.
        recebidas.push_back(s + "\r");
    }
    std::size_t i = 0;
    for (auto _ : estado) {
        const std::string linha = filtrarSentenca(recebidas[i++ % recebidas.size()]);
        if (isApenasUmDollar(linha) && isQuantidadeVirgulaOk(linha, false)) {
            const auto mensagem = criarMensagem(linha, true, "57", -20);
            benchmark::DoNotOptimize(mensagem->isValida());
        }
    }
    estado.SetItemsProcessed(static_cast<std::int64_t>(estado.iterations()));
}
BENCHMARK(BM_LinhaRecebidaCompleta);

void BM_Descriptografar(benchmark::State& estado) {
    const auto linhas = linhasRegistro(1000);
    // The bytes are summed once, before timing: one iteration decodes all 1,000 lines, so
    // SetBytesProcessed multiplies that sum by the iterations.
    std::int64_t bytes = 0;
    for (const auto& l : linhas) {
        bytes += static_cast<std::int64_t>(l.size());
    }
    for (auto _ : estado) {
        for (const auto& l : linhas) {
            benchmark::DoNotOptimize(descriptografar(l));
        }
    }
    estado.SetBytesProcessed(bytes * static_cast<std::int64_t>(estado.iterations()));
}
BENCHMARK(BM_Descriptografar);

void BM_Criptografar(benchmark::State& estado) {
    std::vector<std::string> planos;
    std::int64_t bytes = 0;
    // The plain texts come from decrypting the same records, so encryption is timed on exactly the
    // text linhasRegistro produced, and the byte count is that of the plain text.
    for (const auto& l : linhasRegistro(1000)) {
        planos.push_back(descriptografar(l));
        bytes += static_cast<std::int64_t>(planos.back().size());
    }
    for (auto _ : estado) {
        for (const auto& p : planos) {
            benchmark::DoNotOptimize(criptografar(p));
        }
    }
    estado.SetBytesProcessed(bytes * static_cast<std::int64_t>(estado.iterations()));
}
BENCHMARK(BM_Criptografar);

// Appending one record to a track file, flushed to the disk as the recorder does (the file is
// made in the current folder, so run it on the disk that matters).
void BM_GravarRegistro(benchmark::State& estado) {
    // A relative path: the file lands in the current folder and is removed once the loop ends.
    const std::string caminho = "bench-gravar-registro.rtv";
    const auto linhas = linhasRegistro(1);
    const std::string plano = descriptografar(linhas.front());
    TArquivoTrabalho arquivo;
    if (!arquivo.criar(caminho, {}, {})) {
        estado.SkipWithError("cannot create the track file");
        return;
    }
    for (auto _ : estado) {
        // Every iteration appends one more record, so the file grows through the whole run.
        benchmark::DoNotOptimize(arquivo.gravarRegistro(plano));
    }
    arquivo.fechar();
    std::remove(caminho.c_str());
    estado.SetItemsProcessed(static_cast<std::int64_t>(estado.iterations()));
}
// Real time, because the flush to the disk is waiting that processor time would not count.
BENCHMARK(BM_GravarRegistro)->Unit(benchmark::kMicrosecond)->UseRealTime();
