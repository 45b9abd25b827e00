// The data module's own operations: key allocation, the declination and find-or-create.

#include "records/banco_teste.h"
#include "util/cp1252.h"

namespace aerolavra::teste {
namespace {

using DataModule = BancoTeste;

TEST_F(DataModule, nextKeyIsOneOnAnEmptyTableAndOneAboveTheHighestEvenWhenDeleted) {
    const std::pair<const char*, const char*> pares[] = {
        {"CLIENTE", "IDCLIENTE"}, {"AREA", "IDAREA"},         {"PILOTO", "IDPILOTO"},
        {"AVIAO", "IDAVIAO"},     {"TRABALHO", "IDTRABALHO"}, {"FaseTrabalho", "IdFaseTrabalho"}};
    for (const auto& [tabela, chave] : pares) {
        SCOPED_TRACE(tabela);
        EXPECT_EQ(dm.proximaChave(tabela, chave), 1);
        executar(QStringLiteral("INSERT INTO %1 (%2) VALUES (7), (41)").arg(tabela, chave));
        executar(QStringLiteral("UPDATE %1 SET Deletado = 'S' WHERE %2 = 41").arg(tabela, chave));
        EXPECT_EQ(dm.proximaChave(tabela, chave), 42);
    }
}

TEST_F(DataModule, findSearchesTheTablesSoDeletedRecordsAreFoundAndNotCreatedAgain) {
    executar("INSERT INTO Cliente (IdCliente, Nome, Deletado) VALUES (3, 'Usina Velha', 'S')");
    EXPECT_EQ(dm.obterIdCliente("Usina Velha"), "3");
    EXPECT_EQ(dm.obterIdCliente("USINA VELHA"), "3"); // names compare without regard to case
    EXPECT_EQ(contar("Cliente"), 1);
    EXPECT_EQ(contar("Cliente", "Deletado = 'S'"), 1); // and it stays deleted
    EXPECT_EQ(dm.buscarIdCliente("Usina Nova"), "");
}

TEST_F(DataModule, obtainingAnAreaCreatesTheClientThenTheArea) {
    executar("INSERT INTO Cliente (IdCliente, Nome) VALUES (1, 'Antigo')");
    executar("INSERT INTO Area (IdArea, IdCliente, Descricao) VALUES (1, 1, 'Sede')");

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
    EXPECT_EQ(dm.obterIdAviao("Air Tractor", "PT-UVA"), "2");
    EXPECT_EQ(valor("SELECT Prefixo || '/' || Aviao FROM Aviao WHERE IdAviao = 2").toString(), "PT-UVA/Air Tractor");

    EXPECT_EQ(dm.obterIdPiloto("João Silva", "12345"), "1");
    EXPECT_EQ(dm.obterIdPiloto("João Silva", "99999"), "2");
    EXPECT_EQ(dm.obterIdPiloto("João Silva", "12345"), "1");
    EXPECT_EQ(valor("SELECT DAC FROM Piloto WHERE IdPiloto = 2").toString(), "99999");
}

TEST_F(DataModule, declinationAsTextCarriesTheDegreeSign) {
    const std::pair<int, const char*> casos[] = {{0, "0°"}, {-21, "-21°"}, {360, "360°"}};
    for (const auto& [rumo, texto] : casos) {
        dm.tbHardware.editar();
        dm.tbHardware.definirCampo("RumoMagnetico", rumo);
        dm.tbHardware.gravar();
        EXPECT_EQ(dm.textoRumoMagnetico(), QString::fromUtf8(texto));
        EXPECT_EQ(dm.rumoMagneticoInteiro(), rumo);
    }
    // On the way to a Windows-1252 text the sign is character 176.
    EXPECT_EQ(utf8ParaCp1252(dm.textoRumoMagnetico().toStdString()), "360\xB0");
}

} // namespace
} // namespace aerolavra::teste
