#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "apoio/arquivos.h"
#include "apoio/leitura_falha.h"
#include "track/arquivo_trabalho.h"
#include "track/cifra.h"

using namespace aerolavra;
namespace fs = std::filesystem;

namespace {

class ArquivoTrabalho : public ::testing::Test {
protected:
    void SetUp() override {
        base_ = pasta_.caminho().string();
        ::setenv("AEROLAVRA_HOME", base_.c_str(), 1);
    }
    void TearDown() override { ::unsetenv("AEROLAVRA_HOME"); }

    static std::vector<std::string> registrosDe(const std::string& caminho) {
        std::vector<std::string> registros;
        EXPECT_TRUE(lerRegistros(caminho, [&](std::string_view r) { registros.emplace_back(r); }));
        return registros;
    }

    static std::string registro(int i) {
        // Distinct positions so that a lost or repeated record shows.
        return "$GPGGA,,22" + std::to_string(10 + i % 50) + ".1234,S,047" + std::to_string(10 + i % 40) + "." +
               std::to_string(1000 + i) + ",W,1,,,,,,,,,,,,," + (i % 3 ? "1" : "0");
    }

    static CabecalhoTrabalho cabecalho() {
        return {"Fazenda #2", "Talh\xE3o 7", "Jo\xE3o", "12345", "Ipanema", "PT-ABC", "Inseticida", "20", "1", "18"};
    }

    static DadosFase fase(std::int64_t id) { return {"12/12/2026", 2, "maquina-1", "2026.12.12", id, "18"}; }

    teste::PastaTemporaria pasta_;
    std::string base_;
};

} // namespace

TEST_F(ArquivoTrabalho, pathsLiveUnderTheBaseFolder) {
    EXPECT_EQ(pastaTrabalhos(), base_ + "/trabalhos");
    EXPECT_EQ(caminhoArquivoTrabalho(57), base_ + "/trabalhos/trabalho57.rtv");
}

TEST_F(ArquivoTrabalho, recordsOfEveryPhaseComeBackAndPlainLinesAreSkipped) {
    const std::string caminho = caminhoArquivoTrabalho(57);
    {
        TArquivoTrabalho arquivo;
        ASSERT_TRUE(arquivo.criar(caminho, cabecalho(), fase(1))); // creates the missing folder too
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(arquivo.gravarRegistro(registro(i)));
        }
    }
    {
        TArquivoTrabalho arquivo;
        ASSERT_TRUE(arquivo.continuar(caminho, fase(2)));
        for (int i = 3; i < 5; ++i) {
            ASSERT_TRUE(arquivo.gravarRegistro(registro(i)));
        }
        arquivo.fechar();
        EXPECT_FALSE(arquivo.gravarRegistro(registro(9)));
    }

    const std::string esperado =
        std::string("Fazenda #2\r\nTalh\xE3o 7\r\nJo\xE3o\r\n12345\r\nIpanema\r\nPT-ABC\r\n") +
        "Inseticida\r\n20\r\n1\r\n18\r\n" + "$GDGPS,12/12/2026,2,maquina-1,2026.12.12,2026.12.12,1,18\r\n" +
        criptografar(registro(0)) + "\r\n" + criptografar(registro(1)) + "\r\n" + criptografar(registro(2)) + "\r\n" +
        "$GDGPS,12/12/2026,2,maquina-1,2026.12.12,2026.12.12,2,18\r\n" + criptografar(registro(3)) + "\r\n" +
        criptografar(registro(4)) + "\r\n";
    EXPECT_EQ(teste::lerArquivo(caminho), esperado);
    EXPECT_EQ(registrosDe(caminho),
              (std::vector<std::string>{registro(0), registro(1), registro(2), registro(3), registro(4)}));
}

TEST_F(ArquivoTrabalho, damagedAndCutRecordsAreDroppedAndTheRestRead) {
    const std::string caminho = caminhoArquivoTrabalho(3);
    {
        TArquivoTrabalho arquivo;
        ASSERT_TRUE(arquivo.criar(caminho, cabecalho(), fase(1)));
        for (int i = 0; i < 4; ++i) {
            ASSERT_TRUE(arquivo.gravarRegistro(registro(i)));
        }
    }
    std::string conteudo = teste::lerArquivo(caminho);
    // One character of the second record changed, and the last record cut short by a power loss.
    const std::size_t segundo = conteudo.find(criptografar(registro(1)));
    ASSERT_NE(segundo, std::string::npos);
    conteudo[segundo + 5] ^= 0x04;
    conteudo.resize(conteudo.size() - 6);
    teste::gravarArquivo(caminho, conteudo);
    EXPECT_EQ(registrosDe(caminho), (std::vector<std::string>{registro(0), registro(2)}));

    // Continuing after the cut starts a line of its own, so nothing new is lost to the cut line.
    {
        TArquivoTrabalho arquivo;
        ASSERT_TRUE(arquivo.continuar(caminho, fase(2)));
        ASSERT_TRUE(arquivo.gravarRegistro(registro(7)));
    }
    EXPECT_EQ(registrosDe(caminho), (std::vector<std::string>{registro(0), registro(2), registro(7)}));
    EXPECT_NE(teste::lerArquivo(caminho).find("\r\n$GDGPS,12/12/2026,2,"), std::string::npos);
}

