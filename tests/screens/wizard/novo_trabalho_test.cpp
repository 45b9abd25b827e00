// What the new-job wizard checks, offers first and stores, on a real database, with the
// operator's answers scripted and the other screens' groups faked.
#include <QDateTime>

#include "apoio/dialogos_roteiro.h"
#include "records/banco_teste.h"
#include "apoio/navegacao_falsa.h"
#include "screens/wizard/novo_trabalho.h"

namespace aerolavra::teste {
namespace {

// Runs the wizard's logic without widgets; assistente is declared last because it takes the other
// members by reference.
class NovoTrabalho : public BancoTeste {
protected:
    // Two of each, sorted apart from their keys, and job 7 as the newest (job 8 is deleted).
    void semear() {
        executar("INSERT INTO Aviao (IdAviao, Prefixo, Aviao) VALUES (1, 'PT-BBB', 'IPANEMA'), "
                 "(2, 'PT-AAA', 'AIR TRACTOR')");
        executar("INSERT INTO Piloto (IdPiloto, Nome, DAC) VALUES (1, 'BRUNO', '222'), (2, 'ANA', '111')");
        executar("INSERT INTO Cliente (IdCliente, Nome) VALUES (1, 'SITIO ALEGRE'), (2, 'FAZENDA BOA VISTA')");
        executar("INSERT INTO Area (IdArea, IdCliente, Descricao) VALUES (1, 2, 'TALHAO 1'), (2, 2, 'TALHAO 2'), "
                 "(3, 1, 'PASTO')");
        executar("INSERT INTO Trabalho (IdTrabalho, IdArea, IdAviao, IdPiloto, Produto, IdTipoVasao, Vasao, "
                 "LarguraFaixa) VALUES (6, 3, 2, 1, 'UREIA', 1, 90, 20), "
                 "(7, 2, 1, 2, 'GLIFOSATO', 2, 40, 15.5)");
        executar("INSERT INTO Trabalho (IdTrabalho, IdArea, Produto, Deletado) VALUES (8, 1, 'APAGADO', 'S')");
        executar("INSERT INTO FaseTrabalho (IdFaseTrabalho, IdTrabalho, Data) VALUES (1, 6, '2026-01-02 08:00:00'), "
                 "(2, 7, '2026-01-03 08:00:00')");
        // Rows inserted by SQL are seen only after abrirTabelas reloads the tables.
        dm.abrirTabelas();
    }

    // Reads a field of the current row in the table the wizard pages for that record.
    QVariant atual(TRegistro registro, const QString& campo) { return assistente.tabela(registro).campo(campo); }
    // While a job is pending, the current job row is the reserved one, so this reads its key.
    QVariant chaveNova() { return dm.tbTrabalho.campo("IdTrabalho"); }

    // Texts the operator types into the third page.
    void digitar(const QString& produto, const QString& largura, const QString& vasao) {
        // Each digitar call takes the next queued text, so the order must be product, width, flow.
        dialogos.digitacoes = {produto, largura, vasao};
        assistente.digitarProduto();
        assistente.digitarLarguraFaixa();
        assistente.digitarVasao();
    }

