// The data clean-up screen: the key the operator types back, both scopes driven by touches on a
// real database with its track files, and a failing statement that leaves everything in place.

#include <QRegularExpression>
#include <QTest>

#include <set>

#include "apoio/dialogos_roteiro.h"
#include "apoio/telas.h"
#include "screens/settings/limpeza.h"
#include "transfer/transferencia_teste.h"

namespace aerolavra::teste {
namespace {

// Anchored at both ends, so only exactly four capitals from A to Z match, with nothing before or
// after them.
const QRegularExpression quatroMaiusculas(QStringLiteral("^[A-Z]{4}$"));

// There are 26^4 = 456976 possible keys, so 500 draws should repeat only a few. Requiring more
// than 400 distinct keys catches a draw that barely varies, while leaving room for chance repeats.
TEST(ChaveLimpeza, isAlwaysFourCapitalsFromAToZ) {
    TChaveLimpeza chave;
    std::set<QString> vistas;
    for (int i = 0; i < 500; ++i) {
        chave.sortear();
        EXPECT_TRUE(quatroMaiusculas.match(chave.chave()).hasMatch()) << chave.chave().toStdString();
        vistas.insert(chave.chave());
    }
    EXPECT_GT(vistas.size(), 400u);
}

TEST(ChaveLimpeza, onlyTheKeyItselfConfirms) {
    TChaveLimpeza chave;
    // Before sortear, not even an empty string confirms.
    EXPECT_FALSE(chave.confere(QString())); // no key drawn yet
    chave.sortear();
    const QString k = chave.chave();
    // Only an exact copy confirms: a change of case, a space on either side, one letter missing or
    // one extra letter all fail.
    const struct {
        QString digitado;
        bool confere;
    } casos[] = {
        {k, true},
        {k.toLower(), false},
        {k + QLatin1Char(' '), false},
        {QLatin1Char(' ') + k, false},
        {k.left(3), false},
        {k + k.right(1), false},
        {QString(), false},
    };
    for (const auto& caso : casos) {
        EXPECT_EQ(chave.confere(caso.digitado), caso.confere) << caso.digitado.toStdString();
    }
}

class Limpeza : public LimpezaTeste {
protected:
    // The key typed on the keyboard, then Confirmar.
    void confirmarCom(const QString& digitado) {
        // Queued first, so the keyboard that the click on edConfirmacao opens returns this text
        // into the field.
        dialogos.digitacoes.push_back(digitado);
        QTest::mouseClick(tela.edConfirmacao, Qt::LeftButton);
        EXPECT_EQ(tela.edConfirmacao->text(), digitado);
        QTest::mouseClick(tela.pnConfirmar, Qt::LeftButton);
    }

