/*
 * Checks how the spray valve's state is derived from a status byte and an inversion setting, which
 * port number maps to which sensor address, and how the status is read from a file named by the
 * AEROLAVRA_SENSOR environment variable. The fixture sets that variable before each file test and
 * clears it afterwards, so the file tests depend on that order.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>

#include "apoio/arquivos.h"
#include "recorder/sensor_spray.h"

using namespace aerolavra;

TEST(SensorSpray, fourthDigitFromTheHighestSetBitDecides) {
    struct Caso {
        const char* nome;
        std::uint8_t status;
        std::int32_t invertida;
        bool fechada;
    };
    // Only an inversion setting of exactly 1 flips the result; 2 and -1 behave like 0.
    const Caso casos[] = {
        {"0x78 digits 1111000: spraying", 0x78, 0, false},
        {"0x78 inverted", 0x78, 1, true},
        {"0x70 Error low: closed", 0x70, 0, true},
        {"0x70 inverted: spraying", 0x70, 1, false},
        {"0xCF Select low: closed", 0xCF, 0, true},
        {"0xDF Select high: spraying", 0xDF, 0, false},
        {"0x05 three digits: closed", 0x05, 0, true},
        {"0x05 inverted: spraying", 0x05, 1, false},
        {"0x08 four digits, fourth is bit 0", 0x08, 0, true},
        {"0x09", 0x09, 0, false},
        {"0 thirty-two zeros: closed", 0x00, 0, true},
        {"0 inverted: spraying", 0x00, 1, false},
        {"any setting but 1 is normal", 0x78, 2, false},
        {"-1 is normal too", 0x70, -1, true},
    };
    for (const auto& caso : casos) {
        EXPECT_EQ(valvulaFechadaPorStatus(caso.status, caso.invertida), caso.fechada) << caso.nome;
    }
}

namespace {

// The status line that decides, as the wiring of the panels sees it.
int mascaraDaLinhaLida(int status) {
    // The first threshold the status reaches picks the mask. For example, 0x78 is 120, below 128
    // but at least 64, so the mask is 0x08; 0x78 & 0x08 is 8, so the line is on and the valve
    // reads as spraying.
    for (const auto& [minimo, mascara] : {std::pair{128, 0x10}, {64, 0x08}, {32, 0x04}, {16, 0x02}, {8, 0x01}}) {
        // Statuses below 8 fall through to mask 0, so the line always reads off and the valve
        // reads closed unless inverted.
        if (status >= minimo) {
            return mascara;
        }
    }
    return 0;
}

} // namespace

// The line that decides moves with the highest set bit: Select with Busy high, Error with
// Acknowledge the highest, then bits 2, 1 and 0, and none below 8.
TEST(SensorSpray, lineReadFollowsTheHighestSetBitForEveryStatus) {
    // Goes through all 256 byte values, so every highest-bit band is checked under both settings.
    for (int status = 0; status < 256; ++status) {
        const int mascara = mascaraDaLinhaLida(status);
        const bool ligado = (status & mascara) != 0;
        EXPECT_EQ(valvulaFechadaPorStatus(static_cast<std::uint8_t>(status), 0), !ligado) << status;
        EXPECT_EQ(valvulaFechadaPorStatus(static_cast<std::uint8_t>(status), 1), ligado) << status;
    }
}

TEST(SensorSpray, firstPortIs0x379AndAnyOtherIs0x279) {
    EXPECT_EQ(enderecoSensor(1), 0x379);
    EXPECT_EQ(enderecoSensor(2), 0x279);
    EXPECT_EQ(enderecoSensor(0), 0x279);
    EXPECT_EQ(enderecoSensor(-1), 0x279);
}

class SensorArquivo : public ::testing::Test {
protected:
    // The overwrite flag 1 replaces any value the environment already held.
    void SetUp() override { ::setenv("AEROLAVRA_SENSOR", arquivo.c_str(), 1); }
    void TearDown() override { ::unsetenv("AEROLAVRA_SENSOR"); }

    teste::PastaTemporaria pasta;
    std::string arquivo = (pasta / "status").string();
};

TEST_F(SensorArquivo, fileIsReadAfreshAtEverySampleInDecimalOrHex) {
    struct Amostra {
        std::string conteudo;
        std::optional<std::uint8_t> status;
        bool fechada;
    };
    const Amostra amostras[] = {
        {"120", 0x78, false},        {"0x70\n", 0x70, true}, {"0X78", 0x78, false},
        {"  0xcf \r\n", 0xCF, true}, {"0x178", 0x78, false}, // only the low eight bits count
        {"8", 0x08, true},           {"9", 0x09, false},
    };
    // Each sample rewrites the file before reading, which checks that no earlier reading is
    // cached.
    for (const auto& amostra : amostras) {
        teste::gravarArquivo(arquivo, amostra.conteudo);
        EXPECT_EQ(lerStatusSensor(1), amostra.status) << amostra.conteudo;
        EXPECT_EQ(lerSensorSpray(1, 0), amostra.fechada) << amostra.conteudo;
        // Port 2 is expected to read the same file, with inversion giving the opposite result.
        EXPECT_EQ(lerSensorSpray(2, 1), !amostra.fechada) << amostra.conteudo;
    }
}

// Without a status nothing may read as spraying, whatever the logic setting.
TEST_F(SensorArquivo, garbageEmptyOrMissingFileReadsClosed) {
    // Blanks, letters, signs, embedded spaces and overlong digit strings must all yield no status.
    const std::string conteudos[] = {"",   "abc", "0x",   "12a",         "-5",
                                     "+5", "1 2", "0x1g", "99999999999", std::string(100, '1')};
    for (const auto& conteudo : conteudos) {
        teste::gravarArquivo(arquivo, conteudo);
        EXPECT_EQ(lerStatusSensor(1), std::nullopt) << conteudo;
        EXPECT_TRUE(lerSensorSpray(1, 0)) << conteudo;
        EXPECT_TRUE(lerSensorSpray(1, 1)) << conteudo;
    }
    // Removing the file covers the case where the sensor source is missing.
    std::filesystem::remove(arquivo);
    EXPECT_EQ(lerStatusSensor(1), std::nullopt);
    EXPECT_TRUE(lerSensorSpray(1, 1));
    EXPECT_TRUE(lerSensorSpray(2, 1));
}
