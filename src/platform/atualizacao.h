#pragma once
// The menu's "Upgrade": makes sure a package is on the pen-drive, gives up the database and the
// serial port, and starts the updater beside the program, which installs the package, ends this
// program and has the new version started:
//     aerolavra-atualizar VERSÃO PENDRIVE --processo PID
// The pen-drive is its mount path; the process is this one, which only the updater may end.

#include <QString>
#include <QStringList>

#include <functional>

#include "platform/dialogos.h"
#include "platform/ligacao_gps.h"
#include "records/dm_tabelas.h"

namespace aerolavra {

inline const QString avisoSemPacote =
    QStringLiteral("Para realizar uma atualização é necessário ter um arquivo com extensão \"ALV\" no pen-drive");
inline const QString avisoAtualizadorNaoIniciado = QStringLiteral("Não foi possível iniciar o atualizador");

// Starts a program without waiting for it; true when it could be started.
using TIniciarAtualizador = std::function<bool(const QString& programa, const QStringList& argumentos)>;

// The updater in the running program's own folder.
QString caminhoAtualizador();

QStringList argumentosAtualizador(const QString& versao, const QString& penDrive, qint64 processo);

// The whole "Upgrade" for the menu: the notices and the wait screen through `dialogos`. True when
// the updater was started; the database and the serial port are then closed and stay so until
// the updater ends this program. When it cannot be started, the operator is told and both are
// opened again. `iniciar` is the process start (tests put their own); empty for the real one.
bool atualizarSistema(TDialogos& dialogos, TdmTabelas& dm, TLigacaoGPS& ligacao, const QString& pastaBase,
                      const TIniciarAtualizador& iniciar = {});

} // namespace aerolavra
