// The settings screen over a real settings row: the options and steppers change the row at once,
// only OK posts it, and the clean-up and installation screens are reached from here.

#include <QLabel>

#include "apoio/telas.h"
#include "screens/settings/ajustes_teste.h"
#include "screens/settings/configuracao.h"

namespace aerolavra::teste {
namespace {

class Configuracao : public AjustesTeste {
protected:
    // Puts the row in edit mode as the menu does, then shows the screen over it.
    void abrir() {
        editarComoOMenu();
        tela.show();
        ASSERT_TRUE(tela.isVisible());
    }
    TPainel* painel(const char* nome) const { return tela.findChild<TPainel*>(QLatin1String(nome)); }

    // Declared before the settings screen, which takes it by reference, so it is built first.
    TfmInstalacao instalacao{dm, ligacao, dialogos, navegacao};
    TfmConfiguracao tela{dm, dialogos, navegacao, instalacao};
};

TEST_F(Configuracao, showsTheStoredChoicesAndValues) {
    const struct {
        int grade, tamanho, rumo, delay;
        QStringList grades, tamanhos;
        const char* declinacao;
        const char* textoDelay;
    } casos[] = {
        {150, 4, -21, 3, {"pnGrade150"}, {"pnLeitura4"}, "-21\u00b0", "3"},
        {0, 1, 360, -10, {"pnGrade0"}, {"pnLeitura1"}, "360\u00b0", "-10"},
        {250, 2, 0, 0, {"pnGrade250"}, {"pnLeitura2"}, "0\u00b0", "0"},
        // values no option stands for: the groups show no choice
        {75, 3, 5, 1, {}, {}, "5\u00b0", "1"},
    };
    EXPECT_EQ(tela.titulo(), QString::fromUtf8("Configurações"));
    for (const auto& c : casos) {
        gravado("Grade", c.grade);
        gravado("LivreNumero2", c.tamanho);
        gravado("RumoMagnetico", c.rumo);
        gravado("LivreNumero1", c.delay);
        abrir();
        EXPECT_EQ(escolhidos(tela, "pnGrade"), c.grades) << c.grade;
        EXPECT_EQ(escolhidos(tela, "pnLeitura"), c.tamanhos) << c.tamanho;
        EXPECT_EQ(tela.lblDeclinacao->text(), QString::fromUtf8(c.declinacao));
        EXPECT_EQ(tela.lblDelay->text(), c.textoDelay);
        // Closed before the next case writes its settings.
        tela.fecharForm();
    }
}

TEST_F(Configuracao, changesReachTheDatabaseOnlyThroughOk) {
    gravado("Grade", 100);
    gravado("LivreNumero2", 1);
    gravado("RumoMagnetico", 0);
    gravado("LivreNumero1", 0);
    abrir();

    // Each option and stepper changes the edited row at once.
    tocar(painel("pnGrade0")); // "Sem grade"
    EXPECT_EQ(escolhidos(tela, "pnGrade"), QStringList{"pnGrade0"});
    tocar(painel("pnLeitura4")); // "Mínimo"
    EXPECT_EQ(painel("pnLeitura4")->legenda(), QString::fromUtf8("Mínimo"));
    EXPECT_EQ(escolhidos(tela, "pnLeitura"), QStringList{"pnLeitura4"});
    for (int i = 0; i < 3; ++i) {
        tocar(tela.pnAumentarDeclinacao);
    }
    tocar(tela.pnDiminuirDelay);
    tocar(tela.pnDiminuirDelay);
    EXPECT_EQ(tela.lblDeclinacao->text(), QString::fromUtf8("3°"));
    EXPECT_EQ(tela.lblDelay->text(), "-2");

    // The recorder sees the edited row at once; the database not yet.
    EXPECT_EQ(fonte.intervaloGravacao(), 4);
    EXPECT_EQ(fonte.rumoMagnetico(), 3);
    EXPECT_EQ(noBanco("Grade"), 100);
    EXPECT_EQ(noBanco("LivreNumero2"), 1);

    // OK posts the row, closes the screen and leaves the table in browse mode.
    tocar(tela.pnConfirmar);
    EXPECT_FALSE(tela.isVisible());
    EXPECT_EQ(dm.tbHardware.estado(), TTabela::Estado::navegacao);
    EXPECT_EQ(noBanco("Grade"), 0);
    EXPECT_EQ(noBanco("LivreNumero2"), 4);
    EXPECT_EQ(noBanco("RumoMagnetico"), 3);
    EXPECT_EQ(noBanco("LivreNumero1"), -2);
    EXPECT_TRUE(dialogos.avisos.empty());
}

TEST_F(Configuracao, steppersStopAtTheEndsOfTheirRanges) {
    const struct {
        const char* coluna;
        int inicial;
        const char* botao;
        int toques;
        const char* rotulo;
        int esperado;
    } casos[] = {
        {"RumoMagnetico", 359, "pnAumentarDeclinacao", 2, "360\u00b0", 360},
        {"RumoMagnetico", -360, "pnDiminuirDeclinacao", 1, "-360\u00b0", -360},
        {"RumoMagnetico", -360, "pnAumentarDeclinacao", 1, "-359\u00b0", -359},
        {"LivreNumero1", 10, "pnAumentarDelay", 1, "10", 10},
        {"LivreNumero1", -9, "pnDiminuirDelay", 3, "-10", -10},
        // a value stored out of range comes back into it at the first touch
        {"RumoMagnetico", 500, "pnDiminuirDeclinacao", 1, "360\u00b0", 360},
        {"LivreNumero1", -15, "pnAumentarDelay", 1, "-10", -10},
    };
    for (const auto& c : casos) {
        gravado(c.coluna, c.inicial);
        abrir();
        for (int i = 0; i < c.toques; ++i) {
            tocar(painel(c.botao));
        }
        const QLabel* rotulo =
            QLatin1String(c.coluna) == QLatin1String("LivreNumero1") ? tela.lblDelay : tela.lblDeclinacao;
        EXPECT_EQ(rotulo->text(), QString::fromUtf8(c.rotulo)) << c.botao << " from " << c.inicial;
        tocar(tela.pnConfirmar);
        EXPECT_EQ(noBanco(c.coluna), c.esperado) << c.botao << " from " << c.inicial;
    }
}

TEST_F(Configuracao, cleanUpOpensOnlyWhenConfirmed) {
    const QString detalhe = QString::fromUtf8("\r\rNão será possível desfazer essa ação.");
    const struct {
        TPainel* botao;
        int resposta;
        QString pergunta;
        std::vector<std::string> chamadas;
    } casos[] = {
        {tela.pnLimparTrabalhos,
         TDialogos::confirmado,
         "Tem certeza que deseja limpar todos os trabalhos ?" + detalhe,
         {"mostrarLimpeza"}},
        {tela.pnLimparTudo,
         TDialogos::confirmado,
         "Tem certeza que deseja limpar todos os dados ?" + detalhe,
         {"mostrarLimpeza(tudo)"}},
        {tela.pnLimparTudo, TDialogos::cancelado, "Tem certeza que deseja limpar todos os dados ?" + detalhe, {}},
    };
    abrir();
    EXPECT_EQ(tela.pnLimparTrabalhos->legenda(), "Trabalhos");
    EXPECT_EQ(tela.pnLimparTudo->legenda(), "Todos os dados");
    // Each case scripts one answer; a confirmed clean-up reaches the clean-up screen, a cancelled
    // one reaches nothing, and the settings screen stays open either way.
    for (const auto& c : casos) {
        dialogos.perguntas.clear();
        navegacao.chamadas.clear();
        dialogos.respostas = {c.resposta};
        tocar(c.botao);
        EXPECT_EQ(dialogos.perguntas, std::vector<QString>{c.pergunta});
        EXPECT_EQ(navegacao.chamadas, c.chamadas);
        EXPECT_TRUE(tela.isVisible());
    }
}

TEST_F(Configuracao, installationOpensFromItsButtonAndAtOnceAfterAFailedStart) {
    int aberturas = 0;
    bool sobreAConfiguracao = false;
    const auto fecharInstalacao = [&] {
        ++aberturas;
        sobreAConfiguracao = tela.isVisible();
        instalacao.fecharForm();
    };

    // The serial link failed at start-up: the installation screen comes up above this one.
    tela.abrirInstalacao = true;
    quandoAberta(instalacao, fecharInstalacao);
    abrir();
    EXPECT_TRUE(esperar([&] { return aberturas == 1; }, 2000));
    EXPECT_TRUE(sobreAConfiguracao);
    // The flag is cleared once used, so the installation screen opens only once.
    EXPECT_FALSE(tela.abrirInstalacao);
    tela.fecharForm();

    // Once only: the next showing stays on the settings screen until "Instalação" is touched.
    abrir();
    QCoreApplication::processEvents();
    EXPECT_EQ(aberturas, 1);
    EXPECT_FALSE(instalacao.isVisible());
    EXPECT_EQ(tela.pnInstalacao->legenda(), QString::fromUtf8("          Instalação"));
    // The action is registered again before the button opens the installation screen.
    quandoAberta(instalacao, fecharInstalacao);
    tocar(tela.pnInstalacao);
    EXPECT_EQ(aberturas, 2);
    EXPECT_TRUE(tela.isVisible());
}

TEST_F(Configuracao, okThatCannotPostSaysSoAndKeepsEveryChange) {
    gravado("LivreNumero1", 0);
    abrir();
    tocar(tela.pnAumentarDelay);
    tocar(painel("pnGrade250"));

    executar("PRAGMA query_only = ON"); // the database refuses every write
    tocar(tela.pnConfirmar);
    ASSERT_EQ(dialogos.avisos.size(), 1u);
    const QString inicio = QString::fromUtf8("Não foi possível gravar as configurações\r\n");
    EXPECT_TRUE(dialogos.avisos[0].startsWith(inicio)) << dialogos.avisos[0].toStdString();
    EXPECT_GT(dialogos.avisos[0].size(), inicio.size()); // the engine's own text follows
    EXPECT_TRUE(tela.isVisible());
    // The failed post keeps the edits in the row and leaves the screen open.
    EXPECT_EQ(tela.lblDelay->text(), "1");
    EXPECT_EQ(naLinha("Grade"), 250);

    executar("PRAGMA query_only = OFF");
    // With writes allowed again, the same edits are posted: delay 1 and grid 250.
    tocar(tela.pnConfirmar);
    EXPECT_FALSE(tela.isVisible());
    EXPECT_EQ(noBanco("LivreNumero1"), 1);
    EXPECT_EQ(noBanco("Grade"), 250);
}

} // namespace
} // namespace aerolavra::teste
