// Continuing a job and starting one from "Go to": what is handed to the job screen and to the
// wizard, checked through a stand-in for the program's navigation.

#include <gtest/gtest.h>

#include <functional>

#include "apoio/base_consulta.h"
#include "screens/browser/continuacao.h"

namespace aerolavra::teste {
namespace {

struct NavegacaoFalsa : TNavegacaoNula {
    std::vector<TAberturaTrabalho> aberturas;
    std::function<void(const TAberturaTrabalho&)> aoAbrir; // runs while "the job screen" is shown
    std::vector<std::pair<QString, bool>> visualizacoes;
    std::vector<TValoresIniciais> gotos;
    std::function<void()> aoGoto;

    void abrirTrabalho(const TAberturaTrabalho& abertura) override {
        aberturas.push_back(abertura);
        if (aoAbrir) {
            aoAbrir(abertura);
        }
    }
    void mostrarRecepcaoGPS() override {}
    void visualizarTrabalho(const QString& id, bool salvar) override { visualizacoes.emplace_back(id, salvar); }
    void novoTrabalhoGoto(const TValoresIniciais& valores) override {
        gotos.push_back(valores);
        if (aoGoto) {
            aoGoto();
        }
    }
};

class Continuacao : public BaseConsulta {
protected:
    void SetUp() override {
        BaseConsulta::SetUp();
        trabalhos({trabalho(1, "Fazenda São José", "Talhão 3", "Fungicida", {"2026-03-05 07:12:00"}),
                   trabalho(2, "Sítio O'Brien", "Lote 7", "Herbicida", {"2026-01-15 07:00:00"}, "Marina Lopes")});
        gravacao.dataGPS = {2026, 3, 9, 10, 30, 0};
        continuacao.definirProcessarEventos([] {});
        localizar.definirProcessarEventos([] {});
    }

