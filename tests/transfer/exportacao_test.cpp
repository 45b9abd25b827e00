// Export of jobs: names that tell the job and stay inside the export folder, copies that are
// whole or absent, and every job not copied reported.

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "transfer/exportacao.h"
#include "transfer/transferencia_teste.h"

namespace aerolavra::teste {
namespace {

using Exportacao = TransferenciaTeste;

// Live jobs with their first phase, one with no phase, and a deleted one.
TEST_F(Exportacao, namesTellTheJobFromTheJobList) {
    executar("INSERT INTO Cliente (IdCliente, Nome) VALUES (1, 'Fazenda São José')");
    executar("INSERT INTO Area (IdArea, IdCliente, Descricao) VALUES (4, 1, 'Talhão 7')");
    executar("INSERT INTO Trabalho (IdTrabalho, IdArea, Produto) VALUES (2, 4, 'Fungicida'), (3, 4, 'Inseticida'),"
             " (5, 4, 'Adubo')");
    executar("UPDATE Trabalho SET Deletado = 'S' WHERE IdTrabalho = 5");
    executar("INSERT INTO FaseTrabalho (IdFaseTrabalho, IdTrabalho, Data) VALUES"
             " (1, 2, '2012-03-07 08:00:00'), (2, 2, '2012-03-05 16:30:00')");

    const auto trabalhos = trabalhosExportaveis(dm);
    ASSERT_EQ(trabalhos.size(), 2u);
    EXPECT_EQ(trabalhos[0].idTrabalho, 2);
    EXPECT_EQ(trabalhos[0].nome, QStringLiteral("20120305_Fazenda São José_Talhão 7_Fungicida_2"));
    EXPECT_EQ(trabalhos[1].nome, QStringLiteral("_Fazenda São José_Talhão 7_Inseticida_3"));
    EXPECT_EQ(arquivoExportacao("/pen/Aerolavra", trabalhos[0].nome),
              "/pen/Aerolavra/20120305_Fazenda São José_Talhão 7_Fungicida_2.rtv");
}

TEST_F(Exportacao, copiesEachJobAndTheSameJobAgainOverwritesIt) {
    gravarTrilha(trabalhos() / "trabalho2.rtv", cabecalho(), 50);
    const fs::path destino = pasta / "pendrive" / "Aerolavra"; // made on a drive without it
    fs::create_directories(destino.parent_path());
    const std::vector<TTrabalhoExportacao> escolhidos{{2, QStringLiteral("20120305_Fazenda_Talhão_Fungicida_2")}};
    std::vector<std::pair<std::size_t, std::size_t>> passos;
    const auto progresso = [&](std::size_t feitos, std::size_t total) { passos.emplace_back(feitos, total); };

    TRelatorioExportacao r = exportarTrabalhos(escolhidos, destino.string(), progresso);
    ASSERT_TRUE(r.sucesso()) << r.trabalhos.at(0).erro;
    EXPECT_EQ(r.trabalhos.at(0).arquivo, (destino / "20120305_Fazenda_Talhão_Fungicida_2.rtv").string());
    EXPECT_EQ(lerArquivo(r.trabalhos[0].arquivo), lerArquivo(trabalhos() / "trabalho2.rtv"));
    EXPECT_EQ(passos.front(), std::make_pair(std::size_t{0}, std::size_t{1}));
    EXPECT_EQ(passos.back(), std::make_pair(std::size_t{1}, std::size_t{1}));
    EXPECT_EQ(avisoExportacao(r), QStringLiteral("Exportação concluída"));

    // Flown again, exported again: the pen-drive has the new file, and nothing else.
    gravarTrilha(trabalhos() / "trabalho2.rtv", cabecalho(), 80);
    r = exportarTrabalhos(escolhidos, destino.string());
    ASSERT_TRUE(r.sucesso());
    EXPECT_EQ(lerArquivo(r.trabalhos[0].arquivo), lerArquivo(trabalhos() / "trabalho2.rtv"));
    EXPECT_EQ(arquivosEm(destino), std::set<std::string>{"20120305_Fazenda_Talhão_Fungicida_2.rtv"});
}

// A job without its track file and names that try to leave the folder: the others are copied,
// the failure is reported by job, and nothing is written outside the export folder.
TEST_F(Exportacao, reportsWhatWasNotCopiedAndWritesNothingOutsideTheFolder) {
    gravarTrilha(trabalhos() / "trabalho1.rtv", cabecalho(), 5);
    gravarTrilha(trabalhos() / "trabalho3.rtv", cabecalho(), 5);
    const fs::path destino = pasta / "pendrive" / "Aerolavra";
    fs::create_directories(destino);
    const auto antes = arquivosEm(pasta.caminho());
    const std::vector<TTrabalhoExportacao> escolhidos{
        {1, QStringLiteral("20120305_../../fora/x_C:a\\b_1")},
        {2, QStringLiteral("20120305_sem arquivo_2")},
        {3, QStringLiteral("..")},
    };
    const TRelatorioExportacao r = exportarTrabalhos(escolhidos, destino.string());
    EXPECT_FALSE(r.sucesso());
    EXPECT_EQ(r.naoCopiados(), std::vector<std::int64_t>{2});
    EXPECT_NE(r.trabalhos[1].erro.find("trabalho2.rtv"), std::string::npos) << r.trabalhos[1].erro;
    EXPECT_EQ(avisoExportacao(r), QStringLiteral("Falha na comunicação com o pen-drive\nTrabalhos não exportados: 2"));

    auto depois = arquivosEm(pasta.caminho());
    for (const std::string& a : antes) {
        depois.erase(a);
    }
    EXPECT_EQ(depois, (std::set<std::string>{"pendrive/Aerolavra/20120305_____fora_x_C_a_b_1.rtv",
                                             "pendrive/Aerolavra/_.rtv"}));
}

TEST_F(Exportacao, aPenDriveThatIsGoneCopiesNothing) {
    gravarTrilha(trabalhos() / "trabalho1.rtv", cabecalho(), 5);
    const TRelatorioExportacao r =
        exportarTrabalhos({{1, QStringLiteral("x_1")}}, (pasta / "retirado" / "Aerolavra").string());
    EXPECT_FALSE(r.sucesso());
    EXPECT_FALSE(r.erroPasta.empty());
    EXPECT_TRUE(r.trabalhos.empty());
    EXPECT_EQ(avisoExportacao(r), QStringLiteral("Falha na comunicação com o pen-drive"));
    EXPECT_FALSE(fs::exists(pasta / "retirado"));
}

// The drive fills up in the middle of the copy (a file size limit stands for it, in a process of
// its own): the earlier export of the job stays as it was and no part of the new one is left.
TEST_F(Exportacao, aCopyCutShortLeavesNoFileUnderTheJobsName) {
    gravarTrilha(trabalhos() / "trabalho7.rtv", cabecalho(), 20000); // about 1 MB
    const fs::path destino = pasta / "pendrive" / "Aerolavra";
    fs::create_directories(destino);
    const std::string nome = arquivoExportacao(destino.string(), QStringLiteral("20120305_Fazenda_7"));
    gravarArquivo(nome, "exportado antes\r\n");

    const pid_t filho = ::fork();
    ASSERT_GE(filho, 0);
    if (filho == 0) {
        std::signal(SIGXFSZ, SIG_IGN); // the write fails instead of ending the process
        const rlimit limite{256 * 1024, 256 * 1024};
        ::setrlimit(RLIMIT_FSIZE, &limite);
        const TRelatorioExportacao r = exportarTrabalhos({{7, QStringLiteral("20120305_Fazenda_7")}}, destino.string());
        ::_exit(r.sucesso() ? 0 : r.naoCopiados() == std::vector<std::int64_t>{7} ? 3 : 4);
    }
    int estado = 0;
    ASSERT_EQ(::waitpid(filho, &estado, 0), filho);
    ASSERT_TRUE(WIFEXITED(estado));
    EXPECT_EQ(WEXITSTATUS(estado), 3);
    EXPECT_EQ(lerArquivo(nome), "exportado antes\r\n");
    EXPECT_EQ(arquivosEm(destino), std::set<std::string>{"20120305_Fazenda_7.rtv"});
}

} // namespace
} // namespace aerolavra::teste
