// The on-screen keyboard: what each key sequence leaves in the field, per mode, and which keys a
// mode greys out.
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

#include "apoio/telas.h"
#include "screens/base/teclado.h"

namespace aerolavra {
namespace {

// Fifty characters is the alphanumeric length limit in the cases below, and forty-nine leaves room
// for exactly one more.
const QString cinquenta(50, QLatin1Char('A'));
const QString quarentaENove(49, QLatin1Char('A'));

TEST(Teclado, keySequencesPerMode) {
    // Each row gives a name, the mode flags passed to chamar, the starting text, the captions
    // tapped in order, whether Confirmar ends it, and the text left in the field. A comma on an
    // empty numeric field gives "0,", and a second comma is ignored. Numeric input stops at ten
    // characters: "123456789" plus taps of 1 and 2 keeps "1234567891". In alphanumeric mode, space
    // is still accepted past fifty characters.
    const struct {
        const char* nome;
        bool alfanumerico;
        bool pontoDecimal;
        QString inicial;
        std::vector<const char*> teclas;
        bool confirmar;
        QString esperado;
    } casos[] = {
        {"decimal on an empty field", false, true, "", {","}, true, "0,"},
        {"second decimal", false, true, "", {",", ","}, true, "0,"},
        {"decimal after digits", false, true, "", {"1", ",", "5", ","}, true, "1,5"},
        {"letters and signs inert", false, true, "", {"A", "-", "Q", "Ç", "Espaço", "1"}, true, "1"},
        {"decimal inert without the flag", false, false, "", {",", "3"}, true, "3"},
        {"eleventh digit", false, true, "123456789", {"1", "2"}, true, "1234567891"},
        {"decimal as tenth character", false, true, "123456789", {","}, true, "123456789,"},
        {"decimal beyond ten", false, true, "1234567890", {","}, true, "1234567890"},
        {"fifty-first character", true, false, cinquenta, {"B", "1", ","}, true, cinquenta},
        {"space beyond fifty", true, false, cinquenta, {"Espaço", "Espaço"}, true, cinquenta + "  "},
        {"space then the limit", true, false, quarentaENove, {"Espaço", "A"}, true, quarentaENove + " "},
        {"comma any number of times", true, false, "", {",", ",", ","}, true, ",,,"},
        {"comma with the decimal flag", true, true, "1,5", {","}, true, "1,5,"},
        {"capitals, cedilla and signs", true, false, "", {"Ç", "-", "1", "Espaço", "Z"}, true, "Ç-1 Z"},
        {"backspace", true, false, "AB", {"Backspace"}, true, "A"},
        {"backspace on empty", false, true, "", {"Backspace", "Backspace", "7"}, true, "7"},
        {"limpar", true, false, "ABC", {"Limpar", "X"}, true, "X"},
        {"confirmar an empty field", true, false, "ABC", {"Limpar"}, true, ""},
        {"cancelar keeps the target", true, false, "ABC", {"D", "Limpar"}, false, "ABC"},
    };
    // One keyboard serves every case. Each case therefore also checks that a call replaces the
    // prompt and display left over from the case before it.
    TfmTeclado teclado; // one keyboard for every call, as in the program
    for (const auto& caso : casos) {
        QLineEdit alvo(caso.inicial);
        QString prompt;
        teste::quandoAberta(teclado, [&] {
            prompt = teclado.lblCampo->text();
            // The display panel must show the target's starting text when the keyboard opens.
            EXPECT_EQ(teclado.pnCampo->legenda(), caso.inicial) << caso.nome;
            for (const char* legenda : caso.teclas) {
                // Captions are looked up as UTF-8 so "Ç" matches. A caption with no key fails the
                // case rather than clicking a null panel.
                TPainel* tecla = teclado.tecla(QString::fromUtf8(legenda));
                ASSERT_NE(tecla, nullptr) << legenda;
                QTest::mouseClick(tecla, Qt::LeftButton);
            }
            QTest::mouseClick(caso.confirmar ? teclado.pnConfirmar : teclado.pnCancelar, Qt::LeftButton);
        });
        // chamar returns true only when Confirmar ended the showing. On Cancelar the target keeps
        // its starting text, as the "cancelar keeps the target" row shows with "ABC".
        EXPECT_EQ(teclado.chamar(QStringLiteral("Cadastro"), QStringLiteral("Largura da faixa"), &alvo,
                                 caso.alfanumerico, caso.pontoDecimal),
                  caso.confirmar)
            << caso.nome;
        EXPECT_EQ(alvo.text(), caso.esperado) << caso.nome;
        EXPECT_EQ(prompt, QStringLiteral("Largura da faixa"));
        EXPECT_EQ(teclado.titulo(), QStringLiteral("Cadastro"));
    }
}

// The modes alternate, and the first mode comes back at the end. A call that kept the enable
// states of the previous call would therefore fail on some key.
TEST(Teclado, eachCallGreysTheKeysOfItsOwnMode) {
    // A disabled key must be drawn in this grey, and an enabled key in any other colour.
    const QColor cinza(192, 192, 192);
    // Keys whose state depends on the mode, and those always available.
    const std::vector<const char*> letrasESinais = {"Q", "A", "Z", "M", "Ç", "-", "Espaço"};
    const std::vector<const char*> sempre = {
        "1", "0", "Backspace", "Limpar", "           Confirmar", "           Cancelar"};
    const struct {
        bool alfanumerico;
        bool pontoDecimal;
    } chamadas[] = {{false, true}, {true, false}, {false, false}, {true, true}, {false, true}};

    TfmTeclado teclado;
    for (const auto& chamada : chamadas) {
        teste::quandoAberta(teclado, [&] {
            EXPECT_EQ(teclado.pnPontoDecimal->legenda(), QStringLiteral(","));
            const auto estado = [&](const char* legenda, bool habilitada) {
                TPainel* tecla = teclado.tecla(QString::fromUtf8(legenda));
                ASSERT_NE(tecla, nullptr) << legenda;
                EXPECT_EQ(tecla->isEnabled(), habilitada) << legenda << " alfanumerico " << chamada.alfanumerico;
                EXPECT_EQ(tecla->corFonte() == cinza, !habilitada) << legenda;
            };
            for (const char* legenda : letrasESinais) {
                estado(legenda, chamada.alfanumerico);
            }
            for (const char* legenda : sempre) {
                estado(legenda, true);
            }
            // The comma is enabled in alphanumeric mode, where it is a plain character, or when
            // the decimal flag is set.
            estado(",", chamada.alfanumerico || chamada.pontoDecimal);
            // No button is tapped, so fecharForm is what ends the showing that editar opened.
            teclado.fecharForm();
        });
        teclado.editar(QStringLiteral("Teclado"), {}, {}, chamada.alfanumerico, chamada.pontoDecimal);
    }
}

} // namespace
} // namespace aerolavra
