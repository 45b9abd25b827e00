/*
 * Runs the aerolavra-rtv tool as a child process through the FerramentaRtv fixture and checks its
 * nmea, cifrar and decifrar commands. The fixture's executar runs an argument string with optional
 * standard input and returns the exit status, standard output and standard error. executarRtv also
 * takes a file or descriptor as input and an optional output size limit, and reports the child's
 * memory. Files are written into the fixture's folder pasta_. Together the tests check output per
 * input line, exit statuses, one-line error messages, bounded memory on huge lines, and failure on
 * read or write errors.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "apoio/arquivos.h"
#include "apoio/ferramenta.h"
#include "apoio/leitura_falha.h"
#include "apoio/processo.h"
#include "track/cifra.h"

namespace fs = std::filesystem;

namespace {

using aerolavra::teste::FerramentaRtv;
using aerolavra::teste::Resultado;

// Thin wrappers so the tests read and write files by fs::path.
std::string ler(const fs::path& caminho) {
    return aerolavra::teste::lerArquivo(caminho);
}
void gravar(const fs::path& caminho, const std::string& conteudo) {
    aerolavra::teste::gravarArquivo(caminho, conteudo);
}

} // namespace

// nmea prints one line per input line, including empty and garbage lines, with a comma as the
// decimal separator.
TEST_F(FerramentaRtv, nmeaPrintsOneTabSeparatedLinePerInputLine) {
    const std::string entrada = "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n"
                                "$GPGGA,1,2230.1234,S,04715.5678,W,2,00,0.9,545.4,M,46.9,M,,*47\n"
                                "$GPGGA,,,,,,0,,,,M,,M,,*66\n"
                                "$GPVTG,054.7,T,,M,005.5,N,010.2,K\n"
                                "$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K*2C\n"
                                "$GPZDA,201530.00,04,07,2002,00,00*60\n"
                                "$GNGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\n"
                                "$GPGGA,123519,4807.038,N,$GPGGA,1,08,0.9,545.4,M,46.9,M,,*47\n"
                                "foobar\n"
                                "\n";
    // With declination -20, the first VTG's true course 054.7 becomes 34.7. The second VTG carries
    // its own magnetic field, which is printed as given. Lines that fail do not change the exit
    // status from 0.
    const Resultado r = executar("nmea --declinacao -20", entrada);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.erro, "");
    EXPECT_EQ(r.saida, "$GPGGA\tok\tsim\tGPS\t8\t1279732,0\t5346794,5\n"
                       "$GPGGA\tok\tnao\tDGPS\t0\t-5251471,5\t-2500428,5\n"
                       "$GPGGA\tok\tnao\tSem Sinal\t0\t0,0\t0,0\n"
                       "$GPVTG\tok\tsim\t054,7\t34,7\t010,2\n"
                       "$GPVTG\tok\tsim\t054,7\t034.4\t010,2\n"
                       "$GPZDA\tok\tsim\t04/07/2002\n"
                       "$GNGGA\tfalha\tnao\n"
                       // two sentences run together: quality "08" and satellites "0.9" in place
                       "$GPGGA\tfalha\tnao\tSem Sinal\t0\t0,0\t0,0\n"
                       "\tfalha\tnao\n"
                       "\tfalha\tnao\n");
}

TEST_F(FerramentaRtv, nmeaGivesALineForEveryLineOfARealCapture) {
    // AEROLAVRA_DADOS_TESTE names the folder holding the recorded capture.
    const std::string captura = ler(fs::path(AEROLAVRA_DADOS_TESTE) / "nmea" / "navika-100-fix.log");
    const Resultado r = executar("nmea", captura);
    EXPECT_EQ(r.status, 0);
    // The capture ends with a newline, so counting newlines on both sides counts lines.
    ASSERT_EQ(captura.back(), '\n');
    EXPECT_EQ(std::count(r.saida.begin(), r.saida.end(), '\n'), std::count(captura.begin(), captura.end(), '\n'));
    // The first fix: 3757.92653 N = 2277.92653' x 1852 = 4218719.93 (float 4218720.0);
    // 12231.94543 W = -7351.94543' x 1852 = -13615802.94 (float -13615803.0).
    EXPECT_NE(r.saida.find("$GPGGA\tok\tsim\tGPS\t5\t-13615803,0\t4218720,0\n"), std::string::npos);
}

TEST_F(FerramentaRtv, cifrarThenDecifrarGivesTheIntactRecordsBack) {
    const std::string planos = "$GPGGA,,2230.1234,S,04715.5678,W,1,,,,,,,,,,,,,1\n"
                               "$GPGGA,,2230.1300,S,04715.5600,W,1,,,,,,,,,,,,,0\n"
                               "$GPGGA,,2230.1400,S,04715.5500,W,1,,,,,,,,,,,,,1\n";
    // cifrar ciphers each line on its own and ends it with "\r\n", so the first line matches
    // criptografar of the first record.
    const Resultado cifrado = executar("cifrar", planos);
    ASSERT_EQ(cifrado.status, 0);
    EXPECT_EQ(cifrado.saida.substr(0, cifrado.saida.find("\r\n")),
              aerolavra::criptografar("$GPGGA,,2230.1234,S,04715.5678,W,1,,,,,,,,,,,,,1"));

    // A track file around them: header and phase lines, and the middle record damaged.
    std::string registros = cifrado.saida;
    const std::size_t segunda = registros.find("\r\n") + 2;
    // Flipping the low bit of one byte in the second record makes decifrar drop that record. It
    // also skips the header and phase lines, and still exits 0.
    registros[segunda + 3] ^= 0x01;
    const fs::path arquivo = pasta_ / "trabalho5.rtv";
    gravar(arquivo, "Fazenda #2\r\nTalhao\r\n$GDGPS,12/12/2026,0,m,v,v,1,18\r\n" + registros);
    const Resultado decifrado = executar("decifrar '" + arquivo.string() + "'");
    EXPECT_EQ(decifrado.status, 0);
    EXPECT_EQ(decifrado.saida, "$GPGGA,,2230.1234,S,04715.5678,W,1,,,,,,,,,,,,,1\n"
                               "$GPGGA,,2230.1400,S,04715.5500,W,1,,,,,,,,,,,,,1\n");
}

TEST_F(FerramentaRtv, cifrarRefusesLinesTheRecordCannotCarry) {
    const Resultado r = executar("cifrar", "abc\nJo\xE3o \xFF\xFF\nxyz\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.saida, aerolavra::criptografar("abc") + "\r\n" + aerolavra::criptografar("xyz") + "\r\n");
    EXPECT_EQ(r.erro, "aerolavra-rtv: linha 2 tem caracteres que o registro não carrega\n");
}

// Usage errors exit with 2 and file errors with 1; each writes nothing to standard output and
// exactly one prefixed line to standard error.
TEST_F(FerramentaRtv, errorsGiveTheirExitStatusAndOneLine) {
    struct Caso {
        std::string argumentos;
        int status;
    };
    const Caso casos[] = {
        {"", 2},
        {"voar", 2},
        {"decifrar", 2},
        {"decifrar a b", 2},
        {"cifrar x", 2},
        {"nmea --declinacao", 2},
        {"nmea --declinacao norte", 2},
        {"nmea --rapido", 2},
        {"decifrar '" + (pasta_ / "nao-existe.rtv").string() + "'", 1},
        {"decifrar '" + pasta_.caminho().string() + "'", 1}, // a folder is no track file, not an empty one
    };
    for (const Caso& c : casos) {
        const Resultado r = executar(c.argumentos);
        EXPECT_EQ(r.status, c.status) << c.argumentos;
        EXPECT_EQ(r.saida, "") << c.argumentos;
        EXPECT_EQ(std::count(r.erro.begin(), r.erro.end(), '\n'), 1) << c.argumentos << ": " << r.erro;
        EXPECT_EQ(r.erro.rfind("aerolavra-rtv: ", 0), 0u) << r.erro;
    }
}

TEST_F(FerramentaRtv, helpDescribesEveryCommand) {
    const Resultado r = executar("--help");
    EXPECT_EQ(r.status, 0);
    for (const char* comando : {"cifrar", "decifrar ARQUIVO", "nmea [--declinacao N]"}) {
        EXPECT_NE(r.saida.find(comando), std::string::npos) << comando;
    }
}

// A line longer than any record or sentence (a track file that came back zero-filled after a
// power cut) is skipped in constant memory, and the lines after it are read as usual.
TEST_F(FerramentaRtv, overLongLinesAreSkippedInConstantMemory) {
    const std::string primeiro = "$GPGGA,,2230.1234,S,04715.5678,W,1,,,,,,,,,,,,,1";
    const std::string segundo = "$GPGGA,,2230.1300,S,04715.5600,W,1,,,,,,,,,,,,,0";
    const fs::path arquivo = pasta_ / "trabalho6.rtv";
    // 160 << 20 bytes is 160 MiB of zeros on one line.
    const std::size_t zeros = std::size_t{160} << 20;
    {
        std::ofstream saida(arquivo, std::ios::binary);
        saida << "Fazenda\r\n" << aerolavra::criptografar(primeiro) << "\r\n";
    }
    // Growing the file appends zero bytes after the first record and its "\r\n".
    fs::resize_file(arquivo, fs::file_size(arquivo) + zeros); // sparse: takes no disk
    {
        std::ofstream saida(arquivo, std::ios::binary | std::ios::app);
        saida << "\r\n" << aerolavra::criptografar(segundo) << "\r\n";
    }
    // decifrar reads its file argument, so an empty file is given as standard input.
    gravar(pasta_ / "nada", "");
    const auto decifrado =
        aerolavra::teste::executarRtv(pasta_.caminho(), {"decifrar", arquivo.string()}, pasta_ / "nada");
    EXPECT_EQ(decifrado.status, 0) << decifrado.erro;
    EXPECT_EQ(decifrado.saida, primeiro + "\n" + segundo + "\n");
    // The limit of 100 MiB is below the 160 MiB line, so the line cannot have been held whole in
    // memory.
    EXPECT_LT(decifrado.memoriaKb, 100 * 1024);

    // The same file on standard input: one output line per input line, the zeros "falha".
    const auto nmea = aerolavra::teste::executarRtv(pasta_.caminho(), {"nmea"}, arquivo);
    EXPECT_EQ(nmea.status, 0) << nmea.erro;
    // Four lines: the header, the first record, the zeros, and the second record.
    EXPECT_EQ(std::count(nmea.saida.begin(), nmea.saida.end(), '\n'), 4);
    EXPECT_NE(nmea.saida.find("\n\tfalha\tnao\n"), std::string::npos) << nmea.saida;
    EXPECT_LT(nmea.memoriaKb, 100 * 1024);

    // cifrar refuses it by its number and goes on.
    const Resultado cifrado = executar("cifrar", "abc\n" + std::string(70000, 'x') + "\nxyz\n");
    EXPECT_EQ(cifrado.status, 1);
    EXPECT_EQ(cifrado.saida, aerolavra::criptografar("abc") + "\r\n" + aerolavra::criptografar("xyz") + "\r\n");
    EXPECT_EQ(cifrado.erro, "aerolavra-rtv: linha 2 é longa demais para um registro\n");
}

// Standard input that fails partway (a failing disk, a pulled pen-drive): what came before is
// handled, and the command fails saying so, rather than passing part of the text for all of it.
TEST_F(FerramentaRtv, aReadErrorPartwayFailsTheCommand) {
    const std::string registro = "$GPGGA,,2230.1234,S,04715.5678,W,1,,,,,,,,,,,,,1";
    struct Caso {
        std::vector<std::string> argumentos;
        std::string entrada;
        std::string saida;
    };
    const Caso casos[] = {
        {{"decifrar", "-"},
         aerolavra::criptografar(registro) + "\r\n" + aerolavra::criptografar(registro).substr(0, 9),
         registro + "\n"},
        {{"nmea"}, "$GPZDA,201530.00,04,07,2002,00,00*60\r\n$GPZ", "$GPZDA\tok\tsim\t04/07/2002\n"},
        {{"cifrar"}, "abc\r\nab", aerolavra::criptografar("abc") + "\r\n"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.argumentos[0]);
        // Gives a descriptor that yields the text and then fails the next read.
        const int entrada = aerolavra::teste::descritorQueFalhaDepois(c.entrada);
        ASSERT_GE(entrada, 0);
        const auto r = aerolavra::teste::executarRtv(pasta_.caminho(), c.argumentos, entrada);
        ::close(entrada);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.saida, c.saida);
        EXPECT_EQ(std::count(r.erro.begin(), r.erro.end(), '\n'), 1) << r.erro;
        EXPECT_EQ(r.erro.rfind("aerolavra-rtv: ", 0), 0u) << r.erro;
    }
}

// Output that cannot all be written (a file-size limit here, a full disk in the field) fails
// the command with a message, where the limit's signal used to end it without a word.
TEST_F(FerramentaRtv, outputThatCannotBeWrittenFailsTheCommand) {
    std::string planos;
    // Each line gets a different latitude, from 2230.1000 to 2230.1199.
    for (int i = 0; i < 200; ++i) {
        planos += "$GPGGA,,2230." + std::to_string(1000 + i) + ",S,04715.5678,W,1,,,,,,,,,,,,,1\n";
    }
    const fs::path entrada = pasta_ / "planos";
    gravar(entrada, planos);
    const fs::path trilha = pasta_ / "trabalho7.rtv";
    // The track file is made by cifrar itself from the same plain lines.
    gravar(trilha, executar("cifrar", planos).saida);
    for (const std::vector<std::string>& argumentos :
         {std::vector<std::string>{"cifrar"}, {"nmea"}, {"decifrar", trilha.string()}}) {
        SCOPED_TRACE(argumentos[0]);
        // The 4096-byte limit is smaller than each command's output for 200 lines.
        const auto r = aerolavra::teste::executarRtv(pasta_.caminho(), argumentos, entrada, 4096);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.erro, "aerolavra-rtv: não foi possível escrever a saída\n");
        // Whatever fitted before the limit may be on standard output, but never more than 4096
        // bytes.
        EXPECT_LE(r.saida.size(), 4096u);
    }
}
