/*
 * Checks the line reader over a file path or an open descriptor. It cuts at LF, drops a CR just
 * before it, and skips and counts each line whose own text passes the limit given at construction.
 * It also tells a failed open or read apart from a text that simply ended. Most cases use a limit
 * of 32 bytes so over-long lines are cheap to build.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "apoio/arquivos.h"
#include "apoio/leitura_falha.h"
#include "util/linhas.h"

namespace aerolavra {
namespace {

// Reads until proxima returns false, which happens both at the end and on a read error; the tests
// then ask falhou which one it was.
std::vector<std::string> todas(TLeitorLinhas& leitor) {
    std::vector<std::string> linhas;
    for (std::string linha; leitor.proxima(linha);) {
        linhas.push_back(linha);
    }
    return linhas;
}

TEST(LeitorLinhas, cutsAtLineFeedsAndSkipsOverLongLines) {
    struct Caso {
        std::string texto;
        std::vector<std::string> linhas;
        std::uint64_t longas;
    };
    // Fifty bytes is past the limit of 32 used below, so each such line is dropped and counted in
    // longasDescartadas rather than returned.
    const std::string longa(50, 'x');
    const std::vector<Caso> casos = {
        {"", {}, 0},
        {"a\nb\n", {"a", "b"}, 0},
        {"a\r\nb\r\n", {"a", "b"}, 0},
        {"a\nsem quebra", {"a", "sem quebra"}, 0},
        {"\n\n", {"", ""}, 0},
        {"a\n" + longa + "\nb\n", {"a", "b"}, 1},
        {longa + "\r\n" + longa + "\nfim", {"fim"}, 2},
        {"a\n" + longa, {"a"}, 1},
        // The limit is on the line's own text, whichever break ends it.
        {std::string(32, 'y') + "\n", {std::string(32, 'y')}, 0},
        {std::string(32, 'y') + "\r\n", {std::string(32, 'y')}, 0},
        {std::string(33, 'y') + "\nz\n", {"z"}, 1},
        {std::string(33, 'y') + "\r\nz", {"z"}, 1},
        {std::string(33, 'y'), {}, 1},
    };
    teste::PastaTemporaria pasta;
    for (const Caso& caso : casos) {
        const auto caminho = pasta.caminho() / "t.txt";
        teste::gravarArquivo(caminho, caso.texto);
        // Each case gets a fresh reader over the rewritten file, so no count or state carries over
        // between texts. Every case must also end with falhou false, since running out of text is
        // not a failure.
        TLeitorLinhas leitor(caminho.string(), 32);
        ASSERT_TRUE(leitor.aberto());
        EXPECT_EQ(todas(leitor), caso.linhas) << caso.texto;
        EXPECT_EQ(leitor.longasDescartadas(), caso.longas) << caso.texto;
        EXPECT_FALSE(leitor.falhou());
    }
}

TEST(LeitorLinhas, aZeroFilledFileIsOneSkippedLineNotAllTheMemory) {
    teste::PastaTemporaria pasta;
    const auto caminho = pasta.caminho() / "zeros.rtv";
    {
        std::ofstream saida(caminho, std::ios::binary);
        const std::string zeros(1 << 20, '\0');
        for (int i = 0; i < 8; ++i) {
            saida << zeros;
        }
        saida << "\r\nregistro\r\n";
    }
    TLeitorLinhas leitor(caminho.string(), 1024);
    std::string linha;
    ASSERT_TRUE(leitor.proxima(linha));
    EXPECT_EQ(linha, "registro");
    // Eight MiB of zeros with no break is one line. A capacity no larger than the limit plus 64
    // bytes checks that the line was not held in memory while it was being skipped.
    EXPECT_LE(linha.capacity(), 1024u + 64u);
    EXPECT_FALSE(leitor.proxima(linha));
    EXPECT_EQ(leitor.longasDescartadas(), 1u);
}

TEST(LeitorLinhas, aFolderOrAMissingFileIsAFailureNotAnEmptyText) {
    teste::PastaTemporaria pasta;
    TLeitorLinhas ausente((pasta.caminho() / "nao-existe").string());
    EXPECT_FALSE(ausente.aberto());
    EXPECT_TRUE(ausente.falhou());
    EXPECT_EQ(ausente.erro(), ENOENT);

    // No aberto check for the folder: the case expects the EISDIR failure from the first read.
    TLeitorLinhas pastaLida(pasta.caminho().string());
    std::string linha;
    EXPECT_FALSE(pastaLida.proxima(linha));
    EXPECT_TRUE(pastaLida.falhou());
    EXPECT_EQ(pastaLida.erro(), EISDIR);
}

// A read that fails partway: the lines before it come out whole, the line it cut does not, and
// the reader says the text was not read to its end.
TEST(LeitorLinhas, aReadErrorPartwayIsToldFromTheEnd) {
    // This descriptor yields the text and then fails with EIO. "tr" has no break before the
    // failure, so it must not come out as a line.
    const int descritor = teste::descritorQueFalhaDepois("um\r\ndois\r\ntr");
    ASSERT_GE(descritor, 0);
    TLeitorLinhas leitor(descritor);
    EXPECT_EQ(todas(leitor), (std::vector<std::string>{"um", "dois"}));
    EXPECT_TRUE(leitor.falhou());
    EXPECT_EQ(leitor.erro(), EIO);
    ::close(descritor);
}

} // namespace
} // namespace aerolavra
