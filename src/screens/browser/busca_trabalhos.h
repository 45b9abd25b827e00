#pragma once
// The job browser's steps, without a widget: four queries on the job list chained master to
// detail (client, area and dates in the order chosen, then the jobs), so that choosing a row on
// one step at once narrows the next; the step shown, the texts and buttons of each step, the
// arrows, the client filter and the way back after a deletion. The screen binds this to its grids.

#include <QString>
#include <QStringList>

#include <array>
#include <functional>

#include "records/conjunto_dados.h"
#include "screens/base/navegacao.h"

namespace aerolavra {

// A step's query: a statement on the job list whose current row the grid shows and moves.
class TConsultaPasso : public TConsulta {
public:
    using TConsulta::TConsulta;

    // Index of the current row among the rows, -1 when there is none.
    int posicao() const { return atual_; }
    void irParaPosicao(int posicao);
    // A field of any row, for the grid.
    QVariant valor(int linha, const QString& campo) const;
    // Runs the statement again with its parameters; stands on the first row.
    void reabrir();
    // Counts the runs, so a detail can tell a master read again from a master that only moved.
    int geracao() const { return geracao_; }

    // The query whose current row gives this one's parameters; none for the first step.
    TConsultaPasso* mestre = nullptr;

private:
    int geracao_ = 0;
};

enum class TipoPasso { cliente = 0, area = 1, data = 2, trabalho = 3 };

// What the screen shows for the current step.
struct TVisaoBusca {
    TipoPasso pagina = TipoPasso::cliente;
    QString titulo;
    QString filtros; // the choices of the earlier steps, one per line
    bool anterior = false;
    bool proximo = false;
    bool filtrar = false;
    bool trabalho = false; // "Continuar", "Visualizar", "Go to" and the delete button
};

class TBuscaTrabalhos {
public:
    explicit TBuscaTrabalhos(const QString& nomeConexao);
    ~TBuscaTrabalhos();
    TBuscaTrabalhos(const TBuscaTrabalhos&) = delete;
    TBuscaTrabalhos& operator=(const TBuscaTrabalhos&) = delete;

    TConsultaPasso qrListaClientes;
    TConsultaPasso qrListaArea;
    TConsultaPasso qrListaData;
    TConsultaPasso qrListaTrabalho;

    // The step (1 to 3) of the client, area and dates steps.
    int posicaoCliente = 1;
    int posicaoArea = 2;
    int posicaoData = 3;
    std::array<TipoPasso, 4> abas{TipoPasso::cliente, TipoPasso::area, TipoPasso::data, TipoPasso::trabalho};
    std::array<TConsultaPasso*, 4> querys{};
    QString filtroCliente;
    int passo = 1;
    TConsultaPasso* queryAtual = nullptr;

    // A new search in the order `tipoBusca` (1 client/area/dates, 2 client/dates/area,
    // 3 dates/client/area): no filter, every query run, on the first step.
    void abrir(int tipoBusca);
    void sequenciaNavegacao(int tipoBusca);
    void aplicarFiltros();
    void ativarQuerys();
    // Steps 4 to 1 closed; with `reset` also detached, their statements and parameters cleared.
    void desativarQuerys(bool reset);
    TVisaoBusca atualizarNavegacao();

    void proximo() { ++passo; }
    void anterior() { --passo; }
    // The arrows: five rows up, four rows down, each step letting events run.
    void subir();
    void descer();
    // The text typed for the client filter: clients whose name holds it (trimmed), in any case and
    // with or without accents.
    void definirFiltro(const QString& texto);

    QString getIdTrabalho() const;
    QString descricao(TipoPasso tipo) const;
    QString perguntaExclusao() const;
    // After the job was deleted: from the jobs step back, each step read again until one still
    // has rows, which becomes the step shown. False when none has.
    bool recuarAposExclusao();
    // The chosen job's values for "Go to".
    TValoresIniciais valoresGoto() const;

    static QString tituloPagina(TipoPasso tipo);
    TConsultaPasso& consulta(TipoPasso tipo);

    void definirProcessarEventos(std::function<void()> processar) { processarEventos_ = std::move(processar); }

private:
    struct Vinculo {
        int observador = -1;
        bool ativo = false;
        int geracao = -1;
        int posicao = -2;
    };

    void aoMudar(TConsultaPasso& consulta);
    Vinculo& vinculo(const TConsultaPasso& consulta);
    void executar(TConsultaPasso& consulta);
    QStringList linhasClientes() const;
    void eventos();

    int tipoBusca_ = 1;
    std::array<Vinculo, 4> vinculos_{};
    std::function<void()> processarEventos_;
};

} // namespace aerolavra
