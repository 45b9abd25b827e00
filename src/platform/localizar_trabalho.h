#pragma once
// The shared job list and what is done with a job once the operator has picked it: finding it in
// the list, deleting it (a mark, never the row), and loading its track file for the viewer,
// continuation and "Go to". One object, created at start-up; the main menu opens the list while
// "Abrir Trabalho" or the export runs and closes it when they return.

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <functional>

#include "gps/sentencas.h"
#include "records/dm_tabelas.h"
#include "track/extensao.h"

namespace aerolavra {

class TDialogos;

inline constexpr auto textoArquivoNaoEncontrado = "Arquivo não encontrado";

// A stored date ("2012-03-05 14:20:00", or "2012-03-05" from date()) as the operator reads it,
// "05/03/2012"; empty when there is none, the stored text when it does not read as a date.
QString textoData(const QVariant& valor);
// The days of a job's phases, "Data início: 05/03/2026 Data fim: 06/03/2026".
QString textoPeriodo(const QVariant& primeiro, const QVariant& ultimo);
// What is asked before a job is deleted, naming its client, area, product and days (textoPeriodo).
QString perguntaExclusaoTrabalho(const QString& cliente, const QString& area, const QString& produto,
                                 const QString& periodo);

// Marks the job deleted: it leaves every list of live jobs, and keeps its phases and track file.
void excluirTrabalho(TdmTabelas& dm, const QString& idTrabalho);

// Closes the shared job list, gives it its statement afresh and opens it on its first row.
void reabrirListaTrabalhos(TConsulta& lista);

// A job as the current row of the shared job list holds it, with the texts the viewer and the
// picture show.
struct TTrabalhoLista {
    QString idTrabalho;
    double larguraFaixa = 0; // W, metres
    double overSpray = 0;    // percent
    QString cliente;         // Nome
    QString descricaoArea;   // A.Descricao
    QString produto;
    QString vasao;    // the flow rate, a blank and its type: "20 L/ha"
    QString aviao;    // the registration, "(  ", the model, " ) "
    QDateTime inicio; // Primeiro: the date of the job's first phase
};
// Empty when the list is closed or has no row.
TTrabalhoLista lerTrabalhoLista(const TConjuntoDados& lista);

class TLocalizarTrabalho {
public:
    TLocalizarTrabalho(TdmTabelas& dm, TDialogos& dialogos);

    // "select * from ListaUltimoTrabalho": closed except while the menu works with it.
    TConsulta qrListaTrabalhos;

    // The track read by lerArquivo: owned here until the viewer closes (liberarVisualizacao) or
    // continuation and "Go to" move it into the recording state.
    TLeitura leiturasVisualizacao;
    TExtensao extensaoCarregada; // of its sprayed fixes; all 0 when none

    // Reads the job's track file into leiturasVisualizacao and extensaoCarregada, letting events
    // run during a long file. False, after the notice "Arquivo não encontrado", when the file
    // cannot be opened; the track is then empty.
    bool lerArquivo(const QString& idTrabalho);
    void liberarVisualizacao();

    // Puts the shared list on the job: from the last row back; on the first row when none matches.
    void localizarNaLista(const QString& idTrabalho);

    // Asks, naming the client, area, product and dates of the list's current row, then marks that
    // job deleted. The list is not read again. True when the job was deleted.
    bool excluirTrabalhoAtualQueryTrabalhos();

    // What runs pending events (the wait screen keeps moving); by default the application's.
    void definirProcessarEventos(std::function<void()> processar) { processarEventos_ = std::move(processar); }

private:
    TdmTabelas& dm_;
    TDialogos& dialogos_;
    std::function<void()> processarEventos_;
};

} // namespace aerolavra
