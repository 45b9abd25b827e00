// aerolavra-rtv pagina: the picture page of a recorded job, as "Copiar" on the job viewer makes
// it, without the screens: the job's row from the database of a base folder, its track file from
// that folder's trabalhos/, the map drawn offscreen. It draws with GL, so it needs a display
// server (xvfb-run on a machine without one).

#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "aplicacao_rtv.h"
#include "comandos.h"
#include "map/gl/contexto_gl.h"
#include "map/gl/trabalho_gl.h"
#include "platform/dialogos.h"
#include "platform/localizar_trabalho.h"
#include "platform/pagina_mapa.h"
#include "records/banco.h"
#include "records/dm_tabelas.h"
#include "screens/viewer/estado_visualizacao.h"

namespace aerolavra::rtv {

namespace {

// Nobody to ask: notices go to standard error.
class DialogosConsole : public TDialogos {
public:
    // Each notice goes through falhar, so a notice raised while finding or reading the job, such
    // as the missing track file, reaches the user even though no dialog can be shown.
    void aviso(const QString& texto) override { falhar(texto.toStdString()); }
    // With nobody to answer, every confirmation returns cancelado, so any step that asks before
    // going on takes its cancel path.
    int confirmar(const QString&) override { return cancelado; }
    // Keyboard prompts get no text back, as if each one had been dismissed.
    std::optional<QString> teclado(const QString&, const QString&, const QString&, bool, bool) override {
        return std::nullopt;
    }
    // There is no screen for a waiting indicator, so both calls do nothing.
    void mostrarAguarde() override {}
    void fecharAguarde() override {}
};

} // namespace

// Checks the arguments and the base folder before creating the application or touching the
// database. It then finds the job in the job list, loads its track file, fills the viewer state,
// draws the map offscreen and writes the page as JPEG. On success it prints the point count, the
// area text and the page's file name, separated by tabs, and returns 0.
int comandoPagina(const std::vector<std::string>& args) {
    std::string base;
    std::string saida;
    std::optional<std::int32_t> trabalho;
    std::optional<std::int32_t> grade;
    // A nonzero status from lerArgumentos means the arguments were refused, and it becomes the
    // command's exit code.
    if (const int status =
            lerArgumentos(args, {opcaoTexto("--base", base), opcaoTexto("--saida", saida),
                                 opcaoInteiro("--trabalho", trabalho), opcaoInteiro("--grade", grade)})) {
        return status;
    }
    // --grade is the only optional option; without it the Grade setting of the database is used.
    if (base.empty() || !trabalho || saida.empty()) {
        return erroUso("pagina precisa de --base, --trabalho e --saida");
    }
    if (!bancoExiste(base)) {
        return saidaFalha;
    }
    // The base folder is set before the application is created, the same order every command here
    // keeps.
    usarPastaBase(base);
    const auto aplicacao = criarAplicacao(Tela::servidor, "pagina");
    if (!aplicacao) {
        return saidaFalha;
    }
    const QString pasta = QString::fromStdString(base);

    try {
        TdmTabelas dm;
        dm.conectar(pasta);
        dm.abrirTabelas();
        DialogosConsole dialogos;
        TLocalizarTrabalho localizar(dm, dialogos);
        // An empty function is given, so no event processing runs while the list is searched and
        // the file is read.
        localizar.definirProcessarEventos({});
        const QString id = QString::number(*trabalho);
        localizar.qrListaTrabalhos.abrir();
        // An empty job list cannot hold the job, so this is checked before searching it.
        if (localizar.qrListaTrabalhos.vazio()) {
            return falhar("trabalho " + id.toStdString() + " não encontrado");
        }
        localizar.localizarNaLista(id);
        // The search is judged by reading back the current row's T.IdTrabalho. Any other row means
        // the job is not in the list.
        if (localizar.qrListaTrabalhos.texto(QStringLiteral("T.IdTrabalho")) != id) {
            return falhar("trabalho " + id.toStdString() + " não encontrado");
        }
        if (!localizar.lerArquivo(id)) {
            return saidaFalha; // the notice named the missing file
        }
        TEstadoVisualizacao estado;
        // For example, --grade 50 overrides the Grade setting, while TaxaAtualizacao always comes
        // from the database.
        estado.mostrar(lerTrabalhoLista(localizar.qrListaTrabalhos),
                       grade.value_or(dm.configuracaoInteira(QStringLiteral("Grade"))),
                       dm.configuracaoInteira(QStringLiteral("TaxaAtualizacao")));

        TContextoMapa contexto;
        // The map is square, ladoMapaPagina on each side, and its window comes from the loaded
        // extent and the job's swath width. GL errors are reported as "title: text".
        const bool pronto = contexto.inicializar(
            ladoMapaPagina, ladoMapaPagina, janelaTrabalho(localizar.extensaoCarregada, estado.trabalho().larguraFaixa),
            [](const std::string& texto, const std::string& titulo) { falhar(titulo + ": " + texto); });
        if (!pronto) {
            return saidaFalha;
        }
        // The sprayed distance returned by the drawing is stored before dadosPagina is read, so
        // the page carries it.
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
