#pragma once
// Export of jobs to the pen-drive: each chosen job's track file is copied into one folder under a
// name that tells the job (its first day, client, area, product and number). A copy is placed
// under that name only when it is whole, and every job that was not copied is reported with its
// reason, so that the operator never takes home a half file or believes a failed copy was made.

#include <QString>

#include <cstdint>
#include <string>
#include <vector>

#include "records/conjunto_dados.h"
#include "records/dm_tabelas.h"
#include "transfer/progresso.h"

namespace aerolavra {

struct TTrabalhoExportacao {
    std::int64_t idTrabalho = 0;
    QString nome; // the export name, before it is made safe for a file name
};

// "yyyymmdd_<client>_<area>_<product>_<job>" of the job list's current row (a row of
// ListaUltimoTrabalho); the date is the job's first phase, empty when it has none.
QString nomeExportacao(const TConjuntoDados& listaTrabalhos);

// Every live job, in the order of its number, with its export name.
std::vector<TTrabalhoExportacao> trabalhosExportaveis(TdmTabelas& dm);

// The file a job is exported to: the folder, the export name made safe (nothing can lead out of
// the folder or be refused by a FAT drive), ".rtv".
std::string arquivoExportacao(const std::string& pastaDestino, const QString& nome);

struct TResultadoExportacao {
    std::int64_t idTrabalho = 0;
    std::string arquivo; // on the destination
    std::string erro;    // why it was not copied; empty when it was
    bool copiado() const { return erro.empty(); }
};

struct TRelatorioExportacao {
    std::string erroPasta; // the destination folder could not be made: nothing was copied
    std::vector<TResultadoExportacao> trabalhos;
    bool sucesso() const;
    std::vector<std::int64_t> naoCopiados() const;
};

// Copies each job's track file (in the jobs folder of the base folder) into `pastaDestino`,
// created when missing (one level: the pen-drive itself must be there). A file of the same name
// is replaced, so exporting a job again brings it up to date.
TRelatorioExportacao exportarTrabalhos(const std::vector<TTrabalhoExportacao>& trabalhos,
                                       const std::string& pastaDestino, const TProgresso& progresso = {});

// What the export screen says at the end: "Exportação concluída" when every job was copied,
// otherwise "Falha na comunicação com o pen-drive" and, on a second line, the jobs not copied.
QString avisoExportacao(const TRelatorioExportacao& relatorio);

} // namespace aerolavra
