/*
 * Carries out the menu's upgrade. It finds the pen-drive, looks for package files on it under the
 * wait screen, gives up the database and the serial port, and starts the updater with the version,
 * the pen-drive path and this process's id. The helpers pass processEvents as the callback of the
 * blocking system calls, so the screens keep being redrawn while they run. When the updater cannot
 * be started, the database is connected again and the port is reopened, but only if it was open
 * before.
 */
#include "platform/atualizacao.h"

#include <QCoreApplication>
#include <QThread>

#include <string>
#include <vector>

#include "platform/sistema_qt.h"
#include "transfer/avisos.h"
#include "util/sistema.h"

namespace aerolavra {

namespace {

void processarMensagens() {
    QCoreApplication::processEvents();
}

// The Qt arguments become std strings for executarPrograma, which calls processarMensagens back
// while it works.
bool iniciarDestacado(const QString& programa, const QStringList& argumentos) {
    std::vector<std::string> textos;
    for (const QString& argumento : argumentos) {
        textos.push_back(argumento.toStdString());
    }
    return executarPrograma(programa.toStdString(), textos, processarMensagens);
}

} // namespace

QString caminhoAtualizador() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/aerolavra-atualizar");
}

QStringList argumentosAtualizador(const QString& versao, const QString& penDrive, qint64 processo) {
    return {versao, penDrive, QStringLiteral("--processo"), QString::number(processo)};
}

bool atualizarSistema(TDialogos& dialogos, TdmTabelas& dm, TLigacaoGPS& ligacao, const QString& pastaBase,
                      const TIniciarAtualizador& iniciar) {
    const QString penDrive = localizarPenDrive();
    if (penDrive.isEmpty()) {
        dialogos.aviso(QString::fromUtf8(avisoSemPenDrive));
        return false;
    }

    // The event pass and the short sleep let the wait screen paint before the file search blocks
    // the thread.
    dialogos.mostrarAguarde();
    processarMensagens();
    QThread::msleep(100);
    std::vector<std::string> pacotes;
    listarArquivos("*.ALV", penDrive.toStdString(), true, pacotes, processarMensagens);
    dialogos.fecharAguarde();
    if (pacotes.empty()) {
        dialogos.aviso(avisoSemPacote);
        return false;
    }

    // Read before closing, so that the failure path reopens the port only when it had been open.
    const bool portaAberta = ligacao.vaCom.aberto();
    dm.desconectar();
    ligacao.vaCom.fechar();
    processarMensagens();
    const QString programa = caminhoAtualizador();
    const QStringList argumentos =
        argumentosAtualizador(QString::fromStdString(versaoSistema()), penDrive, QCoreApplication::applicationPid());
    // An empty `iniciar` falls back to the real start.
    if ((iniciar ? iniciar : iniciarDestacado)(programa, argumentos)) {
        return true;
    }

    // Nobody would end this program: it would go on without its database and its receiver.
    dialogos.aviso(avisoAtualizadorNaoIniciado + QStringLiteral("\r") + programa);
    // The connection comes back before the tables are opened on it.
    dm.conectar(pastaBase);
    dm.abrirTabelas();
    if (portaAberta) {
        ligacao.abrirVaCom();
    }
    return false;
}

} // namespace aerolavra