// A power cut may stop the file after the CR of the last record, after the record itself, or in
// its middle. Continuing the job ends that line first, as it needs: the last record is kept when
// it is whole, the phase line stands on its own line, and the new records follow.
TEST_F(ArquivoTrabalho, continuingAfterACutEndsTheCutLineAsItNeeds) {
    struct Caso {
        const char* corte;
        std::size_t bytesCortados;
        std::size_t registrosAntes;
        std::string_view quebra; // what the writer must add before the phase line
    };
    const Caso casos[] = {
        {"after the CR", 1, 3, "\n"},
        {"after a whole record", 2, 3, "\r\n"},
        {"mid-record", 6, 2, "\r\n"},
        {"nothing", 0, 3, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.corte);
        const std::string caminho = caminhoArquivoTrabalho(12);
        {
            TArquivoTrabalho arquivo;
            ASSERT_TRUE(arquivo.criar(caminho, cabecalho(), fase(1)));
            for (int i = 0; i < 3; ++i) {
                ASSERT_TRUE(arquivo.gravarRegistro(registro(i)));
            }
        }
        std::string cortado = teste::lerArquivo(caminho);
        cortado.resize(cortado.size() - c.bytesCortados);
        teste::gravarArquivo(caminho, cortado);
        EXPECT_EQ(registrosDe(caminho).size(), c.registrosAntes);
        {
            TArquivoTrabalho arquivo;
            ASSERT_TRUE(arquivo.continuar(caminho, fase(2)));
            ASSERT_TRUE(arquivo.gravarRegistro(registro(7)));
        }
        EXPECT_EQ(teste::lerArquivo(caminho), cortado + std::string(c.quebra) + textoLinhaFase(fase(2)) + "\r\n" +
                                                  criptografar(registro(7)) + "\r\n");
        EXPECT_EQ(registrosDe(caminho).size(), c.registrosAntes + 1);
        EXPECT_EQ(registrosDe(caminho).back(), registro(7));
    }
}

TEST_F(ArquivoTrabalho, aNewJobReplacesTheOldFile) {
    const std::string caminho = caminhoArquivoTrabalho(8);
    {
        TArquivoTrabalho arquivo;
        ASSERT_TRUE(arquivo.criar(caminho, cabecalho(), fase(1)));
        ASSERT_TRUE(arquivo.gravarRegistro(registro(1)));
    }
    {
        TArquivoTrabalho arquivo;
        ASSERT_TRUE(arquivo.criar(caminho, cabecalho(), fase(5)));
        ASSERT_TRUE(arquivo.gravarRegistro(registro(2)));
    }
    EXPECT_EQ(registrosDe(caminho), (std::vector<std::string>{registro(2)}));
    EXPECT_EQ(teste::lerArquivo(caminho).find(",1,18\r\n"), std::string::npos);
}

TEST_F(ArquivoTrabalho, lineBreaksInsideHeaderValuesDoNotShiftTheLines) {
    CabecalhoTrabalho c = cabecalho();
    c.cliente = "Linha\r\nDupla";
    const std::string caminho = caminhoArquivoTrabalho(4);
    TArquivoTrabalho arquivo;
    ASSERT_TRUE(arquivo.criar(caminho, c, fase(1)));
    EXPECT_EQ(teste::lerArquivo(caminho).substr(0, 13), "Linha  Dupla\r");
}

TEST_F(ArquivoTrabalho, unopenableFilesAreReportedNotHidden) {
    const std::string dentroDeArquivo = base_ + "/arquivo";
    teste::gravarArquivo(dentroDeArquivo, "x");
    TArquivoTrabalho arquivo;
    EXPECT_FALSE(arquivo.criar(dentroDeArquivo + "/trabalho1.rtv", cabecalho(), fase(1)));
    EXPECT_FALSE(arquivo.aberto());
    EXPECT_FALSE(arquivo.gravarRegistro(registro(1)));
    EXPECT_FALSE(lerRegistros(base_ + "/nao-existe.rtv", [](std::string_view) {}));
}

