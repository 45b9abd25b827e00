#pragma once
// What the job screen reads from the database and writes into it: the header and phase lines of
// the track file, from the rows the wizard or continuation left current, and what completing the
// job stores (its final overspray and the receiver's date in the phase). No widgets.

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <optional>

#include "records/dm_tabelas.h"
#include "track/arquivo_trabalho.h"

namespace aerolavra {

// A field as the screens show it: numbers with the comma and without trailing zeros ("12,5"),
// dates as "dd/MM/yyyy hh:mm:ss" (the date alone at midnight), texts as they are.
QString textoExibicao(const QVariant& valor);

// The ten header lines from the current client, area, pilot, aircraft and job, in Windows-1252.
CabecalhoTrabalho cabecalhoDoBanco(TdmTabelas& dm);
// The phase line from the current phase and job, with the delay setting.
DadosFase faseDoBanco(TdmTabelas& dm, int atraso);

struct ResultadoConclusao {
    int trabalhosAlterados = 0;
    int fasesAlteradas = 0;
};

// Completion: the current job's OverSpray becomes `percentualOverSpray` and, when a date was
// received from the receiver, the current phase's Data becomes it; each row only when its value
// differs. An empty OverSpray reads as 0, as the screens read it; an empty Data always differs.
ResultadoConclusao gravarConclusao(TdmTabelas& dm, int percentualOverSpray, const std::optional<QDateTime>& dataGPS);

} // namespace aerolavra
