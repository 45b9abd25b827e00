#pragma once
// Drives, the pen-drive and the mouse cursor, which need Qt. On Linux a drive is a mounted
// volume and its "letter" is the mount path, always ending in "/", so the pen-drive's folder is
// the drive followed by "Aerolavra/". $AEROLAVRA_PENDRIVE, when set, names a folder that stands
// for the pen-drive (tests, demonstrations); it is then the only pen-drive there is, present
// while the folder exists.

#include <QString>
#include <QStringList>

#include <functional>
#include <string_view>

namespace aerolavra {

// The answers of tipoDrive.
inline constexpr int driveDesconhecido = 0;
inline constexpr int driveSemRaiz = 1;
inline constexpr int driveRemovivel = 2;
inline constexpr int driveFixo = 3;
inline constexpr int driveRemoto = 4;
inline constexpr int driveCdRom = 5;
inline constexpr int driveRam = 6;

// Every mounted volume in order of its path, then the stand-in pen-drive when there is one.
QStringList listarDrives();

// The type of the volume mounted at `drive`; driveSemRaiz when nothing is there.
int tipoDrive(const QString& drive);

// The type of a mounted volume from its file system and its block device (empty when it has
// none), and whether the kernel calls that device removable.
int tipoDrivePorMontagem(std::string_view sistemaArquivos, std::string_view dispositivo, bool removivel);

// True when the volume's size can be read, that is, a medium is present.
bool driveComMidia(const QString& drive);

// The pen-drive: of the drives in `drives` that are removable and hold a medium, the last.
// Empty when there is none.
QString escolherPenDrive(const QStringList& drives, const std::function<int(const QString&)>& tipo,
                         const std::function<bool(const QString&)>& comMidia);

// Lets pending events run, then finds the pen-drive among listarDrives. Empty when there is none.
QString localizarPenDrive();

// Shows or hides the mouse cursor over the whole application and says whether it is now shown.
// Hiding sets a blank override cursor (once); showing takes every blank one off the top. Without
// a GUI application there is no cursor: nothing happens and the answer is false.
bool mostrarCursor(bool mostrar);

} // namespace aerolavra