    TEstadoTelas telas;
    TEstadoGravacao gravacao;
    TDialogosRoteiro dialogos;
    TNavegacaoFalsa navegacao;
    TNovoTrabalho assistente{dm, telas, gravacao, dialogos, navegacao};
};

// Valid means a comma-decimal number above zero. "12," and a ten-digit whole number pass; "1.5",
// blank text, "nan" and "inf" are refused.
TEST_F(NovoTrabalho, valorInvalidoRefusesWhatIsNoNumberAboveZero) {
    const std::pair<const char*, bool> casos[] = {
        {"0", true},     {"0,0", true},  {"-3", true},   {"-0", true},  {"", true},
        {"abc", true},   {"nan", true},  {"inf", true},  {"1.5", true}, // the comma is the decimal separator
        {"12,5", false}, {"12,", false}, {"0,5", false}, {"30", false}, {"1234567890", false},
    };
    for (const auto& [texto, invalido] : casos) {
        EXPECT_EQ(TNovoTrabalho::valorInvalido(texto), invalido) << texto;
    }
}

// An empty job table gives key 1 and empty or "0" defaults.
TEST_F(NovoTrabalho, firstJobEverStartsEmptyAndAsksForTheRecordsFirst) {
    assistente.abrir();
    EXPECT_TRUE(assistente.pendente());
    EXPECT_EQ(chaveNova(), 1);
    EXPECT_EQ(assistente.produto(), "");
    EXPECT_EQ(assistente.larguraFaixa(), "0");
    EXPECT_EQ(assistente.vasao(), "0");
    EXPECT_EQ(assistente.tipoVasao(), "");
    // Six flow types are offered, in this order.
    EXPECT_EQ(assistente.tiposVasao(), QStringList({"g/ha", "kg/alqueire", "kg/ha", "L/alqueire", "L/ha", "mL/ha"}));

    // With no aircraft or pilot, proximo keeps page 1 and gives one notice.
    assistente.proximo();
    EXPECT_EQ(assistente.pagina(), 1);
    EXPECT_EQ(dialogos.avisos, std::vector<QString>{QString::fromUtf8("Efetue o cadastro do Avião e/ou Piloto")});
    // An aircraft alone is not enough.
    navegacao.cadastros["aviao"] = [&] {
        executar("INSERT INTO Aviao (IdAviao, Prefixo, Aviao) VALUES (1, 'PT-ABC', 'IPANEMA')");
        return 1;
    };
    EXPECT_EQ(assistente.novo(TRegistro::aviao), 1);
    EXPECT_EQ(atual(TRegistro::aviao, "Prefixo"), "PT-ABC");
    assistente.proximo();
    EXPECT_EQ(assistente.pagina(), 1);
    // A second notice: without a pilot the page is still refused.
    EXPECT_EQ(dialogos.avisos.size(), 2u);
}

TEST_F(NovoTrabalho, theNewestJobsChoicesAreOfferedFirst) {
    semear();
    assistente.abrir();
    // Key 9 is one above job 8, so the deleted job still counts when the key is reserved.
    EXPECT_EQ(chaveNova(), 9); // above the deleted job too
    // Aircraft 1 and pilot 2 are those of job 7, the newest job that is not deleted.
    EXPECT_EQ(atual(TRegistro::aviao, "IdAviao"), 1);
    EXPECT_EQ(atual(TRegistro::piloto, "IdPiloto"), 2);
    EXPECT_EQ(atual(TRegistro::cliente, "Nome"), "FAZENDA BOA VISTA");
    EXPECT_EQ(atual(TRegistro::area, "Descricao"), "TALHAO 2");
    EXPECT_EQ(assistente.produto(), "GLIFOSATO");
    // The stored 15.5 is shown with a comma as "15,5".
    EXPECT_EQ(assistente.larguraFaixa(), "15,5");
    EXPECT_EQ(assistente.vasao(), "40");
    EXPECT_EQ(assistente.tipoVasao(), "kg/ha");
    // The newest job's area is also written into the shared initial values.
    EXPECT_EQ(telas.valoresIniciais.idAreaInicial, 2);
    EXPECT_EQ(assistente.pagina(), 1);
}

// In goto mode, the initial values supplied by the other screens are offered instead of job 7's.
TEST_F(NovoTrabalho, goToOffersTheEarlierJobsChoicesInsteadOfTheNewest) {
    semear();
    telas.modoNavegacao = true;
    // The ids 3, 2 and 1 pick area PASTO, aircraft PT-AAA and pilot BRUNO, and type 5 shows as
    // "mL/ha".
    telas.valoresIniciais = {QStringLiteral("2,4-D"), 3, 2, 1, 5, 21.25, 10};
    assistente.abrir();
    EXPECT_EQ(atual(TRegistro::aviao, "Prefixo"), "PT-AAA");
    EXPECT_EQ(atual(TRegistro::piloto, "Nome"), "BRUNO");
    EXPECT_EQ(atual(TRegistro::cliente, "Nome"), "SITIO ALEGRE");
    EXPECT_EQ(atual(TRegistro::area, "Descricao"), "PASTO");
    EXPECT_EQ(assistente.produto(), "2,4-D");
    EXPECT_EQ(assistente.larguraFaixa(), "21,25");
    EXPECT_EQ(assistente.vasao(), "10");
    EXPECT_EQ(assistente.tipoVasao(), "mL/ha");
    EXPECT_EQ(telas.valoresIniciais.produtoInicial, "2,4-D"); // the newest job did not overwrite them
}

// Aircraft 1 is gone, so its list falls to its last row, PT-AAA. Client 2 is gone, so the client
// list falls to SITIO ALEGRE and its area PASTO.
TEST_F(NovoTrabalho, choicesDeletedSinceLeaveTheListsOnTheirLastRows) {
    semear();
    // The newest job's aircraft, and the client of its area, deleted since.
    executar("UPDATE Aviao SET Deletado = 'S' WHERE IdAviao = 1");
    executar("UPDATE Cliente SET Deletado = 'S' WHERE IdCliente = 2");
    assistente.abrir();
    EXPECT_EQ(atual(TRegistro::aviao, "Prefixo"), "PT-AAA");
    EXPECT_EQ(atual(TRegistro::piloto, "IdPiloto"), 2);
    EXPECT_EQ(atual(TRegistro::cliente, "Nome"), "SITIO ALEGRE");
    EXPECT_EQ(atual(TRegistro::area, "Descricao"), "PASTO");
    // The area itself deleted: the last client, on its first area.
    executar("UPDATE Cliente SET Deletado = NULL WHERE IdCliente = 2");
    executar("UPDATE Area SET Deletado = 'S' WHERE IdArea = 2");
    // The pending reservation is cancelled before reopening so that abrir starts afresh.
    assistente.cancelar();
    assistente.abrir();
    // With area 2 deleted, the list goes to the last client by name, SITIO ALEGRE, on its first
    // area, PASTO.
    EXPECT_EQ(atual(TRegistro::cliente, "Nome"), "SITIO ALEGRE");
    EXPECT_EQ(atual(TRegistro::area, "Descricao"), "PASTO");
}

TEST_F(NovoTrabalho, pagesMoveForwardOnlyThroughTheirChecks) {
    semear();
    assistente.abrir();
    // A defaulted == lets one assertion compare the page, the three buttons and the title
    // together.
    struct Estado {
        int pagina;
        bool anterior, proximo, confirmar;
        QString titulo;
        bool operator==(const Estado&) const = default;
    };
    const auto estado = [&] {
        return Estado{assistente.pagina(), assistente.anteriorVisivel(), assistente.proximoVisivel(),
                      assistente.confirmarVisivel(), assistente.titulo()};
    };
    const Estado pagina1{1, false, true, false, QString::fromUtf8("Avião / Piloto")};
    const Estado pagina2{2, true, true, false, QString::fromUtf8("Cliente / Área")};
    const Estado pagina3{3, true, false, true, QStringLiteral("Trabalho")};
    EXPECT_EQ(estado(), pagina1);
    assistente.proximo();
    EXPECT_EQ(estado(), pagina2);
    assistente.proximo();
    EXPECT_EQ(estado(), pagina3);
    assistente.proximo(); // nothing after the last page
    EXPECT_EQ(estado(), pagina3);
    assistente.anterior();
    EXPECT_EQ(estado(), pagina2);
    assistente.anterior();
    EXPECT_EQ(estado(), pagina1);
    // Nothing comes before the first page either.
    assistente.anterior();
    EXPECT_EQ(estado(), pagina1);

    // A client without areas stops the second page.
    assistente.proximo();
    // The new client has no areas, so the area table becomes empty while it is current.
    navegacao.cadastros["cliente"] = [&] {
        executar("INSERT INTO Cliente (IdCliente, Nome) VALUES (3, 'NOVO')");
        return 3;
    };
    ASSERT_EQ(assistente.novo(TRegistro::cliente), 3);
    EXPECT_TRUE(dm.tbArea.vazio());
    assistente.proximo();
    EXPECT_EQ(estado(), pagina2);
    EXPECT_EQ(dialogos.avisos, std::vector<QString>{QString::fromUtf8("Efetue o cadastro do Cliente e/ou Área")});
}

// Only the first failing check gives a notice; the second case fails all four checks but is told
// only about the product.
TEST_F(NovoTrabalho, confirmarChecksInOrderAndStoresNothingUntilAllPass) {
    semear();
    const struct {
        const char* produto;
        const char* largura;
        const char* vasao;
        bool semTipo;
        const char* aviso;
    } casos[] = {
        {"", "12,5", "30", false, "Informe o produto que será aplicado"},
        {"   ", "0", "0", true, "Informe o produto que será aplicado"},
        {"UREIA", "0", "30", false, "Informe a largura da faixa"},
        {"UREIA", "0,0", "30", false, "Informe a largura da faixa"},
        {"UREIA", "-3", "30", false, "Informe a largura da faixa"},
        {"UREIA", "", "30", false, "Informe a largura da faixa"},
        {"UREIA", "12,5", "0", false, "Informe o valor da vazão do produto"},
        {"UREIA", "12,5", "-1", false, "Informe o valor da vazão do produto"},
        {"UREIA", "12,5", "30", true, "Escolha o tipo de vazão"},
    };
    // Each case opens and cancels on its own, so every case starts from a fresh reservation.
    for (const auto& caso : casos) {
        assistente.abrir();
        const QVariant chave = chaveNova();
        if (caso.semTipo) {
            // Clearing the type on the reserved row undoes the newest job's type, which would
            // otherwise be offered.
            dm.tbTrabalho.definirCampo("IdTipoVasao", QVariant());
        }
        digitar(caso.produto, caso.largura, caso.vasao);
        dialogos.avisos.clear();
        EXPECT_FALSE(assistente.confirmar()) << caso.aviso;
        EXPECT_EQ(dialogos.avisos, std::vector<QString>{QString::fromUtf8(caso.aviso)}) << caso.largura;
        EXPECT_TRUE(assistente.pendente());
        // A refusal keeps the reserved key, stores no job or phase, and opens no job screen.
        EXPECT_EQ(chaveNova(), chave);
        EXPECT_EQ(contar("Trabalho"), 3);
        EXPECT_EQ(contar("FaseTrabalho"), 2);
        EXPECT_TRUE(navegacao.aberturas.empty());
        assistente.cancelar();
    }
}

TEST_F(NovoTrabalho, confirmStoresExactlyOneJobAndOnePhaseDatedByTheReceiver) {
    semear();
    // This receiver date becomes the phase's Data, '2026-07-04 20:15:30'.
    gravacao.dataGPS = {2026, 7, 4, 20, 15, 30};
    assistente.abrir();
    // "0,35" is stored as 0.35 and shown again as "0,35", so the fraction survives the round trip.
    digitar("UREIA", "12,5", "0,35"); // an ultra-low volume: the decimals are kept
    assistente.escolherTipoVasao("L/ha");
    const std::optional<TAberturaTrabalho> abertura = assistente.confirmar();
    ASSERT_TRUE(abertura);
    EXPECT_TRUE(dialogos.avisos.empty());
    EXPECT_EQ(abertura->cliente, "FAZENDA BOA VISTA");
    EXPECT_EQ(abertura->area, "TALHAO 2");
    EXPECT_EQ(abertura->larguraFaixa, "12,5");
    EXPECT_EQ(abertura->overSpray, 0);
    EXPECT_EQ(abertura->modoAbertura, 1);
    // The opening carries the key reserved on abrir, 9.
    EXPECT_EQ(abertura->idTrabalho, 9);

    EXPECT_EQ(contar("Trabalho"), 4);
    // The choices offered from job 7 are stored with the typed values; "L/ha" becomes IdTipoVasao
    // 1, and OverSpray and Deletado stay NULL.
    EXPECT_EQ(contar("Trabalho", "IdTrabalho = 9 AND IdArea = 2 AND IdAviao = 1 AND IdPiloto = 2 AND "
                                 "Produto = 'UREIA' AND IdTipoVasao = 1 AND Vasao = 0.35 AND LarguraFaixa = 12.5 AND "
                                 "OverSpray IS NULL AND Deletado IS NULL"),
              1);
    EXPECT_EQ(contar("FaseTrabalho"), 3);
    // The phase takes the next key, 3, and copies the job's pilot, aircraft and width.
    EXPECT_EQ(contar("FaseTrabalho", "IdFaseTrabalho = 3 AND IdTrabalho = 9 AND IdPiloto = 2 AND Idaviao = 1 AND "
                                     "Data = '2026-07-04 20:15:30' AND LarguraFaixa = 12.5"),
              1);
    // The new job and its phase are the current rows the job screen reads.
    EXPECT_FALSE(assistente.pendente());
    EXPECT_EQ(dm.tbTrabalho.campo("IdTrabalho"), 9);
    EXPECT_EQ(dm.tbFaseTrabalho.campo("IdFaseTrabalho"), 3);
    // The next opening starts from this job.
    assistente.abrir();
    // The next reservation is 10, and the values offered come from job 9.
    EXPECT_EQ(chaveNova(), 10);
    EXPECT_EQ(assistente.larguraFaixa(), "12,5");
    EXPECT_EQ(assistente.vasao(), "0,35");
    EXPECT_EQ(assistente.tipoVasao(), "L/ha");
}

// A new job clears the readings, the last reading, the extent and the goto points. In goto mode
// all of them, and the mode itself, are kept.
TEST_F(NovoTrabalho, aNewJobStartsOnAnEmptyMapWhileGoToKeepsTheEarlierTrack) {
    semear();
    for (const bool irPara : {false, true}) {
        TLeitura anterior;
        // The readings are rebuilt each round, because the previous round may have cleared them.
        adicionarLeitura(anterior, criarMensagem("$GPGGA,123519,2230.1234,S,04715.5678,W,1,08,0.9,545.4,M,46.9,M,,*47",
                                                 false, "6", 0));
        gravacao.leituras = std::move(anterior);
        // The pointer is taken after the move, so it refers to the element now held in
        // gravacao.leituras.
        gravacao.ultimaLeitura = dynamic_cast<const TGGA*>(gravacao.leituras.front().get());
        // After incluir, the test expects primeiraLeitura to be false unless the new job resets
        // the extent.
        gravacao.extensao.incluir({10, 20});
        telas.pontosGoto = {gravacao.ultimaLeitura};
        telas.modoNavegacao = irPara;

        assistente.abrir();
        digitar("UREIA", "12,5", "35");
        ASSERT_TRUE(assistente.confirmar()) << irPara;
        EXPECT_EQ(gravacao.leituras.size(), irPara ? 1u : 0u);
        EXPECT_EQ(gravacao.ultimaLeitura != nullptr, irPara);
        EXPECT_EQ(gravacao.extensao.primeiraLeitura, !irPara);
        EXPECT_EQ(telas.pontosGoto.size(), irPara ? 1u : 0u);
        EXPECT_EQ(telas.modoNavegacao, irPara);
    }
}

// Cancelling drops the reservation without storing anything.
TEST_F(NovoTrabalho, cancelStoresNothingAndTheReservedKeyIsOfferedAgain) {
    semear();
    assistente.abrir();
    EXPECT_EQ(chaveNova(), 9);
    digitar("UREIA", "12,5", "35");
    assistente.cancelar();
    EXPECT_FALSE(assistente.pendente());
    EXPECT_EQ(contar("Trabalho"), 3);
    // Another screen moving the job list stores nothing either.
    dm.tbTrabalho.ultimo();
    EXPECT_EQ(contar("Trabalho"), 3);
    assistente.abrir();
    // The same key 9 is reserved again.
    EXPECT_EQ(chaveNova(), 9);
}

// The cases run in order on one opening. The area case comes before the client case, so TALHAO 2
// is deleted while client 2 is still current.
TEST_F(NovoTrabalho, softDeletionAsksWithTheRecordAndMarksOnlyIt) {
    const struct {
        TRegistro registro;
        const char* tabela;
        const char* pergunta;
        const char* condicao; // the row marked
        const char* primeiro; // the list afterwards, by its first field
        const char* campo;
    } casos[] = {
        {TRegistro::aviao, "Aviao", "Avião: IPANEMA ( PT-BBB )", "IdAviao = 1", "PT-AAA", "Prefixo"},
        {TRegistro::piloto, "Piloto", "Piloto: ANA ( 111 )", "IdPiloto = 2", "BRUNO", "Nome"},
        {TRegistro::area, "Area", "Área: TALHAO 2", "IdArea = 2", "TALHAO 1", "Descricao"},
        {TRegistro::cliente, "Cliente", "Cliente: FAZENDA BOA VISTA", "IdCliente = 2", "SITIO ALEGRE", "Nome"},
    };
    semear();
    assistente.abrir();
    for (const auto& caso : casos) {
        const QString pergunta =
            QStringLiteral("Tem certeza que deseja excluir ?\r\r") + QString::fromUtf8(caso.pergunta);
        dialogos.perguntas.clear();
        // A cancelled answer still shows the question but marks nothing.
        dialogos.respostas = {TDialogos::cancelado};
        assistente.excluir(caso.registro);
        EXPECT_EQ(dialogos.perguntas, std::vector<QString>{pergunta});
        EXPECT_EQ(contar(caso.tabela, "Deletado = 'S'"), 0) << caso.tabela;

        dialogos.respostas = {TDialogos::confirmado};
        assistente.excluir(caso.registro);
        EXPECT_EQ(dialogos.perguntas.back(), pergunta);
        EXPECT_EQ(contar(caso.tabela, QString::fromLatin1(caso.condicao) + " AND Deletado = 'S'"), 1) << caso.tabela;
        // Exactly one row per table is marked, so only the shown record is deleted.
        EXPECT_EQ(contar(caso.tabela, "Deletado = 'S'"), 1) << caso.tabela;
        EXPECT_EQ(atual(caso.registro, caso.campo), caso.primeiro) << caso.tabela;
    }
    // The deleted client's areas stay as they were; the area list follows the first client.
    EXPECT_EQ(contar("Area", "IdCliente = 2 AND Deletado IS NULL"), 1);
    EXPECT_EQ(atual(TRegistro::area, "Descricao"), "PASTO");
    // The two live jobs, 6 and 7, are untouched.
    EXPECT_EQ(contar("Trabalho", "Deletado IS NULL"), 2);
    // With no row left, nothing is asked.
    dialogos.respostas = {TDialogos::confirmado, TDialogos::confirmado};
    assistente.excluir(TRegistro::cliente);
    assistente.excluir(TRegistro::area);
    ASSERT_TRUE(dm.tbCliente.vazio());
    dialogos.perguntas.clear();
    // With no row shown, excluir asks nothing, so the scripted answers are not consumed.
    assistente.excluir(TRegistro::cliente);
    assistente.excluir(TRegistro::area);
    EXPECT_TRUE(dialogos.perguntas.empty());
}

TEST_F(NovoTrabalho, pagingAndNewRecordsMoveTheChoices) {
    semear();
    assistente.abrir(); // FAZENDA BOA VISTA, TALHAO 2
    // false pages backward; the lists page in name order, as the client moves below show.
    assistente.mover(TRegistro::area, false);
    EXPECT_EQ(atual(TRegistro::area, "Descricao"), "TALHAO 1");
    assistente.mover(TRegistro::area, false); // nothing before the first
    EXPECT_EQ(atual(TRegistro::area, "Descricao"), "TALHAO 1");
    assistente.mover(TRegistro::area, true);
    // A client moved shows its first area.
    assistente.mover(TRegistro::cliente, true);
    EXPECT_EQ(atual(TRegistro::cliente, "Nome"), "SITIO ALEGRE");
    EXPECT_EQ(atual(TRegistro::area, "Descricao"), "PASTO");
    // SITIO ALEGRE is the last client, so a further move changes nothing.
    assistente.mover(TRegistro::cliente, true);
    EXPECT_EQ(atual(TRegistro::cliente, "Nome"), "SITIO ALEGRE");
    // Moving back to FAZENDA BOA VISTA shows its first area, TALHAO 1.
    assistente.mover(TRegistro::cliente, false);
    EXPECT_EQ(atual(TRegistro::area, "Descricao"), "TALHAO 1");
    assistente.mover(TRegistro::area, true);

    // A client form cancelled leaves the area that was current.
    EXPECT_EQ(assistente.novo(TRegistro::cliente), 0);
    EXPECT_EQ(atual(TRegistro::cliente, "Nome"), "FAZENDA BOA VISTA");
    EXPECT_EQ(atual(TRegistro::area, "Descricao"), "TALHAO 2");
    // A new area of the current client becomes the current area.
    navegacao.cadastros["area"] = [&] {
        executar("INSERT INTO Area (IdArea, IdCliente, Descricao) VALUES (4, 2, 'BAIXADA')");
        return 4;
    };
    EXPECT_EQ(assistente.novo(TRegistro::area), 4);
    EXPECT_EQ(atual(TRegistro::area, "Descricao"), "BAIXADA");
    // A new pilot becomes current; a pilot form cancelled leaves the pilot as it was.
    navegacao.cadastros["piloto"] = [&] {
        executar("INSERT INTO Piloto (IdPiloto, Nome, DAC) VALUES (3, 'CARLA', '333')");
        return 3;
    };
    EXPECT_EQ(assistente.novo(TRegistro::piloto), 3);
    EXPECT_EQ(atual(TRegistro::piloto, "Nome"), "CARLA");
    // Without the entry, the pilot form returns 0 and the current pilot stays.
    navegacao.cadastros.erase("piloto");
    EXPECT_EQ(assistente.novo(TRegistro::piloto), 0);
    EXPECT_EQ(atual(TRegistro::piloto, "Nome"), "CARLA");
    // Every request is recorded, including the ones that stored nothing.
    EXPECT_EQ(navegacao.formularios, std::vector<QString>({"cliente", "area", "piloto", "piloto"}));
    // None of this touched the new job's row.
    EXPECT_TRUE(assistente.pendente());
    // None of this paging or adding changes the reserved key.
    EXPECT_EQ(chaveNova(), 9);
}

TEST_F(NovoTrabalho, aPhaseThatCannotBeStoredTakesItsJobBackWithIt) {
    semear();
    // The trigger makes every phase insert fail, so confirmar throws ErroBanco and the job
    // inserted with it is undone too.
    executar("CREATE TRIGGER FaseRecusada BEFORE INSERT ON FaseTrabalho BEGIN "
             "SELECT RAISE(ABORT, 'disco cheio'); END");
    assistente.abrir();
    digitar("UREIA", "12,5", "35");
    EXPECT_THROW(assistente.confirmar(), ErroBanco);
    EXPECT_EQ(contar("Trabalho"), 3);
    EXPECT_EQ(contar("FaseTrabalho"), 2);
    // The operator may confirm again, on the same key and with what he typed.
    EXPECT_TRUE(assistente.pendente());
    EXPECT_EQ(chaveNova(), 9);
    // The type is still the "kg/ha" offered from job 7, because none was chosen.
    EXPECT_EQ(assistente.tipoVasao(), "kg/ha");
    executar("DROP TRIGGER FaseRecusada");
    // Once the trigger is dropped, the same pending job confirms with its job and phase.
    ASSERT_TRUE(assistente.confirmar());
    EXPECT_EQ(contar("Trabalho", "IdTrabalho = 9"), 1);
    EXPECT_EQ(contar("FaseTrabalho", "IdTrabalho = 9"), 1);
}

} // namespace
} // namespace aerolavra::teste