    TEstadoGravacao gravacao;
    TEstadoTelas telas;
    NavegacaoFalsa navegacao;
    TLocalizarTrabalho localizar{dm, dialogos};
    TContinuacaoTrabalho continuacao{dm, localizar, gravacao, telas, dialogos, navegacao};
};

TEST_F(Continuacao, aOneFixTrackContinuesFromThatFixInANewPhaseAppendedToItsFile) {
    const std::string registro = registroEm(100, 200, true);
    trilha(1, {registro});
    const std::string antes = lerArquivo(caminhoArquivoTrabalho(1));
    dm.tbPiloto.localizar("Nome", "Marina Lopes"); // last chosen in the wizard
    telas.modoNavegacao = true;
    telas.pontosGoto = {nullptr}; // left from an earlier "Go to"

    navegacao.aoAbrir = [&](const TAberturaTrabalho& a) {
        EXPECT_EQ(a.modoAbertura, 2);
        EXPECT_EQ(a.idTrabalho, 1);
        EXPECT_EQ(a.cliente, QString::fromUtf8("Fazenda São José"));
        EXPECT_EQ(a.area, QString::fromUtf8("Talhão 3"));
        EXPECT_EQ(a.larguraFaixa, "18");
        EXPECT_EQ(a.overSpray, 10);
        // The recording state as the job screen finds it.
        ASSERT_EQ(gravacao.leituras.size(), 1u);
        ASSERT_NE(gravacao.ultimaLeitura, nullptr);
        EXPECT_EQ(gravacao.ultimaLeitura->sentenca(), registro);
        EXPECT_FALSE(gravacao.ultimaLeitura->sprayFechado());
        EXPECT_FALSE(gravacao.extensao.primeiraLeitura);
        EXPECT_EQ(gravacao.extensao.xMin, gravacao.ultimaLeitura->x());
        EXPECT_EQ(gravacao.extensao.xMax, gravacao.ultimaLeitura->x());
        EXPECT_EQ(gravacao.extensao.yMin, gravacao.ultimaLeitura->y());
        EXPECT_FALSE(telas.modoNavegacao);
        EXPECT_TRUE(telas.pontosGoto.empty());
        EXPECT_FALSE(dialogos.aguardeVisivel);
        // The job and its new phase are the current rows the job screen and the loop read.
        EXPECT_EQ(dm.tbTrabalho.texto("IdTrabalho"), "1");
        EXPECT_EQ(dm.tbFaseTrabalho.texto("IdFaseTrabalho"), "3");
        EXPECT_EQ(dm.tbFaseTrabalho.dataHora("Data"), QDateTime(QDate(2026, 3, 9), QTime(10, 30)));
        // What the job screen then does: the phase line appended to the job's file.
        DadosFase fase;
        fase.data = dm.tbFaseTrabalho.dataHora("Data").toString("dd/MM/yyyy HH:mm:ss").toStdString();
        fase.idFaseTrabalho = dm.tbFaseTrabalho.campo("IdFaseTrabalho").toLongLong();
        fase.larguraFaixa = a.larguraFaixa.toStdString();
        fase.versao = "2026.03.09";
        fase.computador = "painel";
        TArquivoTrabalho arquivo;
        EXPECT_TRUE(arquivo.continuar(caminhoArquivoTrabalho(a.idTrabalho), fase));
    };
    ASSERT_TRUE(
        continuacao.continuarTrabalho("1", QString::fromUtf8("Fazenda São José"), QString::fromUtf8("Talhão 3")));
    ASSERT_EQ(navegacao.aberturas.size(), 1u);
    EXPECT_TRUE(dialogos.avisos.empty());
    EXPECT_EQ(dialogos.eventos, (std::vector<QString>{"aguarde", "fecharAguarde"}));
    EXPECT_EQ(lerArquivo(caminhoArquivoTrabalho(1)),
              antes + "$GDGPS,09/03/2026 10:30:00,0,painel,2026.03.09,2026.03.09,3,18\r\n");

    // One phase more, of the pilot and aircraft current in the wizard, dated by the receiver.
    EXPECT_EQ(contar("FaseTrabalho", "IdTrabalho = 1"), 2);
    EXPECT_EQ(valor("SELECT IdPiloto FROM FaseTrabalho WHERE IdFaseTrabalho = 3").toInt(),
              valor("SELECT IdPiloto FROM Piloto WHERE Nome = 'Marina Lopes'").toInt());
    EXPECT_EQ(valor("SELECT Idaviao FROM FaseTrabalho WHERE IdFaseTrabalho = 3").toInt(), 1);
    EXPECT_EQ(valor("SELECT LarguraFaixa FROM FaseTrabalho WHERE IdFaseTrabalho = 3").toDouble(), 18);
    EXPECT_EQ(valor("SELECT Primeiro FROM ListaUltimoTrabalho WHERE \"T.IdTrabalho\" = 1").toString(),
              "2026-03-05 07:12:00");
    EXPECT_EQ(valor("SELECT Ultimo FROM ListaUltimoTrabalho WHERE \"T.IdTrabalho\" = 1").toString(),
              "2026-03-09 10:30:00");
    // The position built for the job screen went with it.
    EXPECT_EQ(gravacao.ultimaLeitura, nullptr);
    EXPECT_EQ(gravacao.ultimaLeituraPropria, nullptr);
}

TEST_F(Continuacao, aMissingTrackIsToldAndTheJobGoesOnWithNoFixes) {
    gravacao.extensao.incluir({5, 5}); // left from the last job flown
    navegacao.aoAbrir = [&](const TAberturaTrabalho&) {
        EXPECT_TRUE(gravacao.leituras.empty());
        EXPECT_EQ(gravacao.ultimaLeitura, nullptr);
        EXPECT_TRUE(gravacao.extensao.primeiraLeitura);
        EXPECT_EQ(gravacao.extensao.xMax, 0);
    };
    ASSERT_TRUE(continuacao.continuarTrabalho("2", QString::fromUtf8("Sítio O'Brien"), "Lote 7"));
    EXPECT_EQ(dialogos.avisos, std::vector<QString>{QString::fromUtf8("Arquivo não encontrado")});
    EXPECT_EQ(navegacao.aberturas.size(), 1u);
    EXPECT_EQ(contar("FaseTrabalho", "IdTrabalho = 2"), 2);
}

TEST_F(Continuacao, aJobThatNeverSprayedStartsItsExtentAtTheFirstSprayedFixOfTheNewPhase) {
    trilha(1, {registroEm(0, 0, false), registroEm(50, 0, false)});
    navegacao.aoAbrir = [&](const TAberturaTrabalho&) {
        ASSERT_NE(gravacao.ultimaLeitura, nullptr);
        EXPECT_EQ(gravacao.ultimaLeitura->sentenca(), gravacao.leituras[1]->sentenca()); // the newest fix
        EXPECT_TRUE(gravacao.extensao.primeiraLeitura);
        // The loop's first sprayed fix starts the extent where it is.
        const auto fixo = fixoEm(300, 400, true);
        gravacao.extensao.incluir(fixo->ponto());
        EXPECT_EQ(gravacao.extensao.xMin, fixo->x());
        EXPECT_EQ(gravacao.extensao.yMax, fixo->y());
    };
    ASSERT_TRUE(continuacao.continuarTrabalho("1", "", ""));
}

TEST_F(Continuacao, theJobIsFoundEvenWhenItCameAfterTheTableWasReadAndNoOtherJobTakesItsPhase) {
    inserirTrabalho(dm, trabalho(3, "Sítio O'Brien", "Lote 8", "Adubo", {"2026-01-20 07:00:00"})); // not read yet
    ASSERT_TRUE(continuacao.continuarTrabalho("3", "", ""));
    EXPECT_EQ(navegacao.aberturas.back().idTrabalho, 3);
    EXPECT_EQ(contar("FaseTrabalho", "IdTrabalho = 3"), 2);

    const qlonglong fases = contar("FaseTrabalho");
    EXPECT_FALSE(continuacao.continuarTrabalho("7", "", ""));
    EXPECT_EQ(navegacao.aberturas.size(), 1u);
    EXPECT_EQ(contar("FaseTrabalho"), fases);
    EXPECT_FALSE(dialogos.aguardeVisivel);
}

// Fixes of a track: '-' not spraying, 'P' spraying, 'x' a record without a fix (quality 0).
TLeitura trilhaDe(const std::string& estados) {
    TLeitura leituras;
    for (std::size_t i = 0; i < estados.size(); ++i) {
        const double leste = static_cast<double>(i) * 12;
        const std::string registro =
            estados[i] == 'x' ? registroEm(leste, 0, true, '0') : registroEm(leste, 0, estados[i] == 'P');
        adicionarLeitura(leituras, std::make_unique<TGGA>(registro, estados[i] == '-', "1"));
    }
    return leituras;
}

TEST(PontosGoto, startAndEndOfEverySprayedStretchInTheOrderFlown) {
    const struct {
        const char* trilha;
        std::vector<std::size_t> pontos; // indexes into the track
    } casos[] = {
        {"--PPP--PP", {2, 5, 7, 8}}, // two stretches, ending while spraying: its last fix ends it
        {"PP-PP--", {0, 2, 3, 5}},   // two stretches, ending closed
        {"-----", {}},               // never sprayed
        {"", {}},
        {"-xPP-", {2, 4}}, // a record without a fix is no start
        {"-P", {1, 1}},    // one sprayed fix, the last: start and end
    };
    for (const auto& caso : casos) {
        const TLeitura leituras = trilhaDe(caso.trilha);
        std::vector<const TGGA*> esperados;
        for (const std::size_t i : caso.pontos) {
            esperados.push_back(dynamic_cast<const TGGA*>(leituras[i].get()));
        }
        EXPECT_EQ(montarPontosGoto(leituras), esperados) << caso.trilha;
    }
}

TEST_F(Continuacao, goToLoadsTheEarlierTrackWithItsPointsGoesBackAStepAndOpensTheWizard) {
    std::vector<std::string> registros;
    for (const char estado : std::string("--PPP--PP")) {
        registros.push_back(registroEm(static_cast<double>(registros.size()) * 12, 0, estado == 'P'));
    }
    trilha(1, registros);
    adicionarLeitura(gravacao.leituras, fixoEm(0, 0, true)); // the last job screen's, not released
    std::vector<std::string> ordem;
    navegacao.aoGoto = [&] {
        ordem.push_back("assistente");
        EXPECT_TRUE(telas.modoNavegacao);
        ASSERT_EQ(gravacao.leituras.size(), 9u);
        ASSERT_EQ(telas.pontosGoto.size(), 4u);
        const std::size_t indices[] = {2, 5, 7, 8};
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(telas.pontosGoto[i], gravacao.leituras[indices[i]].get());
        }
        EXPECT_FALSE(dialogos.aguardeVisivel);
    };
    TValoresIniciais valores;
    valores.produtoInicial = "Fungicida";
    valores.larguraFaixaInicial = 18;
    continuacao.navegarAte("1", valores, [&] { ordem.push_back("anterior"); });
    EXPECT_EQ(ordem, (std::vector<std::string>{"anterior", "assistente"}));
    ASSERT_EQ(navegacao.gotos.size(), 1u);
    EXPECT_EQ(navegacao.gotos[0].produtoInicial, "Fungicida");
    EXPECT_TRUE(localizar.leiturasVisualizacao.empty());
    EXPECT_EQ(contar("FaseTrabalho"), 2); // nothing written
}

TEST_F(Continuacao, goToAJobThatNeverSprayedOrHasNoFileGivesNoPoints) {
    trilha(1, {registroEm(0, 0, false), registroEm(12, 0, false)});
    for (const char* id : {"1", "2"}) {
        telas.pontosGoto = {nullptr};
        continuacao.navegarAte(id, {});
        EXPECT_TRUE(telas.pontosGoto.empty()) << id;
        EXPECT_TRUE(telas.modoNavegacao);
    }
    EXPECT_EQ(dialogos.avisos, std::vector<QString>{QString::fromUtf8("Arquivo não encontrado")});
    EXPECT_EQ(navegacao.gotos.size(), 2u);
}

} // namespace
} // namespace aerolavra::teste
