// aerolavra-rtv exportar-gis: a track file as-applied for the office's GIS (KML, GeoJSON or
// shapefiles), with the job's records when a base folder and job are named; aerolavra-rtv area:
// the true sprayed area of a track file beside the panel's figure.

#include <cstdio>
#include <filesystem>
#include <optional>

#include "aplicacao_rtv.h"
#include "comandos.h"
#include "records/banco.h"
#include "records/dm_tabelas.h"
#include "report/exportacao_gis.h"
#include "track/carregamento.h"
#include "util/nome_arquivo.h"
#include "util/texto.h"

namespace aerolavra::rtv {

namespace {

// A destination that is a folder (KML and GeoJSON) gets a file named after the job, made safe.
std::string destinoFinal(const std::string& saida, FormatoGis formato, const std::string& nome) {
    // With an error_code, is_directory does not throw; a failed check counts as "not a folder".
    std::error_code erro;
    // A trailing "/" marks a folder even when the folder does not exist yet.
    const bool pasta = !saida.empty() && (saida.back() == '/' || std::filesystem::is_directory(saida, erro));
    // A shapefile destination is always used as given.
    if (formato == FormatoGis::shp || !pasta) {
        return saida;
    }
    std::string base = saida;
    // Trailing slashes are trimmed, but a lone "/" is kept: "saida//" becomes "saida", giving
    // "saida/<name><extension>".
    while (base.size() > 1 && base.back() == '/') {
        base.pop_back();
    }
    return base + "/" + nomeArquivoSeguro(nome) + extensaoGis(formato);
}

std::string textoArea(const ResultadoArea& a) {
    // Hectares are printed with two decimals and the overlap percentage with one.
    return std::to_string(a.quantidadeFaixas) + " faixas\t" + formatarReal(a.hectaresPulverizados, 2) +
           " ha pulverizados\t" + formatarReal(a.hectaresSobreposicao, 2) + " ha sobrepostos (" +
           formatarReal(a.percentualSobreposicao, 1) + " %)\t" + formatarReal(a.hectaresPainel, 2) + " ha no painel";
}

} // namespace

int comandoArea(const std::vector<std::string>& args) {
    std::string arquivo;
    std::optional<double> largura;
    double overspray = 0;
    if (const int status = lerArgumentos(
            args, {opcaoReal("--largura", largura, true), opcaoReal("--overspray", overspray)}, umArquivo(arquivo))) {
        return status;
    }
    if (arquivo.empty() || !largura) {
        return erroUso("area precisa de ARQUIVO e --largura");
    }
    // The job number is taken from the file name, for example "trabalho57.rtv" gives 57.
    const auto trilha = carregarTrilha(arquivo, idDoNome(arquivo));
    if (!trilha) {
        return falhar("não foi possível ler " + arquivo);
    }
    const ResultadoArea r = calcularAreaReal(trilha->leituras, {*largura, overspray, 1});
    std::printf("%zu pontos\t%s\n", trilha->leituras.size(), textoArea(r).c_str());
    return 0;
}

int comandoGis(const std::vector<std::string>& args) {
    std::string arquivo;
    std::string saida;
    std::string base;
    std::optional<std::int64_t> trabalho;
    std::optional<double> largura;
    std::optional<double> overspray;
    std::optional<FormatoGis> formato;
    // formatoGis leaves `formato` empty for unknown text, and this reader turns that into a usage
    // error.
    const TOpcao opcaoFormato = {"--formato", [&formato](const std::string& valor) -> std::optional<std::string> {
                                     formato = formatoGis(valor);
                                     if (!formato) {
                                         return "formato desconhecido: " + valor + " (kml, geojson ou shp)";
                                     }
                                     return std::nullopt;
                                 }};
    if (const int status = lerArgumentos(args,
                                         {opcaoTexto("--saida", saida), opcaoTexto("--base", base), opcaoFormato,
                                          opcaoTrabalho(trabalho), opcaoReal("--largura", largura, true),
                                          opcaoReal("--overspray", overspray)},
                                         umArquivo(arquivo))) {
        return status;
    }
    if (arquivo.empty() || !formato || saida.empty()) {
        return erroUso("exportar-gis precisa de ARQUIVO, --formato e --saida");
    }
    // This is true when exactly one of the two is given. With --base but no --trabalho, false !=
    // true, so the command stops.
    if (base.empty() != !trabalho) {
        return erroUso("--base e --trabalho vão juntos");
    }
    // Without --largura, the width must come from the job's records.
    if (!largura && base.empty()) {
        return erroUso("exportar-gis precisa de --largura (ou de --base e --trabalho)");
    }

    std::optional<TDadosTrabalho> dados;
    if (!base.empty()) {
        // bancoExiste prints its own message, so only the status is returned here.
        if (!bancoExiste(base)) {
            return saidaFalha;
        }
        // The application object lives to the end of this block, for as long as the database is
        // used.
        const auto aplicacao = criarAplicacao(Tela::nenhuma);
        try {
            TdmTabelas dm;
            dm.conectar(QString::fromStdString(base));
            dados = lerDadosTrabalho(dm, *trabalho);
        } catch (const ErroBanco& erro) {
            return falhar("banco " + base + ": " + erro.what());
        }
        if (!dados) {
            return falhar("trabalho " + std::to_string(*trabalho) + " não encontrado");
        }
    }

    // A --trabalho number takes precedence over the number in the file name.
    const auto trilha = carregarTrilha(arquivo, trabalho ? std::to_string(*trabalho) : idDoNome(arquivo));
    if (!trilha) {
        return falhar("não foi possível ler " + arquivo);
    }
    ParametrosGis parametros;
    parametros.formato = *formato;
    // When `largura` is empty, the check above guarantees that `base` was named and `dados` was
    // found, so dereferencing `dados` here is reached only with a job.
    parametros.largura = largura ? *largura : dados->largura;
    // Overspray comes from the option first, then the job's records, and otherwise 0.
    parametros.overspray = overspray ? *overspray : (dados ? dados->overspray : 0.0);
    // This points into `dados`, which outlives the exportarGis call below.
    parametros.dados = dados ? &*dados : nullptr;
    // Without job records, the name is the file stem: "voos/trabalho57.rtv" gives "trabalho57".
    const std::string nomeArquivo =
        dados ? nomeBaseCopia(*dados).toStdString() : std::filesystem::path(arquivo).stem().string();
    // For a folder destination, the job name is turned into a file name there.
    const std::string destino = destinoFinal(saida, *formato, nomeArquivo);

    const ResultadoGis r = exportarGis(trilha->leituras, parametros, destino);
    if (!r.sucesso()) {
        return falhar(r.erro);
    }
    std::printf("%zu pontos\t%s\t%s\n", r.pontos, textoArea(r.area).c_str(), destino.c_str());
    return 0;
}

} // namespace aerolavra::rtv
