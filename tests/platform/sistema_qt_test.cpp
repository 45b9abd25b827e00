/*
 * Tests the platform layer's drive detection and cursor hiding. Pen-drive choice runs through
 * escolherPenDrive with lambdas over a fixed table rather than real mounts, and volume types
 * through tipoDrivePorMontagem on file-system and device pairs. The $AEROLAVRA_PENDRIVE folder is
 * checked through localizarPenDrive, listarDrives, tipoDrive and driveComMidia, with the variable
 * set and cleared between steps. mostrarCursor is checked against Qt's override-cursor stack.
 */
#include <gtest/gtest.h>

#include <QCursor>
#include <QGuiApplication>
#include <QMap>

#include <cstdlib>

#include "apoio/arquivos.h"
#include "platform/sistema_qt.h"

using namespace aerolavra;

TEST(Drives, theLastRemovableDriveWithAMediumIsThePenDrive) {
    struct Drive {
        int tipo;
        bool midia;
    };
    const QMap<QString, Drive> drives{
        {"/", {driveFixo, true}},
        {"/media/cartao/", {driveRemovivel, false}}, // an empty card reader
        {"/media/PEN_A/", {driveRemovivel, true}},
        {"/media/PEN_B/", {driveRemovivel, true}},
        {"/mnt/rede/", {driveRemoto, true}},
        {"/media/vazio/", {driveRemovivel, false}},
    };
    // The lambdas answer each drive's type and medium from the table, so the choice depends only
    // on the list order and these two answers.
    const auto escolher = [&](const QStringList& lista) {
        return escolherPenDrive(
            lista, [&](const QString& d) { return drives.value(d).tipo; },
            [&](const QString& d) { return drives.value(d).midia; });
    };
    // QMap keys come in sorted order, where the uppercase "PEN_B" sorts before "cartao" and
    // "vazio"; those two have no medium, so PEN_B is the last removable drive with one.
    EXPECT_EQ(escolher(drives.keys()), "/media/PEN_B/");
    // Reversing the two pens makes PEN_A the last removable drive with a medium, because "vazio"
    // after it has none.
    EXPECT_EQ(escolher({"/media/PEN_B/", "/media/PEN_A/", "/media/vazio/"}), "/media/PEN_A/");
    // None of these is both removable and holding a medium, so the answer is empty text.
    EXPECT_EQ(escolher({"/", "/media/cartao/", "/mnt/rede/"}), "");
    EXPECT_EQ(escolher({}), "");
}

TEST(Drives, typeOfAMountedVolume) {
    struct Caso {
        const char* sistemaArquivos;
        const char* dispositivo;
        bool removivel;
        int tipo;
    };
    const Caso casos[] = {
        {"vfat", "/dev/sdb1", true, driveRemovivel},
        {"exfat", "/dev/sdc", true, driveRemovivel},
        {"ext4", "/dev/sda2", false, driveFixo},
        {"ext4", "/dev/mapper/raiz", false, driveFixo},
        {"nfs4", "servidor:/dados", false, driveRemoto},
        {"cifs", "//servidor/dados", false, driveRemoto},
        {"iso9660", "/dev/sr0", true, driveCdRom},
        {"udf", "/dev/sr0", true, driveCdRom},
        {"tmpfs", "tmpfs", false, driveRam},
        {"overlay", "overlay", false, driveDesconhecido},
    };
    for (const auto& caso : casos) {
        EXPECT_EQ(tipoDrivePorMontagem(caso.sistemaArquivos, caso.dispositivo, caso.removivel), caso.tipo)
            << caso.sistemaArquivos << " " << caso.dispositivo;
    }
    EXPECT_EQ(tipoDrive("/aerolavra/nao/existe/"), driveSemRaiz);
    EXPECT_FALSE(driveComMidia("/aerolavra/nao/existe/"));
}

// The folder named by $AEROLAVRA_PENDRIVE is the pen-drive while it exists, and the only one.
TEST(Drives, standInFolderIsThePenDriveWhileItExists) {
    teste::PastaTemporaria pasta;
    // The expected path ends in a slash; the check below also accepts it without one.
    const QString penDrive = QString::fromStdString((pasta / "pen").string()) + "/";
    ::setenv("AEROLAVRA_PENDRIVE", (pasta / "pen").c_str(), 1);

    // While the folder does not exist, it is neither found nor listed nor typed.
    EXPECT_EQ(localizarPenDrive(), "");
    EXPECT_FALSE(listarDrives().contains(penDrive));
    EXPECT_EQ(tipoDrive(penDrive), driveSemRaiz);

    std::filesystem::create_directory(pasta / "pen");
    EXPECT_EQ(localizarPenDrive(), penDrive);
    EXPECT_EQ(listarDrives().last(), penDrive);
    EXPECT_EQ(tipoDrive(penDrive), driveRemovivel);
    EXPECT_EQ(tipoDrive(penDrive.chopped(1)), driveRemovivel);
    EXPECT_TRUE(driveComMidia(penDrive));

    ::setenv("AEROLAVRA_PENDRIVE", (pasta.caminho().string() + "/pen/").c_str(), 1);
    // A variable already ending in a slash yields the same path, not a doubled slash.
    EXPECT_EQ(localizarPenDrive(), penDrive);
    ::unsetenv("AEROLAVRA_PENDRIVE");
    EXPECT_FALSE(listarDrives().contains(penDrive));

    // Set but empty is not the root folder.
    ::setenv("AEROLAVRA_PENDRIVE", "", 1);
    EXPECT_NE(tipoDrive("/"), driveRemovivel);
    EXPECT_NE(localizarPenDrive(), "/");
    ::unsetenv("AEROLAVRA_PENDRIVE");
}

TEST(Cursor, hidesOnceAndShowsAgain) {
    const auto sobrepostos = [] {
        int n = 0;
        // Pops every override cursor, counting them, so the stack is empty afterwards.
        for (; QGuiApplication::overrideCursor() != nullptr; ++n) {
            QGuiApplication::restoreOverrideCursor();
        }
        return n;
    };
    EXPECT_FALSE(mostrarCursor(false));
    // A second hide pushes nothing more, since a single show below leaves no override.
    EXPECT_FALSE(mostrarCursor(false));
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BlankCursor);
    EXPECT_TRUE(mostrarCursor(true));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    // A blank cursor under one that shows stays until the one above is gone.
    mostrarCursor(false);
    // Even with another blank override pushed above the first, one show leaves the stack empty.
    QGuiApplication::setOverrideCursor(Qt::BlankCursor);
    EXPECT_TRUE(mostrarCursor(true));
    EXPECT_EQ(sobrepostos(), 0);
}
