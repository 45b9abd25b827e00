// aerolavra-rtv exportar, importar and limpar: the operations of the transfer screens on a base
// folder, for the office, installers and tests. Each prints one line per job or file and ends
// with 1 when anything failed.

#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>

#include "aplicacao_rtv.h"
#include "comandos.h"
#include "records/dm_tabelas.h"
#include "transfer/exportacao.h"
#include "transfer/importacao.h"
#include "transfer/limpeza.h"
#include "util/pastas.h"

namespace aerolavra::rtv {

namespace {

// The options every one of these commands may take; the rest are the command's own.
struct Opcoes {
    // Required by every command.
    std::string base;
    // Used only by exportar.
    std::string destino;
    // Empty means every exportable job.
    std::vector<std::int64_t> trabalhos;
    // Plain words given to importar, each a file or a folder.
    std::vector<std::string> arquivos;
    // Stays unset until --trabalhos (false) or --tudo (true) is seen; limpar refuses to run while
    // it is unset.
    std::optional<bool> limparTudo;
};

// Builds the option list for the command, reads the arguments and checks the required options. It
// returns the options, or nullopt with status set to the exit code.
std::optional<Opcoes> lerOpcoes(const std::string& comando, const std::vector<std::string>& args, int& status) {
    Opcoes o;
    std::vector<TOpcao> opcoes = {opcaoTexto("--base", o.base)};
    std::function<bool(const std::string&)> palavra;
    if (comando == "exportar") {
        opcoes.push_back(opcaoTexto("--destino", o.destino));
        opcoes.push_back(opcaoTrabalho(o.trabalhos));
    } else if (comando == "limpar") {
        // --trabalhos and --tudo are registered as two flags that share one handler, differing
        // only in the value they record.
        for (const bool tudo : {false, true}) {
            const auto escolher = [&o, tudo](const std::string&) -> std::optional<std::string> {
                // Whichever flag comes second is refused, so "--tudo --trabalhos" and also "--tudo
                // --tudo" both fail.
                if (o.limparTudo) {
                    return "limpar leva --trabalhos ou --tudo, não os dois";
                }
                o.limparTudo = tudo;
                return std::nullopt;
            };
            opcoes.push_back({tudo ? "--tudo" : "--trabalhos", escolher, false});
        }
    } else if (comando == "importar") {
        // Words not starting with '-' are collected as files to import; a word that starts with
        // '-' is not taken here.
        palavra = [&o](const std::string& a) {
            if (a.starts_with("-")) {
                return false;
            }
            o.arquivos.push_back(a);
            return true;
        };
    }
    // palavra is left empty unless the command is importar.
    status = lerArgumentos(args, opcoes, palavra);
    if (status != 0) {
        return std::nullopt;
    }
    // Only the first missing requirement is reported, checked in this order.
    if (o.base.empty()) {
        status = erroUso(comando + " precisa de --base PASTA");
    } else if (comando == "exportar" && o.destino.empty()) {
        status = erroUso("exportar precisa de --destino PASTA");
    } else if (comando == "importar" && o.arquivos.empty()) {
        status = erroUso("importar precisa de pelo menos um ARQUIVO.rtv");
    } else if (comando == "limpar" && !o.limparTudo) {
        status = erroUso("limpar precisa de --trabalhos ou --tudo");
    } else {
        return o;
    }
    return std::nullopt;
}

// With no --trabalhos, every exportable job is chosen. Otherwise each id is looked up among the
// exportable jobs. An id that is not found prints a failure line and marks the run as failed, but
// the ids that were found are still exported.
int exportar(TdmTabelas& dm, const Opcoes& o) {
    std::vector<TTrabalhoExportacao> escolhidos;
    bool falhou = false;
    const std::vector<TTrabalhoExportacao> ativos = trabalhosExportaveis(dm);
    if (o.trabalhos.empty()) {
        escolhidos = ativos;
    }
    for (const std::int64_t id : o.trabalhos) {
        const auto achado = std::find_if(ativos.begin(), ativos.end(),
                                         [&](const TTrabalhoExportacao& t) { return t.idTrabalho == id; });
        if (achado == ativos.end()) {
            std::printf("falha\t%lld\ttrabalho não encontrado\n", static_cast<long long>(id));
            falhou = true;
        } else {
            escolhidos.push_back(*achado);
        }
    }
    const TRelatorioExportacao relatorio = exportarTrabalhos(escolhidos, o.destino);
    // A destination folder error stops the command before any per-job line is printed.
    if (!relatorio.erroPasta.empty()) {
        std::printf("falha\t%s\n", relatorio.erroPasta.c_str());
        return saidaFalha;
    }
    for (const TResultadoExportacao& r : relatorio.trabalhos) {
        std::printf("%s\t%lld\t%s\n", r.copiado() ? "ok" : "falha", static_cast<long long>(r.idTrabalho),
                    r.copiado() ? r.arquivo.c_str() : r.erro.c_str());
    }
    // Printed only when nothing was chosen and no id failed, for example when the database has no
    // exportable jobs and no ids were given.
    if (escolhidos.empty() && !falhou) {
        std::printf("nenhum trabalho\n");
    }
    return falhou || !relatorio.sucesso() ? saidaFalha : 0;
}

int importar(TdmTabelas& dm, const Opcoes& o) {
    // A folder stands for the pen-drive: every track file in it and its sub-folders.
    std::vector<std::string> arquivos;
    // Given paths keep their order, and each folder is replaced by the files found in it.
    for (const std::string& a : o.arquivos) {
        std::error_code erro;
        if (std::filesystem::is_directory(a, erro)) {
            const auto achados = listarArquivosImportacao(a);
            arquivos.insert(arquivos.end(), achados.begin(), achados.end());
        } else {
            arquivos.push_back(a);
        }
    }
    const TRelatorioImportacao relatorio = importarArquivos(dm, arquivos);
    for (const TResultadoImportacao& r : relatorio.arquivos) {
        if (r.importado()) {
            std::printf("ok\t%s\t%lld\n", r.arquivo.c_str(), static_cast<long long>(r.idTrabalho));
        } else {
            std::printf("falha\t%s\t%s\n", r.arquivo.c_str(), r.erro.c_str());
        }
    }
    // Checked after the results, so an empty folder alone still prints "nenhum arquivo".
    if (arquivos.empty()) {
        std::printf("nenhum arquivo\n");
    }
    return relatorio.sucesso() ? 0 : saidaFalha;
}

int limpar(TdmTabelas& dm, const Opcoes& o) {
    const TResultadoLimpeza resultado = limparDados(dm, *o.limparTudo);
    // An error from limparDados means nothing was removed, so no tables or files are listed.
    if (!resultado.erro.empty()) {
        std::printf("falha\t%s\n", resultado.erro.c_str());
        std::printf("nada foi removido\n");
        return saidaFalha;
    }
    // The tables listed are the ones tabelasLimpeza names for the same choice of --tudo or
    // --trabalhos.
    for (const QString& tabela : tabelasLimpeza(*o.limparTudo)) {
        std::printf("tabela\t%s\tesvaziada\n", qPrintable(tabela));
    }
    for (const std::string& arquivo : resultado.arquivosRemovidos) {
        std::printf("removido\t%s\n", arquivo.c_str());
    }
    // A file that could not be removed is listed with its reason and makes the exit status a
    // failure.
    for (const auto& [arquivo, motivo] : resultado.arquivosNaoRemovidos) {
        std::printf("falha\t%s\t%s\n", arquivo.c_str(), motivo.c_str());
    }
    return resultado.sucesso() ? 0 : saidaFalha;
}

} // namespace

// Reads the options, connects to the base folder's database, opens its tables and runs exportar,
// importar or limpar.
int comandoTransferencia(const std::string& comando, const std::vector<std::string>& args) {
    int status = 0;
    const std::optional<Opcoes> opcoes = lerOpcoes(comando, args, status);
    if (!opcoes) {
        return status;
    }
    usarPastaBase(opcoes->base);
    const auto aplicacao = criarAplicacao(Tela::nenhuma);
    try {
        TdmTabelas dm;
        dm.conectar(QString::fromStdString(opcoes->base));
        dm.abrirTabelas();
        if (comando == "exportar") {
            return exportar(dm, *opcoes);
        }
        if (comando == "importar") {
            return importar(dm, *opcoes);
        }
        return limpar(dm, *opcoes);
    } catch (const ErroBanco& erro) {
        // Standard output is flushed first, so the result lines already printed come out before
        // the error message.
        std::fflush(stdout);
        std::fprintf(stderr, "aerolavra-rtv: banco %s: %s\n",
                     qPrintable(caminhoBanco(QString::fromStdString(opcoes->base))), erro.what());
        return saidaFalha;
    }
}

} // namespace aerolavra::rtv
