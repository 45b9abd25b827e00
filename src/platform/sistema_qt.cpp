/*
 * Finds the pen-drive among the mounted volumes, and shows or hides the mouse cursor. listarDrives
 * collects mount paths from QStorageInfo. tipoDrive classifies each path through
 * tipoDrivePorMontagem, using the file system name, the device path and the kernel's removable
 * flag from /sys/class/block. escolherPenDrive then keeps the last removable drive that holds a
 * medium. When AEROLAVRA_PENDRIVE is non-empty, its folder is checked first at each step, and
 * localizarPenDrive considers nothing else. Paths are compared with a trailing "/" added by
 * comBarra, so "/media/x" and "/media/x/" match.
 */
#include "platform/sistema_qt.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStorageInfo>

#include <algorithm>
#include <array>
#include <optional>

namespace aerolavra {

namespace {

QString comBarra(QString caminho) {
    if (!caminho.endsWith(u'/')) {
        caminho += u'/';
    }
    return caminho;
}

// The folder that stands for the pen-drive, when $AEROLAVRA_PENDRIVE is set (even to a folder
// that does not exist: the pen-drive is then unplugged). Set but empty counts as unset, or the
// root folder would pass for a pen-drive.
std::optional<QString> penDriveSubstituto() {
    if (qEnvironmentVariableIsEmpty("AEROLAVRA_PENDRIVE")) {
        return std::nullopt;
    }
    // cleanPath drops a trailing slash and resolves "..", so "/tmp/pd/" and "/tmp/pd" both become
    // "/tmp/pd/".
    return comBarra(QDir::cleanPath(qEnvironmentVariable("AEROLAVRA_PENDRIVE")));
}

bool ehSubstituto(const QString& drive) {
    const auto substituto = penDriveSubstituto();
    // The drive is cleaned the same way as the variable, so spelling differences do not matter.
    return substituto && comBarra(QDir::cleanPath(drive)) == *substituto;
}

// The kernel's removable flag of a block device, read from the disk that holds it (a partition
// has none of its own).
bool dispositivoRemovivel(const QString& dispositivo) {
    // Links are resolved first, so a path such as /dev/disk/by-label/X that points to /dev/sdb1
    // yields the name "sdb1".
    const QString nome = QFileInfo(QFileInfo(dispositivo).canonicalFilePath()).fileName();
    if (nome.isEmpty()) {
        return false;
    }
    const QString noSistema = QFileInfo(QStringLiteral("/sys/class/block/") + nome).canonicalFilePath();
    if (noSistema.isEmpty()) {
        return false;
    }
    // The partition's own folder is tried first, then its parent. /sys/class/block/sdb1 resolves
    // to a folder inside sdb's, and that parent holds sdb's removable flag.
    for (const QString& pasta : {noSistema, QFileInfo(noSistema).path()}) {
        QFile removivel(pasta + QStringLiteral("/removable"));
        if (removivel.open(QIODevice::ReadOnly)) {
            // Only "1" counts as removable. When neither file opens, the answer is false.
            return removivel.readAll().trimmed() == "1";
        }
    }
    return false;
}

} // namespace

int tipoDrivePorMontagem(std::string_view sistemaArquivos, std::string_view dispositivo, bool removivel) {
    constexpr std::array remotos{"nfs", "nfs4", "cifs", "smb3",      "smbfs",     "ncpfs",
                                 "9p",  "afs",  "ceph", "glusterfs", "fuse.sshfs"};
    constexpr std::array opticos{"iso9660", "udf"};
    constexpr std::array memoria{"tmpfs", "ramfs"};
    const auto entre = [&](const auto& tipos) {
        return std::find(tipos.begin(), tipos.end(), sistemaArquivos) != tipos.end();
    };
    // The file system lists are checked before the device, so a network or memory mount is classed
    // by its file system whatever its device.
    if (entre(remotos)) {
        return driveRemoto;
    }
    if (entre(opticos)) {
        return driveCdRom;
    }
    if (entre(memoria)) {
        return driveRam;
    }
    // "vfat" on "/dev/sdb1" with the flag set gives driveRemovivel. "ext4" on "/dev/sda2" without
    // it gives driveFixo. "proc" with device "proc" gives driveDesconhecido.
    if (dispositivo.starts_with("/dev/")) {
        return removivel ? driveRemovivel : driveFixo;
    }
    return driveDesconhecido;
}

QStringList listarDrives() {
    QStringList drives;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (volume.isValid()) {
            drives << comBarra(volume.rootPath());
        }
    }
    drives.sort();
    // The same root mounted twice appears once.
    drives.removeDuplicates();
    // The folder named by AEROLAVRA_PENDRIVE goes last, after every real volume, and only while it
    // exists.
    if (const auto substituto = penDriveSubstituto(); substituto && QFileInfo(*substituto).isDir()) {
        drives.removeAll(*substituto);
        drives << *substituto;
    }
    return drives;
}

