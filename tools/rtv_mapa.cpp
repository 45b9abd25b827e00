// aerolavra-rtv mapa: the picture of a recorded track as the job viewer shows it, without the
// screens. It draws with GL, so it needs a display server (xvfb-run on a machine without one).

#include <QGuiApplication>
#include <QImage>

#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "comandos.h"
#include "map/gl/contexto_gl.h"
#include "map/gl/trabalho_gl.h"
#include "track/carregamento.h"
#include "util/texto.h"

namespace aerolavra::rtv {

namespace {

constexpr int ladoMapa = 600; // the viewer's map panel

std::optional<double> real(const std::string& texto) {
    return textoParaReal(ajustarSeparadorDecimal(texto));
}

} // namespace

int comandoMapa(const std::vector<std::string>& args) {
    std::string arquivo;
    std::string saida;
    std::optional<double> largura;
    double overspray = 0;
    double grade = 0;
    bool percurso = false;
    bool semiTransparente = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool temValor = i + 1 < args.size();
        if (a == "--percurso") {
            percurso = true;
        } else if (a == "--semitransparente") {
            semiTransparente = true;
        } else if (a == "--saida" && temValor) {
            saida = args[++i];
        } else if ((a == "--largura" || a == "--overspray" || a == "--grade") && temValor) {
            const auto valor = real(args[++i]);
            if (!valor || *valor < 0) {
                return erroUso("valor inválido para " + a + ": " + args[i]);
            }
            if (a == "--largura") {
                largura = *valor;
            } else if (a == "--overspray") {
                overspray = *valor;
            } else if (a == "--grade") {
                grade = *valor;
            }
        } else if (!a.empty() && a[0] != '-' && arquivo.empty()) {
            arquivo = a;
        } else {
            return erroUso("opção desconhecida: " + a);
        }
    }
    if (arquivo.empty() || !largura || saida.empty()) {
        return erroUso("mapa precisa de ARQUIVO, --largura e --saida");
    }

    auto trilha = carregarTrilha(arquivo, "");
    if (!trilha) {
        std::cerr << "aerolavra-rtv: não foi possível ler " << arquivo << "\n";
        return saidaFalha;
    }
    if (!temTela()) {
        std::cerr << "aerolavra-rtv: mapa desenha com OpenGL e precisa de um servidor gráfico; "
                     "sem tela, rode com xvfb-run -a\n";
        return saidaFalha;
    }
    static int argc = 1;
    static char nome[] = "aerolavra-rtv";
    static char* argv[] = {nome, nullptr};
    QGuiApplication aplicacao(argc, argv);

    TContextoMapa contexto;
    const bool pronto = contexto.inicializar(ladoMapa, ladoMapa, janelaTrabalho(trilha->extensao, *largura),
                                             [](const std::string& texto, const std::string& titulo) {
                                                 std::cerr << "aerolavra-rtv: " << titulo << ": " << texto << "\n";
                                             });
    if (!pronto) {
        return saidaFalha;
    }
    ParametrosTrabalho parametros;
    parametros.percurso = percurso;
    parametros.espacamentoGrade = 1;
    parametros.largura = *largura;
    parametros.overspray = overspray;
    parametros.taxaAtualizacao = 100; // what the panel uses: every fix is drawn
    parametros.extensao = trilha->extensao;
    parametros.escalaGrade = static_cast<float>(grade);
    const double pulverizada = desenharTrabalho(trilha->leituras, semiTransparente, parametros);
    if (!contexto.imagem().save(QString::fromStdString(saida), "PNG")) {
        std::cerr << "aerolavra-rtv: não foi possível gravar " << saida << "\n";
        return saidaFalha;
    }
    std::cout << trilha->leituras.size() << " pontos\t" << formatarReal(pulverizada, 1) << " m pulverizados\t"
              << formatarReal(pulverizada * *largura / 10000.0, 2) << " ha\n";
    return 0;
}

} // namespace aerolavra::rtv
