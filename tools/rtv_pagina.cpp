// aerolavra-rtv pagina: the picture page of a recorded job, as "Copiar" on the job viewer makes
// it, without the screens: the job's row from the database of a base folder, its track file from
// that folder's trabalhos/, the map drawn offscreen. It draws with GL, so it needs a display
// server (xvfb-run on a machine without one).

#include <QFileInfo>
#include <QGuiApplication>

#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "comandos.h"
#include "map/gl/contexto_gl.h"
#include "map/gl/trabalho_gl.h"
#include "platform/dialogos.h"
#include "platform/localizar_trabalho.h"
#include "platform/pagina_mapa.h"
#include "records/banco.h"
#include "records/dm_tabelas.h"
#include "screens/viewer/estado_visualizacao.h"
#include "util/texto.h"

namespace aerolavra::rtv {

namespace {

// Nobody to ask: notices go to standard error.
class DialogosConsole : public TDialogos {
public:
    void aviso(const QString& texto) override { std::cerr << "aerolavra-rtv: " << texto.toStdString() << "\n"; }
    int confirmar(const QString&) override { return cancelado; }
    std::optional<QString> teclado(const QString&, const QString&, const QString&, bool, bool) override {
        return std::nullopt;
    }
    void mostrarAguarde() override {}
    void fecharAguarde() override {}
};

int falhar(const std::string& texto) {
    std::cerr << "aerolavra-rtv: " << texto << "\n";
    return saidaFalha;
}

} // namespace

int comandoPagina(const std::vector<std::string>& args) {
    std::string base;
    std::string saida;
    std::optional<std::int32_t> trabalho;
    std::optional<std::int32_t> grade;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool temValor = i + 1 < args.size();
        if (a == "--base" && temValor) {
            base = args[++i];
        } else if (a == "--saida" && temValor) {
            saida = args[++i];
        } else if ((a == "--trabalho" || a == "--grade") && temValor) {
            const auto valor = textoParaInteiro(args[++i]);
            if (!valor || *valor < 0) {
                return erroUso("valor inválido para " + a + ": " + args[i]);
            }
            (a == "--trabalho" ? trabalho : grade) = *valor;
        } else {
            return erroUso("opção desconhecida: " + a);
        }
    }
    if (base.empty() || !trabalho || saida.empty()) {
        return erroUso("pagina precisa de --base, --trabalho e --saida");
    }
    const QString pasta = QString::fromStdString(base);
    if (!QFileInfo::exists(caminhoBanco(pasta))) {
        return falhar("não há banco de dados em " + base);
    }
    if (!temTela()) {
        return falhar("pagina desenha com OpenGL e precisa de um servidor gráfico; sem tela, rode com xvfb-run -a");
    }
    qputenv("AEROLAVRA_HOME", QFile::encodeName(pasta)); // where the job's track file is
    static int argc = 1;
    static char nome[] = "aerolavra-rtv";
    static char* argv[] = {nome, nullptr};
    QGuiApplication aplicacao(argc, argv);

    try {
        TdmTabelas dm;
        dm.conectar(pasta);
        dm.abrirTabelas();
        DialogosConsole dialogos;
        TLocalizarTrabalho localizar(dm, dialogos);
        localizar.definirProcessarEventos({});
        const QString id = QString::number(*trabalho);
        localizar.qrListaTrabalhos.abrir();
        if (localizar.qrListaTrabalhos.vazio()) {
            return falhar("trabalho " + id.toStdString() + " não encontrado");
        }
        localizar.localizarNaLista(id);
        if (localizar.qrListaTrabalhos.texto(QStringLiteral("T.IdTrabalho")) != id) {
            return falhar("trabalho " + id.toStdString() + " não encontrado");
        }
        if (!localizar.lerArquivo(id)) {
            return saidaFalha; // the notice named the missing file
        }
        TEstadoVisualizacao estado;
        estado.mostrar(lerTrabalhoLista(localizar.qrListaTrabalhos),
                       grade.value_or(dm.configuracaoInteira(QStringLiteral("Grade"))),
                       dm.configuracaoInteira(QStringLiteral("TaxaAtualizacao")));

        TContextoMapa contexto;
        const bool pronto = contexto.inicializar(
            ladoMapaPagina, ladoMapaPagina, janelaTrabalho(localizar.extensaoCarregada, estado.trabalho().larguraFaixa),
            [](const std::string& texto, const std::string& titulo) { falhar(titulo + ": " + texto); });
        if (!pronto) {
            return saidaFalha;
        }
        estado.distanciaPulverizada = desenharTrabalho(localizar.leiturasVisualizacao, estado.semiTransparente(),
                                                       estado.parametros(localizar.extensaoCarregada));
        QString erro;
        if (!gravarJpeg(desenharPagina(estado.dadosPagina(), contexto.imagem()), QString::fromStdString(saida), 100,
                        &erro)) {
            return falhar("não foi possível gravar " + saida + ": " + erro.toStdString());
        }
        std::cout << localizar.leiturasVisualizacao.size() << " pontos\t" << estado.textoArea().toStdString() << "\t"
                  << nomeBasePagina(estado.dadosPagina()).toStdString() << ".jpg\n";
        return 0;
    } catch (const ErroBanco& erro) {
        return falhar(std::string("banco de dados: ") + erro.what());
    }
}

} // namespace aerolavra::rtv
