#pragma once
// What the office needs to know of one job besides its track: the records it was made of (client,
// area, aircraft, pilot, product, flow rate, swath), the declination setting, and its phases with
// the times each was flown. The database gives the records and the phases' dates; the times come
// from the track file, which keeps no time with its fixes:
//   - a phase starts at its first receiver date record ("$GPZDA", UTC) when the file holds them,
//     otherwise at the time of day of its phase line, which the panel writes from its clock when
//     the job screen opens for that phase;
//   - a phase ends at its last receiver date record; otherwise the last phase ends when the file
//     was last written (every stored fix is flushed to it), when that is within a day of its
//     start, and an earlier one is not known.

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "records/dm_tabelas.h"

namespace aerolavra {

struct TFaseTrabalho {
    std::int64_t idFaseTrabalho = 0; // 0 for a phase found only in the track file
    QDateTime data;                  // FaseTrabalho.Data, or the phase line's date
    QString inicio;                  // "hh:mm:ss", "hh:mm:ss UTC", or empty when not known
    QString fim;
};

struct TDadosTrabalho {
    std::int64_t idTrabalho = 0;
    QString cliente;
    QString area;
    QString produto;
    QString vasao;     // the flow rate as stored
    QString tipoVasao; // "L/ha", ...
    QString aviao;
    QString prefixo;
    QString piloto;
    QString dac;
    double largura = 0;
    double overspray = 0;
    QDateTime primeiro; // the first phase's date
    int declinacao = 0; // RumoMagnetico: degrees added to the true course to give the magnetic one
    std::vector<TFaseTrabalho> fases;
};

// The live job `idTrabalho` with its phases (the times not yet filled); nothing when there is no
// such live job. Database failures throw ErroBanco.
std::optional<TDadosTrabalho> lerDadosTrabalho(TdmTabelas& dm, std::int64_t idTrabalho);

// One phase as the track file holds it: the phase line (none before the first one) and the
// receiver date records of its stretch.
struct TFaseArquivo {
    std::int64_t idFaseTrabalho = 0; // from the phase line; 0 when it has none or none readable
    QDateTime data;                  // the phase line's date and time; invalid when unreadable
    QDateTime primeiraDataReceptor;  // UTC; invalid when the stretch holds no date record
    QDateTime ultimaDataReceptor;
};

// The phases of a track file in file order; empty when it cannot be read.
std::vector<TFaseArquivo> lerFasesArquivo(const std::string& caminho);

// Fills each phase's start and end from the track file, as told at the top; a phase of the file
// that matches none of the database (by its key, or by order when no key matches and the counts
// agree) is added at the end with the phase line's date.
void preencherHorarios(TDadosTrabalho& dados, const std::string& caminhoTrilha);

// "yyyymmdd_<client>_<area>_<product>": the name the job viewer gives the copy of a job on the
// pen-drive, before it is made safe for a file name.
QString nomeBaseCopia(const TDadosTrabalho& dados);

} // namespace aerolavra
