/*
 * Copies a job to the pen-drive. The page is exported into the track folder, then the page and the
 * job's track file are copied into the pen-drive's "Aerolavra" folder. Each copy goes through a
 * temporary file beside the destination and is put in place only when it was written in full. The
 * exported page is removed from the track folder on every path after the export.
 */
#include "platform/copia_trabalho.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/sistema_qt.h"
#include "track/arquivo_trabalho.h"
#include "transfer/copia.h"
#include "util/pastas.h"
#include "util/sistema.h"

namespace aerolavra {

namespace {

// encodeName gives the path in the file system's local encoding, the form the std-string file
// helpers take.
std::string nativo(const QString& caminho) {
    return QFile::encodeName(caminho).toStdString();
}

} // namespace

bool copiarSubstituindo(const QString& origem, const QString& destino) {
    TCopiaTemporaria copia;
    // The && runs colocar only when copiar succeeded, so a failed copy leaves `destino` as it was.
    return copia.copiar(nativo(origem), nativo(QFileInfo(destino).absolutePath())) && copia.colocar(nativo(destino));
}

ResultadoCopia copiarTrabalhoParaPenDrive(const TDadosPagina& dados, const QImage& mapa, const QString& idTrabalho,
                                          const std::function<void()>& antesDeCopiar) {
    const QString drive = localizarPenDrive();
    if (drive.isEmpty()) {
        return ResultadoCopia::semPenDrive;
    }
    garantirPasta(pastaTrabalhos()); // made by the first job flown; an imported job may come first
    const auto pagina = exportarMapa(dados, mapa, QString::fromStdString(pastaTrabalhos()));
    if (!pagina) {
        return ResultadoCopia::falha;
    }
    if (antesDeCopiar) {
        antesDeCopiar();
    }
    bool ok = false;
    const QString pasta = QDir(drive).filePath(QStringLiteral("Aerolavra"));
    bool numero = false;
    // A job id that is not a number skips both copies and ends in falha, but the exported page is
    // still removed below.
    const qlonglong id = idTrabalho.toLongLong(&numero);
    if (numero && garantirPasta(nativo(pasta))) {
        const QString nome = QFileInfo(*pagina).fileName();
        const QString trilha = QString::fromStdString(caminhoArquivoTrabalho(id));
        // The track file is copied only when the page copy succeeded. It takes the page's name
        // with its last four characters replaced by ".rtv".
        ok = copiarSubstituindo(*pagina, QDir(pasta).filePath(nome)) &&
             copiarSubstituindo(trilha, QDir(pasta).filePath(nome.chopped(4) + QStringLiteral(".rtv")));
    }
    // The page in the track folder is only the copy's working file.
    QFile::remove(*pagina);
    return ok ? ResultadoCopia::copiado : ResultadoCopia::falha;
}

} // namespace aerolavra
