/*
 * Checks where the base folder comes from and the computer identification. AEROLAVRA_HOME is used
 * when it is set and non-empty; otherwise the base is derived from the executable's path. That
 * derived base is the folder holding versoes when the executable sits in versoes/<version>/bin,
 * and the executable's own folder in every other case.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "util/pastas.h"

using namespace aerolavra;

TEST(Pastas, baseFolderIsTheEnvironmentsOrTheExecutables) {
    ::setenv("AEROLAVRA_HOME", "/tmp/aerolavra-base", 1);
    EXPECT_EQ(pastaBase(), "/tmp/aerolavra-base");
    ::setenv("AEROLAVRA_HOME", "", 1); // set but empty counts as unset
    const std::string daExecutavel = std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
    EXPECT_EQ(pastaBase(), daExecutavel);
    ::unsetenv("AEROLAVRA_HOME");
    EXPECT_EQ(pastaBase(), daExecutavel);
}

TEST(Pastas, anInstallationKeptInVersionsKeepsItsDataBesideTheVersions) {
    // The versoes rule needs a version folder between versoes and bin: "/versoes/bin/aerolavra"
    // has none, so its own folder is the base.
    const std::pair<const char*, const char*> casos[] = {
        {"/opt/aerolavra/versoes/2026.12.13/bin/aerolavra", "/opt/aerolavra"},
        {"/opt/aerolavra/atual/bin/aerolavra", "/opt/aerolavra/atual/bin"}, // a link not resolved: its own folder
        {"/usr/local/bin/aerolavra", "/usr/local/bin"},
        {"/home/piloto/aerolavra/build/aerolavra", "/home/piloto/aerolavra/build"},
        {"/versoes/bin/aerolavra", "/versoes/bin"},
    };
    for (const auto& [executavel, base] : casos) {
        EXPECT_EQ(pastaBaseDoExecutavel(executavel), base) << executavel;
    }
}

TEST(Pastas, computerIdentificationIsStableAndFitsAPhaseLine) {
    const std::string id = identificacaoComputador();
    ASSERT_FALSE(id.empty());
    EXPECT_EQ(identificacaoComputador(), id);
    // It must hold no comma, CR or LF, so that it fits as one field of a comma-separated phase
    // line.
    EXPECT_EQ(id.find_first_of(",\r\n"), std::string::npos) << id;
    std::ifstream machineId("/etc/machine-id");
    if (std::string esperado; machineId && std::getline(machineId, esperado) && !esperado.empty()) {
        EXPECT_EQ(id, esperado);
    }
}