// A full disk stops a write partway: nothing of the record, some of it, or all but its LF. Once
// space is back, the next record starts on a new line (a whole record keeps its own, completed),
// and the records after it follow with no blank line between.
TEST_F(ArquivoTrabalho, aRecordAfterAFailedWriteStandsOnItsOwnLine) {
    const std::string cifrado = criptografar(registro(1));
    struct Caso {
        std::size_t gravados; // bytes of the failed record that reach the file
        std::string esperado; // what stands between the first record and the third
    };
    const Caso casos[] = {
        {0, ""},
        {10, cifrado.substr(0, 10) + "\r\n"},
        {cifrado.size() + 1, cifrado + "\r\n"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.gravados);
        const std::string caminho = caminhoArquivoTrabalho(9);
        const pid_t filho = ::fork();
        ASSERT_GE(filho, 0);
        if (filho == 0) {
            std::signal(SIGXFSZ, SIG_IGN);
            TArquivoTrabalho arquivo;
            bool ok = arquivo.criar(caminho, cabecalho(), fase(1)) && arquivo.gravarRegistro(registro(0));
            rlimit limite{};
            ::getrlimit(RLIMIT_FSIZE, &limite);
            const rlim_t original = limite.rlim_cur;
            limite.rlim_cur = static_cast<rlim_t>(fs::file_size(caminho) + c.gravados);
            ::setrlimit(RLIMIT_FSIZE, &limite);
            ok = ok && !arquivo.gravarRegistro(registro(1));
            limite.rlim_cur = original;
            ::setrlimit(RLIMIT_FSIZE, &limite);
            ok = ok && arquivo.gravarRegistro(registro(2)) && arquivo.gravarRegistro(registro(3));
            ::_exit(ok ? 0 : 1);
        }
        int estado = 0;
        ASSERT_EQ(::waitpid(filho, &estado, 0), filho);
        ASSERT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0);
        const std::string texto = teste::lerArquivo(caminho);
        const std::string primeiro = criptografar(registro(0)) + "\r\n";
        const std::size_t depois = texto.find(primeiro);
        ASSERT_NE(depois, std::string::npos);
        EXPECT_EQ(texto.substr(depois),
                  primeiro + c.esperado + criptografar(registro(2)) + "\r\n" + criptografar(registro(3)) + "\r\n");
    }
}

// A read that fails partway is no whole file: the records before it are passed on, and the
// caller hears of the failure. So is a folder, which opens but cannot be read.
TEST_F(ArquivoTrabalho, aReadErrorIsAFailureNotTheEndOfTheFile) {
    std::vector<std::string> lidos;
    const auto guardar = [&](std::string_view r) { lidos.emplace_back(r); };
    const int descritor =
        teste::descritorQueFalhaDepois("Fazenda\r\n" + criptografar(registro(0)) + "\r\n" + criptografar(registro(1)) +
                                       "\r\n" + criptografar(registro(2)).substr(0, 9));
    ASSERT_GE(descritor, 0);
    int erro = 0;
    EXPECT_FALSE(lerRegistros(descritor, guardar, &erro));
    EXPECT_EQ(erro, EIO);
    EXPECT_EQ(lidos, (std::vector<std::string>{registro(0), registro(1)}));
    ::close(descritor);

    fs::create_directories(base_ + "/x.rtv");
    EXPECT_FALSE(lerRegistros(base_ + "/x.rtv", guardar, &erro));
    EXPECT_EQ(erro, EISDIR);
}

TEST_F(ArquivoTrabalho, aKilledRecorderLosesNoRecordItReportedWritten) {
    const std::string caminho = caminhoArquivoTrabalho(11);
    int canal[2];
    ASSERT_EQ(::pipe(canal), 0);
    const pid_t filho = ::fork();
    ASSERT_GE(filho, 0);
    if (filho == 0) {
        ::close(canal[0]);
        TArquivoTrabalho arquivo;
        if (!arquivo.criar(caminho, cabecalho(), fase(1))) {
            ::_exit(1);
        }
        for (int i = 0;; ++i) {
            if (!arquivo.gravarRegistro(registro(i))) {
                ::_exit(1);
            }
            // Only after the writer returned does the parent hear of the record.
            if (::write(canal[1], &i, sizeof i) != sizeof i) {
                ::_exit(1);
            }
        }
    }
    ::close(canal[1]);
    const int relatados = 300;
    int ultimo = -1;
    for (int recebidos = 0; recebidos < relatados; ++recebidos) {
        ASSERT_EQ(::read(canal[0], &ultimo, sizeof ultimo), static_cast<ssize_t>(sizeof ultimo));
    }
    ::kill(filho, SIGKILL);
    int estado = 0;
    ASSERT_EQ(::waitpid(filho, &estado, 0), filho);
    ::close(canal[0]);
    ASSERT_TRUE(WIFSIGNALED(estado));

    const std::vector<std::string> registros = registrosDe(caminho);
    ASSERT_GT(static_cast<int>(registros.size()), ultimo);
    for (std::size_t i = 0; i < registros.size(); ++i) {
        EXPECT_EQ(registros[i], registro(static_cast<int>(i))) << i;
    }
}