    TDialogosRoteiro dialogos;
    TfmLimpeza tela{dm, dialogos};
};

// The parameter picks the scope: true clears all data, false only the jobs.
class LimpezaEscopo : public Limpeza, public ::testing::WithParamInterface<bool> {};

TEST_P(LimpezaEscopo, aWrongKeyIsRefusedAndTheKeyEmptiesItsScope) {
    const bool tudo = GetParam();
    const QString titulo = tudo ? QStringLiteral("Limpar todos os dados") : QStringLiteral("Limpar trabalhos");
    const auto antes = contagens();
    QString chave;
    // The lambda runs while tela.limpar(tudo) below has the screen shown, so it is registered
    // before the call that opens the screen.
    quandoAberta(tela, [&] {
        EXPECT_EQ(tela.titulo(), titulo);
        chave = tela.edSenha->text();
        EXPECT_EQ(chave, tela.chave().chave());
        EXPECT_TRUE(quatroMaiusculas.match(chave).hasMatch());
        EXPECT_EQ(tela.edConfirmacao->text(), "");
        // With the field still empty, Confirmar gives the first of the two notices and opens no
        // keyboard.
        QTest::mouseClick(tela.pnConfirmar, Qt::LeftButton); // nothing typed
        confirmarCom(chave.toLower());
        EXPECT_EQ(dialogos.avisos, std::vector<QString>(2, "Entre com a chave para realizar a limpeza"));
        EXPECT_TRUE(tela.isVisible());
        EXPECT_EQ(contagens(), antes);
        confirmarCom(chave); // the operator may type again: the same key stands
        EXPECT_FALSE(tela.isVisible());
    });
    tela.limpar(tudo);
    // Two keyboards were opened, one per confirmarCom. The click on an empty field opened none.
    ASSERT_EQ(dialogos.teclados.size(), 2u);
    EXPECT_EQ(dialogos.teclados[0].titulo, titulo);
    EXPECT_EQ(dialogos.teclados[0].prompt, "Entre com a chave \"" + chave + "\"");
    EXPECT_TRUE(dialogos.teclados[0].alfanumerico);
    EXPECT_EQ(dialogos.avisos.back(), tudo ? "Todos os dados foram removidos" : "Todos os trabalhos foram removidos");
    EXPECT_EQ(dialogos.eventos.back(), "aviso: " + dialogos.avisos.back());
    EXPECT_FALSE(dialogos.aguardeVisivel);
    EXPECT_EQ(contagens(), restantes(tudo));
    // In both scopes, exactly these two files are left in the jobs folder.
    EXPECT_EQ(arquivosEm(trabalhos()), (std::set<std::string>{"ArquivoVoo1.demo", "notas.txt"}));
}

// The instances are named "tudo" and "trabalhos" after the scope.
INSTANTIATE_TEST_SUITE_P(Escopos, LimpezaEscopo, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "tudo" : "trabalhos"; });

TEST_F(Limpeza, cancelarChangesNothingAndEachShowingDrawsANewKey) {
    const auto antes = contagens();
    std::set<QString> chaves;
    for (int i = 0; i < 3; ++i) {
        quandoAberta(tela, [&] {
            EXPECT_EQ(tela.edConfirmacao->text(), "");
            chaves.insert(tela.edSenha->text());
            // The right key is queued and typed, but Cancelar is touched, so nothing is removed
            // and no notice is given.
            dialogos.digitacoes.push_back(tela.edSenha->text());
            QTest::mouseClick(tela.edConfirmacao, Qt::LeftButton);
            QTest::mouseClick(tela.pnCancelar, Qt::LeftButton);
        });
        tela.limpar(true);
    }
    // Three showings must give at least two different keys.
    EXPECT_GT(chaves.size(), 1u);
    EXPECT_TRUE(dialogos.avisos.empty());
    EXPECT_EQ(contagens(), antes);
    // All five files are still in the jobs folder.
    EXPECT_EQ(arquivosEm(trabalhos()).size(), 5u);
}

TEST_F(Limpeza, aFailingStatementLeavesEveryRowAndEveryTrackFileAndSaysSo) {
    // The trigger makes any delete from Aviao abort with "aviao em uso", so the clean-up fails
    // partway through its statements.
    executar("CREATE TRIGGER guarda BEFORE DELETE ON Aviao BEGIN SELECT RAISE(ABORT, 'aviao em uso'); END");
    const auto antes = contagens();
    const auto arquivos = arquivosEm(trabalhos());
    quandoAberta(tela, [&] { confirmarCom(tela.edSenha->text()); });
    tela.limpar(true);
    ASSERT_EQ(dialogos.avisos.size(), 1u);
    EXPECT_TRUE(dialogos.avisos[0].startsWith("Não foi possível realizar a limpeza. Nenhum dado foi removido.\n"))
        << dialogos.avisos[0].toStdString();
    EXPECT_TRUE(dialogos.avisos[0].contains("aviao em uso")) << dialogos.avisos[0].toStdString();
    EXPECT_EQ(contagens(), antes);
    EXPECT_EQ(arquivosEm(trabalhos()), arquivos);
    // The job table that dm holds still counts both jobs after the failure.
    EXPECT_EQ(dm.tbTrabalho.quantidade(), 2);
}

} // namespace
} // namespace aerolavra::teste
