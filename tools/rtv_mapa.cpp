// aerolavra-rtv mapa: the picture of a recorded track as the job viewer shows it, without the
// screens. It draws with GL, so it needs a display server (xvfb-run on a machine without one).

#include <QImage>

#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "aplicacao_rtv.h"
#include "comandos.h"
#include "map/gl/contexto_gl.h"
#include "map/gl/trabalho_gl.h"
#include "track/carregamento.h"
#include "util/texto.h"

namespace aerolavra::rtv {

namespace {

constexpr int ladoMapa = 600; // the viewer's map panel

} // namespace

int comandoMapa(const std::vector<std::string>& args) {
    std::string arquivo;
    std::string saida;
    std::optional<double> largura;
    double overspray = 0;
    double grade = 0;
    bool percurso = false;
    bool semiTransparente = false;
    // Unlike area, --largura is not required to be more than 0 here.
    if (const int status =
            lerArgumentos(args,
                          {opcaoMarca("--percurso", percurso), opcaoMarca("--semitransparente", semiTransparente),
                           opcaoTexto("--saida", saida), opcaoReal("--largura", largura),
                           opcaoReal("--overspray", overspray), opcaoReal("--grade", grade)},
                          umArquivo(arquivo))) {
        return status;
    }
    if (arquivo.empty() || !largura || saida.empty()) {
        return erroUso("mapa precisa de ARQUIVO, --largura e --saida");
    }

    // The track is read before the GL application is created, so an unreadable file fails even
    // without a display server.
    auto trilha = carregarTrilha(arquivo, "");
    if (!trilha) {
        return falhar("não foi possível ler " + arquivo);
    }
    // The empty pointer means criarAplicacao has already reported the missing display server.
    const auto aplicacao = criarAplicacao(Tela::servidor, "mapa");
    if (!aplicacao) {
        return saidaFalha;
    }

    TContextoMapa contexto;
    // The square picture's window is computed from the track's extent and the width; context
    // errors are printed as "titulo: texto".
    const bool pronto = contexto.inicializar(
        ladoMapa, ladoMapa, janelaTrabalho(trilha->extensao, *largura),
        [](const std::string& texto, const std::string& titulo) { falhar(titulo + ": " + texto); });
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
    // --grade defaults to 0.
    parametros.escalaGrade = static_cast<float>(grade);
    // The returned figure is the sprayed length in metres, which the output below relies on.
    const double pulverizada = desenharTrabalho(trilha->leituras, semiTransparente, parametros);
    if (!contexto.imagem().save(QString::fromStdString(saida), "PNG")) {
        return falhar("não foi possível gravar " + saida);
    }
    // Area in hectares is metres times width divided by 10000: 5000 m at 20 m gives 100000 m²,
    // printed as 10.00 ha.
    std::cout << trilha->leituras.size() << " pontos\t" << formatarReal(pulverizada, 1) << " m pulverizados\t"
              << formatarReal(pulverizada * *largura / 10000.0, 2) << " ha\n";
    return 0;
}

} // namespace aerolavra::rtv
