// aerolavra-rtv relatorio: the operational report of a job of a base folder, as PDF.

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "comandos.h"
#include "records/banco.h"
#include "records/dm_tabelas.h"
#include "report/relatorio.h"
#include "util/texto.h"

namespace aerolavra::rtv {

int comandoRelatorio(const std::vector<std::string>& args) {
    std::string base;
    std::string saida;
    std::optional<std::int64_t> trabalho;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool temValor = i + 1 < args.size();
        if (a == "--base" && temValor) {
            base = args[++i];
        } else if (a == "--saida" && temValor) {
            saida = args[++i];
        } else if (a == "--trabalho" && temValor) {
            const auto id = textoParaInteiro(args[++i]);
            if (!id || *id < 1) {
                return erroUso("--trabalho precisa de um número de trabalho");
            }
            trabalho = *id;
        } else {
            return erroUso("opção desconhecida: " + a);
        }
    }
    if (base.empty() || !trabalho || saida.empty()) {
        return erroUso("relatorio precisa de --base, --trabalho e --saida");
    }
    if (!std::filesystem::exists(caminhoBanco(QString::fromStdString(base)).toStdString())) {
        std::fprintf(stderr, "aerolavra-rtv: não há banco de dados em %s\n", base.c_str());
        return saidaFalha;
    }
    // The track file is found where the program would find it: under this base folder.
    ::setenv("AEROLAVRA_HOME", base.c_str(), 1);
    // A page needs fonts, not a display.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    int argc = 1;
    char nome[] = "aerolavra-rtv";
    char* argv[] = {nome, nullptr};
    QGuiApplication aplicacao(argc, argv);
    try {
        TdmTabelas dm;
        dm.conectar(QString::fromStdString(base));
        std::error_code erro;
        const TResultadoRelatorio r = std::filesystem::is_directory(saida, erro)
                                          ? gravarRelatorioNaPasta(dm, *trabalho, saida)
                                          : gravarRelatorioTrabalho(dm, *trabalho, saida);
        if (!r.sucesso()) {
            std::fprintf(stderr, "aerolavra-rtv: %s\n", r.erro.c_str());
            return saidaFalha;
        }
        std::printf("%s\n", r.caminho.c_str());
        return 0;
    } catch (const ErroBanco& erro) {
        std::fprintf(stderr, "aerolavra-rtv: banco %s: %s\n", base.c_str(), erro.what());
        return saidaFalha;
    }
}

} // namespace aerolavra::rtv