int tipoDrive(const QString& drive) {
    if (ehSubstituto(drive)) {
        // For that folder, the type depends only on whether the folder exists.
        return QFileInfo(drive).isDir() ? driveRemovivel : driveSemRaiz;
    }
    const QStorageInfo volume(drive);
    if (!QFileInfo(drive).isDir() || !volume.isValid()) {
        return driveSemRaiz;
    }
    const QByteArray sistemaArquivos = volume.fileSystemType();
    const QByteArray dispositivo = volume.device();
    return tipoDrivePorMontagem(std::string_view(sistemaArquivos.constData(), sistemaArquivos.size()),
                                std::string_view(dispositivo.constData(), dispositivo.size()),
                                dispositivoRemovivel(QString::fromLocal8Bit(dispositivo)));
}

bool driveComMidia(const QString& drive) {
    if (!QFileInfo(drive).isDir()) {
        return false;
    }
    const QStorageInfo volume(drive);
    // An invalid or not-ready volume, or a negative total size, counts as having no medium.
    return volume.isValid() && volume.isReady() && volume.bytesTotal() >= 0;
}

QString escolherPenDrive(const QStringList& drives, const std::function<int(const QString&)>& tipo,
                         const std::function<bool(const QString&)>& comMidia) {
    // With two pen-drives plugged in, the later one is the pen-drive.
    QString penDrive;
    for (const QString& drive : drives) {
        // A later drive overwrites an earlier one, so listarDrives' order decides which of two
        // pen-drives wins.
        if (tipo(drive) == driveRemovivel && comMidia(drive)) {
            penDrive = drive;
        }
    }
    return penDrive;
}

QString localizarPenDrive() {
    QCoreApplication::processEvents();
    QStringList drives = listarDrives();
    if (const auto substituto = penDriveSubstituto()) {
        // When the variable is set, real volumes are dropped. The list is that folder alone, or
        // empty when listarDrives left it out because it is not a directory.
        drives = drives.contains(*substituto) ? QStringList{*substituto} : QStringList{};
    }
    return escolherPenDrive(drives, tipoDrive, driveComMidia);
}

bool mostrarCursor(bool mostrar) {
    // Only a GUI application keeps an override cursor stack.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
        return false;
    }
    const auto oculto = [] {
        const QCursor* cursor = QGuiApplication::overrideCursor();
        return cursor != nullptr && cursor->shape() == Qt::BlankCursor;
    };
    if (mostrar) {
        // restoreOverrideCursor removes one entry per call, so the loop removes stacked blank
        // cursors until the top is another shape or the stack is empty.
        while (oculto()) {
            QGuiApplication::restoreOverrideCursor();
        }
    } else if (!oculto()) {
        QGuiApplication::setOverrideCursor(Qt::BlankCursor);
    }
    return !oculto();
}

} // namespace aerolavra
