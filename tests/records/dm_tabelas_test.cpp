// The data module's own operations: key allocation, the declination and find-or-create.

#include "records/banco_teste.h"
#include "records/colacao.h"
#include "util/cp1252.h"

namespace aerolavra::teste {
namespace {

using DataModule = BancoTeste;

// The table and key names are passed in upper case for five tables and in mixed case for the last,
// and the result must not depend on it. After keys 7 and 41 exist, the next key is 42: one above
// the highest key, not the row count (2) and not the first free number.
TEST_F(DataModule, nextKeyIsOneOnAnEmptyTableAndOneAboveTheHighestEvenWhenDeleted) {
    const std::pair<const char*, const char*> pares[] = {
        {"CLIENTE", "IDCLIENTE"}, {"AREA", "IDAREA"},         {"PILOTO", "IDPILOTO"},
        {"AVIAO", "IDAVIAO"},     {"TRABALHO", "IDTRABALHO"}, {"FaseTrabalho", "IdFaseTrabalho"}};
    for (const auto& [tabela, chave] : pares) {
        SCOPED_TRACE(tabela);
        EXPECT_EQ(dm.proximaChave(tabela, chave), 1);
        executar(QStringLiteral("INSERT INTO %1 (%2) VALUES (7), (41)").arg(tabela, chave));
        // Marking a row deleted keeps it in the table, so key 41 still counts; handing it out
        // again would give two rows the same key.
        executar(QStringLiteral("UPDATE %1 SET Deletado = 'S' WHERE %2 = 41").arg(tabela, chave));
        EXPECT_EQ(dm.proximaChave(tabela, chave), 42);
    }
}

// The lookup reads the table rather than its Ativo view, so a deleted client is found. Creating it
// again would give the same name a second key.
TEST_F(DataModule, findSearchesTheTablesSoDeletedRecordsAreFoundAndNotCreatedAgain) {
    executar("INSERT INTO Cliente (IdCliente, Nome, Deletado) VALUES (3, 'Usina Velha', 'S')");
    EXPECT_EQ(dm.obterIdCliente("Usina Velha"), "3");
    EXPECT_EQ(dm.obterIdCliente("USINA VELHA"), "3"); // names compare without regard to case
    EXPECT_EQ(contar("Cliente"), 1);
    EXPECT_EQ(contar("Cliente", "Deletado = 'S'"), 1); // and it stays deleted
    // buscarIdCliente only looks a name up and answers an empty string when nothing matches.
    EXPECT_EQ(dm.buscarIdCliente("Usina Nova"), "");
}

TEST_F(DataModule, obtainingAnAreaCreatesTheClientThenTheArea) {
    executar("INSERT INTO Cliente (IdCliente, Nome) VALUES (1, 'Antigo')");
    executar("INSERT INTO Area (IdArea, IdCliente, Descricao) VALUES (1, 1, 'Sede')");

    // "Fazenda Nova" is new, so the client gets key 2, one above the existing 1. "Sede" exists,
    // but under client 1, so a new area 2 is made for client 2. An area matches on its client and
    // its description together.
    EXPECT_EQ(dm.obterIdArea("Fazenda Nova", "Sede"), "2");
    EXPECT_EQ(valor("SELECT IdCliente FROM Cliente WHERE Nome = 'Fazenda Nova'").toInt(), 2);
    EXPECT_EQ(valor("SELECT IdCliente FROM Area WHERE IdArea = 2").toInt(), 2);
    EXPECT_EQ(valor("SELECT Descricao FROM Area WHERE IdArea = 2").toString(), "Sede");
    // Once there, the same names give the same keys and create nothing.
    EXPECT_EQ(dm.obterIdArea("Fazenda Nova", "Sede"), "2");
    EXPECT_EQ(dm.obterIdArea("Antigo", "Sede"), "1");
    EXPECT_EQ(contar("Cliente"), 2);
    EXPECT_EQ(contar("Area"), 2);
}

TEST_F(DataModule, aircraftAndPilotMatchOnlyWhenBothTextsMatch) {
    EXPECT_EQ(dm.obterIdAviao("Ipanema", "PT-UVA"), "1");
    EXPECT_EQ(dm.obterIdAviao("Ipanema", "PT-UVA"), "1");
    // Only the aircraft text differs and the prefix is the same, so this is a new record, key 2.
    EXPECT_EQ(dm.obterIdAviao("Air Tractor", "PT-UVA"), "2");
    EXPECT_EQ(valor("SELECT Prefixo || '/' || Aviao FROM Aviao WHERE IdAviao = 2").toString(), "PT-UVA/Air Tractor");

    EXPECT_EQ(dm.obterIdPiloto("João Silva", "12345"), "1");
    // Only the DAC differs, so this is a second pilot.
    EXPECT_EQ(dm.obterIdPiloto("João Silva", "99999"), "2");
    EXPECT_EQ(dm.obterIdPiloto("João Silva", "12345"), "1");
    EXPECT_EQ(valor("SELECT DAC FROM Piloto WHERE IdPiloto = 2").toString(), "99999");
}

TEST_F(DataModule, namesDifferingInCaseOrAccentsAreOneRecord) {
    // The last spelling is "jo", an "a" followed by the combining tilde, then "o". It is the
    // decomposed form of "João" and must fold to the same client.
    for (const char* nome : {"JOÃO", "joão", "João", "Joao", "JOAO", "jo\u0061\u0303o"}) {
        EXPECT_EQ(dm.obterIdCliente(QString::fromUtf8(nome)), "1") << nome;
    }
    EXPECT_EQ(dm.obterIdArea("joão", "Talhão Três"), "1");
    EXPECT_EQ(dm.obterIdArea("JOAO", "TALHAO TRES"), "1");
    EXPECT_EQ(dm.obterIdAviao("Ipanêma", "pt-uva"), "1");
    EXPECT_EQ(dm.obterIdAviao("IPANEMA", "PT-UVA"), "1");
    EXPECT_EQ(dm.obterIdPiloto("José Araújo", "ab12"), "1");
    EXPECT_EQ(dm.obterIdPiloto("JOSE ARAUJO", "AB12"), "1");
    // Kept as first typed; other names stay apart.
    EXPECT_EQ(valor("SELECT group_concat(Nome) FROM Cliente").toString(), "JOÃO");
    EXPECT_EQ(dm.obterIdCliente("Joana"), "2");
    EXPECT_EQ(dm.obterIdPiloto("José Araújo", "ab13"), "2");
}

TEST_F(DataModule, namesCompareFoldingCaseAndAccentsOnly) {
    struct Caso {
        const char* a;
        const char* b;
        int sinal;
    };
    // "Zé" before "Ze " shows that a trailing space still counts, since only case and accents
    // fold. "Talhão 10" before "Talhão 9" shows that digits compare as characters, not as numbers.
    const Caso casos[] = {
        {"JOÃO", "joão", 0},           {"ação", "ACAO", 0},  {"João", "Jo\u0061\u0303o", 0}, {"Çá", "ca", 0},
        {"Álvaro", "Zé", -1},          {"ana", "Bruno", -1}, {"Érica", "Eva", -1},           {"Zé", "Ze ", -1},
        {"Talhão 10", "Talhão 9", -1}, {"", "a", -1},        {"Ana", "Ana Maria", -1},       {"ÿ", "Y", 0},
    };
    // compararNomes may return any negative or positive size, so only its sign is compared.
    const auto sinal = [](int n) { return n < 0 ? -1 : n > 0 ? 1 : 0; };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        EXPECT_EQ(sinal(compararNomes(QString::fromUtf8(c.a), QString::fromUtf8(c.b))), c.sinal);
        // Swapping the two names must flip the sign.
        EXPECT_EQ(sinal(compararNomes(QString::fromUtf8(c.b), QString::fromUtf8(c.a))), -c.sinal);
        // The engine compares the same way on the program's connection.
        const QVariant engine = valor(QStringLiteral("SELECT CASE WHEN :a < :b COLLATE PTBR THEN -1 "
                                                     "WHEN :a = :b COLLATE PTBR THEN 0 ELSE 1 END")
                                          .replace(":a", "'" + QString::fromUtf8(c.a) + "'")
                                          .replace(":b", "'" + QString::fromUtf8(c.b) + "'"));
        // The names are spliced into the SQL as literals, which works here only because no case
        // contains a quote.
        EXPECT_EQ(engine.toInt(), c.sinal);
        // ...and its folding makes the same two texts one.
        EXPECT_EQ(dobrarTexto(QString::fromUtf8(c.a)) == dobrarTexto(QString::fromUtf8(c.b)), c.sinal == 0);
        const QVariant dobrados = valor(QStringLiteral("SELECT dobrar(:a) = dobrar(:b)")
                                            .replace(":a", "'" + QString::fromUtf8(c.a) + "'")
                                            .replace(":b", "'" + QString::fromUtf8(c.b) + "'"));
        // The SQL function dobrar must agree with dobrarTexto: equal folded texts give 1.
        EXPECT_EQ(dobrados.toInt(), c.sinal == 0 ? 1 : 0);
    }
    // A NULL argument stays NULL and is not folded into a text.
    EXPECT_TRUE(valor(QStringLiteral("SELECT dobrar(NULL)")).isNull());
    // Bytes that are not UTF-8 still sort one way, whichever side they are on.
    const QByteArray invalido("a\xC3", 2);
    // Which way the invalid text sorts is left open; only the order must be consistent in both
    // directions.
    EXPECT_EQ(sinal(compararNomes(QByteArrayView(invalido), QByteArrayView("ab"))),
              -sinal(compararNomes(QByteArrayView("ab"), QByteArrayView(invalido))));
}

// An import's long name is cut to its column as the forms cut it, and found again by the same
// long name: one record, however often it comes.
TEST_F(DataModule, insertsCutTextsToTheirColumnsAsTheTableObjectsDo) {
    const QString longo = QStringLiteral("Fazenda Santa Maria da Boa Esperança do Rio Pardo e Anexos");
    // The name must be longer than 50 characters, or nothing would be cut and the test would prove
    // nothing.
    ASSERT_GT(longo.size(), 50);
    const QString cortado = longo.left(50);
    // The second round must find all four records again by the uncut name, so the search cuts its
    // text the same way the insert does.
    for (int vez = 0; vez < 2; ++vez) {
        EXPECT_EQ(dm.obterIdCliente(longo), "1");
        EXPECT_EQ(dm.obterIdArea(longo, longo), "1");
        EXPECT_EQ(dm.obterIdAviao(longo, longo), "1");
        EXPECT_EQ(dm.obterIdPiloto(longo, longo), "1");
    }
    EXPECT_EQ(valor("SELECT Nome FROM Cliente").toString(), cortado);
    EXPECT_EQ(valor("SELECT Descricao FROM Area").toString(), cortado);
    EXPECT_EQ(valor("SELECT Prefixo || '|' || Aviao FROM Aviao").toString(), cortado + "|" + cortado);
    EXPECT_EQ(valor("SELECT Nome || '|' || DAC FROM Piloto").toString(), cortado + "|" + cortado);
    // Two rounds of four lookups leave one row in each table.
    EXPECT_EQ(contar("Cliente") + contar("Area") + contar("Aviao") + contar("Piloto"), 4);

    // A form posting the same name writes the same text.
    dm.abrirTabelas();
    // A form post goes through acrescentar, definirCampo and gravar, in that order.
    dm.tbCliente.acrescentar();
    dm.tbCliente.definirCampo("IdCliente", 2);
    dm.tbCliente.definirCampo("Nome", longo);
    dm.tbCliente.gravar();
    // Both rows hold the cut name, so the form path cut it to the same 50 characters.
    EXPECT_EQ(contar("Cliente", QStringLiteral("Nome = '%1'").arg(cortado)), 2);
}

TEST_F(DataModule, declinationAsTextCarriesTheDegreeSign) {
    const std::pair<int, const char*> casos[] = {{0, "0°"}, {-21, "-21°"}, {360, "360°"}};
    for (const auto& [rumo, texto] : casos) {
        // Each change is made between editar and gravar on the single Hardware row.
        dm.tbHardware.editar();
        dm.tbHardware.definirCampo("RumoMagnetico", rumo);
        dm.tbHardware.gravar();
        // The text adds the degree sign after the number and keeps the minus of a negative
        // declination, while rumoMagneticoInteiro returns the bare number.
        EXPECT_EQ(dm.textoRumoMagnetico(), QString::fromUtf8(texto));
        EXPECT_EQ(dm.rumoMagneticoInteiro(), rumo);
    }
    // On the way to a Windows-1252 text the sign is character 176.
    EXPECT_EQ(utf8ParaCp1252(dm.textoRumoMagnetico().toStdString()), "360\xB0");
}

} // namespace
} // namespace aerolavra::teste
