#pragma once
// The operational report of an aerial application job: one A4 page with the job's records, the
// phases with their dates and times, the true sprayed area beside the panel's figure, and a
// second with the map of the job (true and magnetic north, a scale bar, the coordinates of its
// corners) and the line for the agronomist's signature. Written as PDF with Qt's PDF writer; the
// map is drawn from the swaths on the ground, north up.

#include <cstdint>
#include <string>

#include "gps/sentencas.h"
#include "records/dm_tabelas.h"
#include "report/dados_trabalho.h"

namespace aerolavra {

// Writes the report of the job (its phases' times already filled) and its loaded track into
// `caminhoPdf`. Empty on success, otherwise why it was not written. Needs a QGuiApplication.
std::string escreverRelatorio(const TDadosTrabalho& dados, const TLeitura& leituras, const std::string& caminhoPdf);

struct TResultadoRelatorio {
    std::string caminho; // the PDF written
    std::string erro;    // why it was not; empty on success
    bool sucesso() const { return erro.empty(); }
};

// The report of the live job `idTrabalho` of the database, from its track file under the base
// folder, written to `caminhoPdf`. `overspray`, when given, replaces the job's stored one (the
// viewer's, as the operator left it). Database failures throw ErroBanco.
TResultadoRelatorio gravarRelatorioTrabalho(TdmTabelas& dm, std::int64_t idTrabalho, const std::string& caminhoPdf,
                                            const double* overspray = nullptr);

// The same, into the folder `pastaDestino` under nomeBaseCopia made safe + ".pdf": the name the
// job viewer gives its copy of the track on the pen-drive, so the report lands beside it.
TResultadoRelatorio gravarRelatorioNaPasta(TdmTabelas& dm, std::int64_t idTrabalho, const std::string& pastaDestino,
                                           const double* overspray = nullptr);

} // namespace aerolavra
