// aerolavra-rtv relatorio: the operational report of a job of a base folder, as PDF.

#include <cstdio>
#include <filesystem>
#include <optional>

#include "aplicacao_rtv.h"
#include "comandos.h"
#include "records/banco.h"
#include "records/dm_tabelas.h"
#include "report/relatorio.h"

namespace aerolavra::rtv {

// Needs --base, --trabalho and --saida. It connects to the folder's database, writes the job's
// report, prints the written path and returns 0. If the report fails, it reports the report's own
// error.
int comandoRelatorio(const std::vector<std::string>& args) {
    std::string base;
    std::string saida;
    std::optional<std::int64_t> trabalho;
    if (const int status =
            lerArgumentos(args, {opcaoTexto("--base", base), opcaoTexto("--saida", saida), opcaoTrabalho(trabalho)})) {
        return status;
    }
    if (base.empty() || !trabalho || saida.empty()) {
        return erroUso("relatorio precisa de --base, --trabalho e --saida");
    }
    if (!bancoExiste(base)) {
        return saidaFalha;
    }
    usarPastaBase(base);
    const auto aplicacao = criarAplicacao(Tela::foraDaTela);
    try {
        TdmTabelas dm;
        dm.conectar(QString::fromStdString(base));
        std::error_code erro;
        // An existing folder in --saida gets the report inside it. Any other path is taken as the
        // file itself, including one that does not exist or that cannot be checked, since
        // is_directory then returns false.
        const TResultadoRelatorio r = std::filesystem::is_directory(saida, erro)
                                          ? gravarRelatorioNaPasta(dm, *trabalho, saida)
                                          : gravarRelatorioTrabalho(dm, *trabalho, saida);
        if (!r.sucesso()) {
            return falhar(r.erro);
        }
        std::printf("%s\n", r.caminho.c_str());
        return 0;
    } catch (const ErroBanco& erro) {
        return falhar("banco " + base + ": " + erro.what());
    }
}

} // namespace aerolavra::rtv
