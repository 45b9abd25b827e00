// Cold start of the program to its menu, on a database of a busy operator (10,000 jobs). Two
// measures:
// - BM_InicioPartes, in this process: the database's part of start-up step by step (the
//   compaction, the connection, the opening of every table object);
// - BM_InicioPrograma: the real program started afresh each time (AEROLAVRA_MEDIR_INICIO makes it
//   report its own parts on standard error once the menu's first frame is drawn, and end): from
//   the start of the process to the menu's first frame, with its objects, its database and the
//   menu's showing.
// Run it under xvfb-run -a on a machine without a display (else the offscreen platform is used).

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "banco_grande.h"
#include "util/sistema.h"

namespace {

using namespace aerolavra;
using Relogio = std::chrono::steady_clock;

double desde(Relogio::time_point inicio) {
    return std::chrono::duration<double, std::milli>(Relogio::now() - inicio).count();
}

// A base folder with the large database and the receiver's port set to playback, so that no
// notice about a missing receiver stands between the start and the menu.
struct BaseGrande {
    QTemporaryDir pasta;
    BaseGrande() {
        bench::preencher(pasta.path());
        TdmTabelas dm;
        dm.conectar(pasta.path());
        QSqlQuery(dm.adoConexao()).exec(QStringLiteral("UPDATE Hardware SET PortaGPS = 5"));
    }
};

void BM_InicioPartes(benchmark::State& state) {
    BaseGrande base;
    std::map<std::string, std::vector<double>> partes;
    for (auto _ : state) {
        TdmTabelas dm;
        const auto inicio = Relogio::now();
        auto passo = inicio;
        prepararPastaBanco(base.pasta.path());
        compactarBanco(base.pasta.path());
        partes["compactacao_ms"].push_back(desde(passo));
        passo = Relogio::now();
        dm.conectar(base.pasta.path());
        partes["conexao_ms"].push_back(desde(passo));
        passo = Relogio::now();
        dm.abrirTabelas();
        partes["tabelas_ms"].push_back(desde(passo));
        state.SetIterationTime(desde(inicio) / 1000.0);
        benchmark::DoNotOptimize(dm.tbTrabalho.quantidade());
    }
    for (const auto& [nome, valores] : partes) {
        state.counters[nome] = bench::mediana(valores);
    }
}
BENCHMARK(BM_InicioPartes)->UseManualTime()->Iterations(11)->Unit(benchmark::kMillisecond);

void BM_InicioPrograma(benchmark::State& state) {
    BaseGrande base;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("AEROLAVRA_HOME"), base.pasta.path());
    ambiente.insert(QStringLiteral("AEROLAVRA_MEDIR_INICIO"), QStringLiteral("1"));
    if (!temTela()) {
        ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    }
    const QRegularExpression relatorio(
        QStringLiteral(R"(inicio: objetos ([\d.]+) ms, banco ([\d.]+) ms, menu ([\d.]+) ms, total ([\d.]+) ms)"));

    std::map<std::string, std::vector<double>> partes;
    for (auto _ : state) {
        QProcess programa;
        programa.setProcessEnvironment(ambiente);
        const auto inicio = Relogio::now();
        programa.start(QStringLiteral(AEROLAVRA_EXECUTAVEL), {});
        QString erro;
        QRegularExpressionMatch achado;
        QElapsedTimer limite;
        limite.start();
        while (!(achado = relatorio.match(erro)).hasMatch() && limite.elapsed() < 30000 &&
               programa.state() != QProcess::NotRunning) {
            programa.waitForReadyRead(5);
            erro += QString::fromUtf8(programa.readAllStandardError());
        }
        const double ateMenu = desde(inicio);
        programa.waitForFinished(30000);
        erro += QString::fromUtf8(programa.readAllStandardError());
        if (!(achado = relatorio.match(erro)).hasMatch()) {
            state.SkipWithError(("sem relatório de início: " + erro.toStdString()).c_str());
            return;
        }
        state.SetIterationTime(ateMenu / 1000.0);
        partes["ate_menu_ms"].push_back(ateMenu);
        partes["objetos_ms"].push_back(achado.captured(1).toDouble());
        partes["banco_ms"].push_back(achado.captured(2).toDouble());
        partes["menu_ms"].push_back(achado.captured(3).toDouble());
        partes["total_ms"].push_back(achado.captured(4).toDouble());
    }
    for (const auto& [nome, valores] : partes) {
        state.counters[nome] = bench::mediana(valores);
    }
}
BENCHMARK(BM_InicioPrograma)->UseManualTime()->Iterations(11)->Unit(benchmark::kMillisecond);

} // namespace
