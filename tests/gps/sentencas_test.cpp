/*
 * Tests turning NMEA text into message objects: splitting a sentence into fields and checksum,
 * reading GGA fixes into planar metres with their validity rules, deriving the VTG magnetic course
 * from the declination, and reading the ZDA date. It also tests the line checks on commas and the
 * dollar sign, the factory that picks the message type from the identifier, and a track that owns
 * and releases its messages. The tests build a message from the sentence text, a flag that
 * sprayFechado() returns and a job id, then compare accessors. The last test switches the process
 * C locale to pt_BR and restores "C" when it ends.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "gps/sentencas.h"

using namespace aerolavra;

namespace {

// A complete received GGA with fix quality 1, 8 satellites and position 4807.038 N, 01131.000 E.
// Several tests reuse it as the known-good reference.
const std::string ggaExemplo = "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47";

// A received GGA with the given latitude, longitude, quality and satellite fields.
std::string gga(const std::string& lat, const std::string& ns, const std::string& lon, const std::string& ew,
                const std::string& qualidade, const std::string& satelites) {
    // Time, altitude and checksum stay fixed, so each caller changes only the fields its rule
    // depends on.
    return "$GPGGA,120000," + lat + "," + ns + "," + lon + "," + ew + "," + qualidade + "," + satelites +
           ",0.9,545.4,M,46.9,M,,*47";
}

} // namespace

// Only the first star splits: in "A*1*2" everything after it is one element. Spaces around the
// checksum are trimmed, so "* 1B " gives "1B". An empty sentence still yields one empty field.
TEST(Campos, lastFieldSplitsAtTheStarIntoFieldAndChecksum) {
    struct Caso {
        std::string sentenca;
        TVetorString esperado;
    };
    const Caso casos[] = {
        {ggaExemplo,
         {"$GPGGA", "123519", "4807.038", "N", "01131.000", "E", "1", "08", "0.9", "545.4", "M", "46.9", "M", "", "",
          "47"}},
        {"$GPZDA,201530.00,04,07,2002,00,00*60", {"$GPZDA", "201530.00", "04", "07", "2002", "00", "00", "60"}},
        // no star: the last field is repeated as the extra element
        {"$GPVTG,054.7,T,,M,005.5,N,010.2,K", {"$GPVTG", "054.7", "T", "", "M", "005.5", "N", "010.2", "K", "K"}},
        // an empty piece after a final comma is no field
        {"a,b,", {"a", "b", "b"}},
        {"A*1*2", {"A", "1*2"}},
        {"$GPHDT,,T* 1B ", {"$GPHDT", "", "T", "1B"}},
        {",", {"", ""}},
        {"", {""}},
    };
    for (const Caso& c : casos) {
        // TZDA serves here only as a concrete message type for reading the generic field
        // accessors.
        const TZDA mensagem(c.sentenca, true, "7");
        EXPECT_EQ(mensagem.campos(), c.esperado) << c.sentenca;
        EXPECT_EQ(mensagem.quantidadeCampos(), c.esperado.size()) << c.sentenca;
        // An index equal to the field count is one past the end; the accessor returns an empty
        // string instead of failing.
        EXPECT_EQ(mensagem.campo(c.esperado.size()), "") << c.sentenca;
        EXPECT_EQ(mensagem.sentenca(), c.sentenca);
        // The identifier is the first field, even when that field is empty, as in "," and "".
        EXPECT_EQ(mensagem.identificador(), c.esperado[0]);
    }
}

TEST(Campos, longSentencesKeepTheirFieldsExactly) {
    // Above 255 characters the field positions no longer fit a byte.
    const std::string longo(300, 'A');
    // The 300-character fields sit before and after the star, so the checksum piece itself is also
    // longer than 255. The ",2,," part gives "2" followed by one empty field.
    const std::string sentenca = "$GPZDA," + longo + ",2,," + longo + "*" + longo;
    // The 30-character job id checks that the id is stored whole, not cut to a short length.
    const TZDA mensagem(sentenca, false, "123456789012345678901234567890");
    EXPECT_EQ(mensagem.campos(), (TVetorString{"$GPZDA", longo, "2", "", longo, longo}));
    EXPECT_EQ(mensagem.sentenca(), sentenca);
    EXPECT_EQ(mensagem.idTrabalho(), "123456789012345678901234567890");
    EXPECT_FALSE(mensagem.sprayFechado());
}

TEST(GGA, knownFixGivesPositionSignalAndValidity) {
    const TGGA fixo(ggaExemplo, false, "57");
    EXPECT_EQ(fixo.sinal(), "GPS");
    // The colour is compared as a packed 32-bit value.
    EXPECT_EQ(fixo.corSinal(), 0x004AA5FFu);
    EXPECT_EQ(fixo.satelites(), "08");
    EXPECT_EQ(fixo.numeroSatelites(), 8);
    EXPECT_TRUE(fixo.isValida());
    EXPECT_TRUE(fixo.validar(false));
    // 2887.038' × 1852 = 5346794.376, held in single precision as 5346794.5; 691' × 1852 = 1279732
    EXPECT_EQ(fixo.y(), 5346794.5f);
    // Minutes come from degrees × 60 plus minutes: 48 × 60 + 7.038 = 2887.038 for latitude and 11
    // × 60 + 31.000 = 691 for longitude. y is the north coordinate and x the east one.
    EXPECT_EQ(fixo.x(), 1279732.0f);
    // The text accessors join the raw field and the hemisphere with a space. The numeric accessors
    // give the raw ddmm.mmm value, not the minutes.
    EXPECT_EQ(fixo.latitudeTexto(), "4807.038 N");
    EXPECT_EQ(fixo.longitudeTexto(), "01131.000 E");
    EXPECT_DOUBLE_EQ(fixo.latitudeNumero(), 4807.038);
    EXPECT_DOUBLE_EQ(fixo.longitudeNumero(), 1131.0);
    EXPECT_EQ(fixo.idTrabalho(), "57");
    EXPECT_FALSE(fixo.sprayFechado());
}

// 22 × 60 + 30.1234 = 1350.1234 and 47 × 60 + 15.5678 = 2835.5678 minutes, signed by the
// hemisphere. latitudeNumero keeps the ddmm form but also takes the sign.
TEST(GGA, southAndWestAreNegative) {
    const TGGA fixo(gga("2230.1234", "S", "04715.5678", "W", "1", "9"), true, "1");
    EXPECT_EQ(fixo.y(), -2500428.5f); // -1350.1234' × 1852 = -2500428.5368
    EXPECT_EQ(fixo.x(), -5251471.5f); // -2835.5678' × 1852 = -5251471.5656
    EXPECT_DOUBLE_EQ(fixo.latitudeNumero(), -2230.1234);
    EXPECT_DOUBLE_EQ(fixo.longitudeNumero(), -4715.5678);
    EXPECT_TRUE(fixo.sprayFechado());
}

// Only qualities "1" and "2" give a signal and a position. "01", which reads as 1 numerically, is
// refused, so the field must match exactly.
TEST(GGA, fixQualityDecidesSignalColourAndPosition) {
    struct Caso {
        const char* qualidade;
        std::string_view sinal;
        std::uint32_t cor;
        bool temPosicao;
    };
    const Caso casos[] = {
        {"1", "GPS", 0x004AA5FF, true},        {"2", "DGPS", 0x00008000, true},
        {"0", "Sem Sinal", 0x000000FF, false}, {"4", "Sem Sinal", 0x000000FF, false},
        {"5", "Sem Sinal", 0x000000FF, false}, {"6", "Sem Sinal", 0x000000FF, false},
        {"", "Sem Sinal", 0x000000FF, false},  {"01", "Sem Sinal", 0x000000FF, false},
    };
    for (const Caso& c : casos) {
        const TGGA fixo(gga("4807.038", "N", "01131.000", "E", c.qualidade, "08"), false, "1");
        EXPECT_EQ(fixo.sinal(), c.sinal) << c.qualidade;
        EXPECT_EQ(fixo.corSinal(), c.cor) << c.qualidade;
        EXPECT_EQ(fixo.isValida(), c.temPosicao) << c.qualidade;
        EXPECT_EQ(fixo.isValidaSimples(), c.temPosicao) << c.qualidade;
        // Without a signal the fix keeps no position: x and y both stay 0.
        EXPECT_EQ(fixo.x() != 0 && fixo.y() != 0, c.temPosicao) << c.qualidade;
    }
}

// Full validity needs a satellite count from 1 to 998. An empty, non-numeric or overflowing field
// reads back as "0". "00" and "-3" keep their text but fail. The simple check and validar(true)
// ignore the count in every case here.
TEST(GGA, satelliteCountDecidesFullButNotSimpleValidity) {
    struct Caso {
        const char* campo;
        const char* satelites;
        bool valida;
    };
    const Caso casos[] = {
        {"", "0", false},      {"x", "0", false},   {"00", "00", false}, {"998", "998", true},
        {"999", "999", false}, {"-3", "-3", false}, {"1", "1", true},    {"99999999999", "0", false},
    };
    for (const Caso& c : casos) {
        const TGGA fixo(gga("4807.038", "N", "01131.000", "E", "1", c.campo), false, "1");
        EXPECT_EQ(fixo.satelites(), c.satelites) << c.campo;
        EXPECT_EQ(fixo.isValida(), c.valida) << c.campo;
        EXPECT_TRUE(fixo.isValidaSimples()) << c.campo;
        EXPECT_TRUE(fixo.validar(true)) << c.campo;
    }
}

// A coordinate out of range, with a bad hemisphere, or that does not read as degrees and minutes
// is no position: the fix keeps none, and the reading loop and the loader refuse it.
TEST(GGA, coordinatesOutOfRangeBadHemisphereOrNotDegreesAndMinutesLeaveNoPosition) {
    struct Caso {
        const char* lat;
        const char* ns;
        const char* lon;
        const char* ew;
        bool latitudeOk;
        bool longitudeOk;
    };
    // Latitude text may reach 9999 and longitude 99999, both inclusive, with any fraction above
    // that refused. Latitude needs exactly N or S and longitude exactly E or W, in upper case.
    const Caso casos[] = {
        // the bounds, on both sides
        {"10000.0", "N", "01131.000", "E", false, true},
        {"9999.0", "S", "01131.000", "E", true, true},
        {"9999", "N", "99999", "E", true, true},
        {"9999.0001", "N", "99999.0001", "E", false, false},
        {"4807.038", "N", "100000.0", "E", true, false},
        {"4807.038", "N", "99999.0", "W", true, true},
        // hemispheres
        {"4807.038", "n", "01131.000", "E", false, true},
        {"4807.038", "N", "01131.000", "", true, false},
        {"4807.038", "", "01131.000", "E", false, true},
        // texts that read as 0 but hold no degrees and minutes
        {"4807.0X8", "N", "01131.0X0", "E", false, false},
        {"48A7.038", "N", "011A1.000", "E", false, false},
        {"NAN", "N", "NAN", "E", false, false},
        {"1E999", "S", "1E999", "W", false, false},
        {"", "N", "", "E", false, false},
        {".5", "N", ".5", "E", false, false},
        // a digit missing or too many: degrees and minutes would be read from the wrong places
        {"807.038", "N", "1131.000", "E", false, false},
        {"04807.038", "N", "001131.000", "E", false, false},
        {"-4807.038", "S", "-1131.000", "W", false, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.lat << " " << c.ns << " " << c.lon << " " << c.ew);
        const TGGA fixo(gga(c.lat, c.ns, c.lon, c.ew, "1", "08"), false, "1");
        EXPECT_EQ(fixo.isLatitudeOk(), c.latitudeOk);
        EXPECT_EQ(fixo.isLongitudeOk(), c.longitudeOk);
        // One bad coordinate clears both x and y, not only its own axis.
        if (!c.latitudeOk || !c.longitudeOk) {
            EXPECT_EQ(fixo.x(), 0.0f);
            EXPECT_EQ(fixo.y(), 0.0f);
        } else {
            EXPECT_NE(fixo.x(), 0.0f);
            EXPECT_NE(fixo.y(), 0.0f);
        }
    }
}

// The fourth argument picks latitude, which reads ns and needs four integer digits (ddmm), or
// longitude, which reads ew and needs five (dddmm). A trailing point with no fraction is accepted.
// Every fraction character must be a digit. Worked example: "4807.12345678" gives 48 × 60 +
// 7.12345678 = 2887.12345678 minutes, times 1852.
TEST(GGA, converterCoordenadaReadsDegreesMinutesAndFraction) {
    struct Caso {
        const char* ns;
        const char* ew;
        const char* texto;
        bool latitude;
        std::optional<double> metros;
    };
    const Caso casos[] = {
        {"N", "E", "4807.038", true, 2887.038 * 1852},
        {"S", "W", "2230.1234", true, -1350.1234 * 1852},
        {"S", "W", "04715.5678", false, -2835.5678 * 1852},
        {"N", "E", "04715.5678", false, 2835.5678 * 1852},
        {"N", "X", "04715.5678", false, 2835.5678 * 1852}, // any other letter leaves it positive
        {"N", "E", "4807", true, 2887.0 * 1852},           // no fraction
        {"N", "E", "4807.", true, 2887.0 * 1852},
        {"N", "E", "4807.12345678", true, (2887 + 0.12345678) * 1852},
        {"N", "E", "", true, std::nullopt},
        {"N", "E", "4.5", true, std::nullopt},
        {"N", "E", "807.038", true, std::nullopt},
        {"N", "E", "1131.000", false, std::nullopt},
        {"N", "E", "48A7.038", true, std::nullopt},
        {"N", "E", "NAN", true, std::nullopt},
        {"N", "E", "1E999", true, std::nullopt},
        {"N", "E", "4807.0A8", true, std::nullopt},
        {"N", "E", "4807.-38", true, std::nullopt},
    };
    for (const Caso& c : casos) {
        // Unlike the fix, this conversion does not check the hemisphere letter; any letter other
        // than S or W keeps the value positive.
        const auto metros = converterCoordenada(c.ns, c.ew, c.texto, c.latitude);
        ASSERT_EQ(metros.has_value(), c.metros.has_value()) << c.texto;
        if (metros) {
            EXPECT_NEAR(*metros, *c.metros, 1e-6) << c.texto;
        }
    }
}

// With the magnetic field empty or blank, the result is the true course plus the declination,
// brought into 0 to 360 and written with a comma and no trailing zeros. Examples: 54.7 − 20 =
// 34.7; 10.5 − 20 = −9.5 → 350.5; 359.7 + 1 = 360.7 → 0.7; 0.05 − 721 = −720.95 → 359.05. A
// received magnetic course is returned verbatim. An empty or non-numeric true course gives "".
TEST(VTG, magneticCourseIsReceivedOrDerivedFromTheTrueCourse) {
    struct Caso {
        const char* verdadeiro;
        const char* magnetico;
        std::int32_t declinacao;
        const char* esperado;
    };
    const Caso casos[] = {
        {"054.7", "", -20, "34,7"},   {"10.5", "", -20, "350,5"},
        {"359.7", "", 1, "0,7"},      {"054.7", "034.4", -20, "034.4"},
        {"90", "", 0, "90"},          {"180.25", "", 360, "180,25"},
        {"0.05", "", -721, "359,05"}, {"", "", 5, ""},
        {"abc", "", 5, ""},           {"054.7", " ", -20, "34,7"},
        {"12.0", "", 3, "15"},
    };
    for (const Caso& c : casos) {
        const TVTG vtg(std::string("$GPVTG,") + c.verdadeiro + ",T," + c.magnetico + ",M,005.5,N,010.2,K", true, "1",
                       c.declinacao);
        EXPECT_EQ(vtg.grauMagnetico(), c.esperado) << c.verdadeiro << " " << c.declinacao;
    }
}

// Spaces are trimmed and the point becomes a comma, while leading zeros stay. Validity needs the
// knots field and the exact $GPVTG identifier.
TEST(VTG, speedsAndTrueCourseUseTheProcessDecimalMark) {
    const TVTG vtg("$GPVTG, 054.7 ,T,,M,005.5,N,010.2,K", true, "1", -20);
    EXPECT_EQ(vtg.grauVerdadeiro(), "054,7");
    EXPECT_EQ(vtg.velocidadeNos(), "005,5");
    EXPECT_EQ(vtg.velocidadeKmh(), "010,2");
    EXPECT_EQ(vtg.declinacao(), -20);
    EXPECT_TRUE(vtg.isValida());
    EXPECT_FALSE(TVTG("$GPVTG,054.7,T,,M,,N,010.2,K", true, "1", 0).isValida());
    EXPECT_FALSE(TVTG("$GPXTG,054.7,T,,M,005.5,N,010.2,K", true, "1", 0).isValida());
}

// The date joins day, month and year with slashes. campo(7) is the checksum element after the
// star. An empty day or a truncated sentence makes the message invalid.
TEST(ZDA, dateAndZoneFields) {
    const TZDA zda("$GPZDA,201530.00,04,07,2002,00,00*60", true, "1");
    EXPECT_EQ(zda.data(), "04/07/2002");
    EXPECT_EQ(zda.hora(), "201530.00");
    EXPECT_EQ(zda.fusoHoras(), "00");
    EXPECT_EQ(zda.fusoMinutos(), "00");
    EXPECT_EQ(zda.campo(7), "60");
    EXPECT_TRUE(zda.isValida());
    EXPECT_FALSE(TZDA("$GPZDA,201530.00,,07,2002,00,00*60", true, "1").isValida());
    EXPECT_FALSE(TZDA("$GPZDA,201530.00", true, "1").isValida());
}

// Received lines accept two nearby comma counts per kind: 13 or 14 for GGA, 8 or 9 for VTG, 5 or 6
// for ZDA. Stored lines have their own counts, and one extra comma is tolerated for GGA but not
// for ZDA. An identifier other than $GPGGA, $GPVTG or $GPZDA fails both checks.
TEST(LineTests, commaCountDependsOnKindAndOnReceivedOrStored) {
    const std::string gga14 = ggaExemplo;
    const std::string gga13 = "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,*47";
    const std::string ggaGravado = "$GPGGA,,2230.1234,S,04715.5678,W,1,,,,,,,,,,,,,1";
    struct Caso {
        std::string texto;
        bool recebida;
        bool gravada;
    };
    const Caso casos[] = {
        {gga14, true, false},
        {gga13, true, false},
        {ggaGravado, false, true},
        {ggaGravado + ",", false, true},
        {ggaGravado + ",,", false, false},
        {"$GPVTG,054.7,T,,M,005.5,N,010.2,K", true, false},
        {"$GPVTG,054.7,T,,M,005.5,N,010.2,K,A*25", true, false},
        {"$GPVTG,,,,,,,,,,,,,,1", false, true},
        {"$GPVTG,,,,,,,,,,,,,,,1", false, true},
        {"$GPZDA,201530.00,04,07,2002,00,00*60", true, false},
        {"$GPZDA,201530.00,04,07,2002,00*60", true, false},
        {"$GPZDA,,,,,,,,,,,,1", false, true},
        {"$GPZDA,,,,,,,,,,,,,1", false, false},
        {"$GNGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47", false, false},
        {"$GPRMC,1,2,3,4,5,6,7,8,9,10,11,12,13,14", false, false},
        {"sem virgula", false, false},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(isQuantidadeVirgulaOk(c.texto, false), c.recebida) << c.texto;
        EXPECT_EQ(isQuantidadeVirgulaOk(c.texto, true), c.gravada) << c.texto;
    }
}

// The identifier is the text before the first comma, and it is empty when the sentence has no
// comma.
TEST(LineTests, exactlyOneDollarAndTheIdentifier) {
    EXPECT_TRUE(isApenasUmDollar(ggaExemplo));
    EXPECT_FALSE(isApenasUmDollar("$GPGGA,$GPGGA,1"));
    EXPECT_FALSE(isApenasUmDollar("GPGGA,1"));
    EXPECT_EQ(identificadorSentenca(ggaExemplo), "$GPGGA");
    EXPECT_EQ(identificadorSentenca("$GPGGA"), "");
    EXPECT_EQ(identificadorSentenca(",x"), "");
}

// The factory matches the identifier exactly and passes the declination on to VTG, so −20 turns
// 054.7 into "34,7".
TEST(Mensagens, criarMensagemBuildsTheKindOfTheIdentifier) {
    EXPECT_NE(dynamic_cast<TGGA*>(criarMensagem(ggaExemplo, true, "1", 0).get()), nullptr);
    const auto vtg = criarMensagem("$GPVTG,054.7,T,,M,005.5,N,010.2,K", true, "1", -20);
    ASSERT_NE(dynamic_cast<TVTG*>(vtg.get()), nullptr);
    EXPECT_EQ(static_cast<TVTG*>(vtg.get())->grauMagnetico(), "34,7");
    EXPECT_NE(dynamic_cast<TZDA*>(criarMensagem("$GPZDA,1,2,3,4,5,6", true, "1", 0).get()), nullptr);
    // "$GPGGAX" shows that a matching prefix is not enough. "$GPGGA" alone has no comma and so no
    // identifier.
    for (const char* outra : {"$GNGGA,1", "$GPGGAX,1", "$GPGGA", "", "$GPRMC,1"}) {
        EXPECT_EQ(criarMensagem(outra, true, "1", 0), nullptr) << outra;
    }
}

namespace {

// Counts destructor runs of MensagemContada; the track test resets it to 0 before use.
int destruidas = 0;

// A minimal concrete message whose destructor counts, so the test can observe the track deleting
// what it owns.
struct MensagemContada final : TGPSMensagem {
    MensagemContada() : TGPSMensagem("$GPGGA,1", true, "1") {}
    ~MensagemContada() override { ++destruidas; }
    bool isValida() const override { return true; }
};

} // namespace

// Releasing an empty track does nothing. After six additions, release must empty the vector and
// destroy each owned message. Only the five counted ones show in destruidas, because the TGGA does
// not count.
TEST(Leituras, trackOwnsAndReleasesItsFixes) {
    TLeitura vazia;
    liberarLeituras(vazia);
    EXPECT_TRUE(vazia.empty());

    destruidas = 0;
    TLeitura leituras;
    for (int i = 0; i < 5; ++i) {
        adicionarLeitura(leituras, std::make_unique<MensagemContada>());
    }
    adicionarLeitura(leituras, std::make_unique<TGGA>(ggaExemplo, false, "1"));
    EXPECT_EQ(leituras.size(), 6u);
    // The last added message is at the back, so insertion order is kept.
    EXPECT_EQ(leituras.back()->identificador(), "$GPGGA");
    liberarLeituras(leituras);
    EXPECT_TRUE(leituras.empty());
    EXPECT_EQ(destruidas, 5);
}

TEST(Conversoes, numbersDoNotFollowTheCLocaleOfTheUserInterface) {
    // The user interface sets the C locale from the environment; pt_BR writes and reads the comma.
    if (std::setlocale(LC_ALL, "pt_BR.UTF-8") == nullptr) {
        GTEST_SKIP() << "pt_BR.UTF-8 is not generated (scripts/setup makes it)";
    }
    // Restores the "C" locale on every exit from the test body, so later tests do not parse under
    // pt_BR.
    struct Restaurar {
        ~Restaurar() { std::setlocale(LC_ALL, "C"); }
    } restaurar;
    // Under pt_BR the helpers still read and write a comma. With one decimal, 1279732.25 is
    // written 1279732,2, and −0.5 with three decimals is written without trailing zeros. The GGA
    // still reads its point-separated fields correctly.
    EXPECT_EQ(textoParaReal("34,7"), 34.7);
    EXPECT_EQ(formatarReal(1279732.25, 1), "1279732,2");
    EXPECT_EQ(realParaTexto(-0.5, 3), "-0,5");
    const TGGA fixo(ggaExemplo, false, "1");
    EXPECT_EQ(fixo.y(), 5346794.5f);
    EXPECT_DOUBLE_EQ(fixo.latitudeNumero(), 4807.038);
    EXPECT_EQ(TVTG("$GPVTG,054.7,T,,M,005.5,N,010.2,K", true, "1", -20).grauMagnetico(), "34,7");
}
