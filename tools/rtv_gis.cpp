// aerolavra-rtv exportar-gis: a track file as-applied for the office's GIS (KML, GeoJSON or
// shapefiles), with the job's records when a base folder and job are named; aerolavra-rtv area:
// the true sprayed area of a track file beside the panel's figure.

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "comandos.h"
#include "records/banco.h"
#include "records/dm_tabelas.h"
#include "report/exportacao_gis.h"
#include "track/carregamento.h"
#include "util/nome_arquivo.h"
#include "util/texto.h"

namespace aerolavra::rtv {

namespace {

std::optional<double> real(const std::string& texto) {
    return textoParaReal(ajustarSeparadorDecimal(texto));
}

// A destination that is a folder (KML and GeoJSON) gets a file named after the job, made safe.
std::string destinoFinal(const std::string& saida, FormatoGis formato, const std::string& nome) {
    std::error_code erro;
    const bool pasta = !saida.empty() && (saida.back() == '/' || std::filesystem::is_directory(saida, erro));
    if (formato == FormatoGis::shp || !pasta) {
        return saida;
    }
    std::string base = saida;
    while (base.size() > 1 && base.back() == '/') {
        base.pop_back();
    }
    return base + "/" + nomeArquivoSeguro(nome) + extensaoGis(formato);
}

std::string textoArea(const ResultadoArea& a) {
    return std::to_string(a.quantidadeFaixas) + " faixas\t" + formatarReal(a.hectaresPulverizados, 2) +
           " ha pulverizados\t" + formatarReal(a.hectaresSobreposicao, 2) + " ha sobrepostos (" +
           formatarReal(a.percentualSobreposicao, 1) + " %)\t" + formatarReal(a.hectaresPainel, 2) + " ha no painel";
}

} // namespace

int comandoArea(const std::vector<std::string>& args) {
    std::string arquivo;
    std::optional<double> largura;
    double overspray = 0;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if ((a == "--largura" || a == "--overspray") && i + 1 < args.size()) {
            const auto valor = real(args[++i]);
            if (!valor || *valor < 0 || (a == "--largura" && *valor == 0)) {
                return erroUso("valor inválido para " + a + ": " + args[i]);
            }
            if (a == "--largura") {
                largura = *valor;
            } else {
                overspray = *valor;
            }
        } else if (!a.empty() && a[0] != '-' && arquivo.empty()) {
            arquivo = a;
        } else {
            return erroUso("opção desconhecida: " + a);
        }
    }
    if (arquivo.empty() || !largura) {
        return erroUso("area precisa de ARQUIVO e --largura");
    }
    const auto trilha = carregarTrilha(arquivo, idDoNome(arquivo));
    if (!trilha) {
        std::fprintf(stderr, "aerolavra-rtv: não foi possível ler %s\n", arquivo.c_str());
        return saidaFalha;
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
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool temValor = i + 1 < args.size();
        if (a == "--saida" && temValor) {
            saida = args[++i];
        } else if (a == "--base" && temValor) {
            base = args[++i];
        } else if (a == "--formato" && temValor) {
            formato = formatoGis(args[++i]);
            if (!formato) {
                return erroUso("formato desconhecido: " + args[i] + " (kml, geojson ou shp)");
            }
        } else if (a == "--trabalho" && temValor) {
            const auto id = textoParaInteiro(args[++i]);
            if (!id || *id < 1) {
                return erroUso("--trabalho precisa de um número de trabalho");
            }
            trabalho = *id;
        } else if ((a == "--largura" || a == "--overspray") && temValor) {
            const auto valor = real(args[++i]);
            if (!valor || *valor < 0 || (a == "--largura" && *valor == 0)) {
                return erroUso("valor inválido para " + a + ": " + args[i]);
            }
            (a == "--largura" ? largura : overspray) = *valor;
        } else if (!a.empty() && a[0] != '-' && arquivo.empty()) {
            arquivo = a;
        } else {
            return erroUso("opção desconhecida: " + a);
        }
    }
    if (arquivo.empty() || !formato || saida.empty()) {
        return erroUso("exportar-gis precisa de ARQUIVO, --formato e --saida");
    }
    if (base.empty() != !trabalho) {
        return erroUso("--base e --trabalho vão juntos");
    }
    if (!largura && base.empty()) {
        return erroUso("exportar-gis precisa de --largura (ou de --base e --trabalho)");
    }

    std::optional<TDadosTrabalho> dados;
    if (!base.empty()) {
        if (!std::filesystem::exists(caminhoBanco(QString::fromStdString(base)).toStdString())) {
            std::fprintf(stderr, "aerolavra-rtv: não há banco de dados em %s\n", base.c_str());
            return saidaFalha;
        }
        int argc = 1;
        char nome[] = "aerolavra-rtv";
        char* argv[] = {nome, nullptr};
        QCoreApplication aplicacao(argc, argv);
        try {
            TdmTabelas dm;
            dm.conectar(QString::fromStdString(base));
            dados = lerDadosTrabalho(dm, *trabalho);
        } catch (const ErroBanco& erro) {
            std::fprintf(stderr, "aerolavra-rtv: banco %s: %s\n", base.c_str(), erro.what());
            return saidaFalha;
        }
        if (!dados) {
            std::fprintf(stderr, "aerolavra-rtv: trabalho %lld não encontrado\n", static_cast<long long>(*trabalho));
            return saidaFalha;
        }
    }

    const auto trilha = carregarTrilha(arquivo, trabalho ? std::to_string(*trabalho) : idDoNome(arquivo));
    if (!trilha) {
        std::fprintf(stderr, "aerolavra-rtv: não foi possível ler %s\n", arquivo.c_str());
        return saidaFalha;
    }
    ParametrosGis parametros;
    parametros.formato = *formato;
    parametros.largura = largura ? *largura : dados->largura;
    parametros.overspray = overspray ? *overspray : (dados ? dados->overspray : 0.0);
    parametros.dados = dados ? &*dados : nullptr;
    const std::string nomeArquivo =
        dados ? nomeBaseCopia(*dados).toStdString() : std::filesystem::path(arquivo).stem().string();
    const std::string destino = destinoFinal(saida, *formato, nomeArquivo);

    const ResultadoGis r = exportarGis(trilha->leituras, parametros, destino);
    if (!r.sucesso()) {
        std::fprintf(stderr, "aerolavra-rtv: %s\n", r.erro.c_str());
        return saidaFalha;
    }
    std::printf("%zu pontos\t%s\t%s\n", r.pontos, textoArea(r.area).c_str(), destino.c_str());
    return 0;
}

} // namespace aerolavra::rtv
