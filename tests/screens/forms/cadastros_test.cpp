// The record forms: what each refuses and stores, on a real database, and the forms driven by
// touches with the operator's answers scripted.
#include <QTest>

#include <optional>
#include <vector>

#include "apoio/dialogos_roteiro.h"
#include "apoio/telas.h"
#include "records/banco_teste.h"
#include "screens/forms/cadastros.h"

namespace aerolavra::teste {
namespace {

// Record forms on a real test database, with the operator's typing and answers scripted.
class Cadastros : public BancoTeste {
protected:
    // Shared by every case in a test, so cases clear what they check before running.
    TDialogosRoteiro dialogos;
};

TEST_F(Cadastros, confirmarStopsAtTheFirstEmptyFieldAndKeepsWhatWasTyped) {
    const struct {
        const char* nome;
        const TModeloCadastro& modelo;
        // Typed text per field, by index; nullopt leaves the field untouched and empty.
        std::vector<std::optional<QString>> digitados; // per field; nothing: not touched
        std::vector<QString> avisos;
    } casos[] = {
        {"client of blanks", modeloCliente(), {"   "}, {"Informe o Cliente"}},
        {"area untouched", modeloArea(), {std::nullopt}, {QString::fromUtf8("Informe a Descrição da área")}},
        {"pilot without DAC", modeloPiloto(), {QString::fromUtf8("JOÃO DA SILVA"), std::nullopt}, {"Informe o DAC"}},
        {"pilot with a DAC of blanks", modeloPiloto(), {"ANA", "  "}, {"Informe o DAC"}},
        {"pilot without name", modeloPiloto(), {std::nullopt, "12345"}, {"Informe o nome"}},
        {"aircraft with nothing", modeloAviao(), {std::nullopt, std::nullopt}, {"Informe o Prefixo"}},
        {"aircraft without model", modeloAviao(), {"PT-ABC", std::nullopt}, {QString::fromUtf8("Informe o Avião")}},
    };
    for (const auto& caso : casos) {
        dialogos.avisos.clear();
        // A fresh record per case, so no typing carries over.
        TCadastro cadastro(dm, dialogos, caso.modelo);
        cadastro.iniciar();
        for (std::size_t i = 0; i < caso.digitados.size(); ++i) {
            if (caso.digitados[i]) {
                // The text is queued before digitar, so the keyboard opened for field i returns
                // it.
                dialogos.digitacoes.push_back(caso.digitados[i]);
                cadastro.digitar(i);
            }
        }
        // Only the first empty field is warned of; blanks count as empty, so "pilot with a DAC of
        // blanks" is refused for its DAC. The tag stays 0, nothing is stored and each field keeps
        // what was typed.
        EXPECT_FALSE(cadastro.confirmar()) << caso.nome;
        EXPECT_EQ(dialogos.avisos, caso.avisos) << caso.nome;
        EXPECT_EQ(cadastro.tag(), 0) << caso.nome;
        EXPECT_EQ(contar(caso.modelo.tabela), 0) << caso.nome;
        for (std::size_t i = 0; i < caso.digitados.size(); ++i) {
            EXPECT_EQ(cadastro.texto(i), caso.digitados[i].value_or(QString())) << caso.nome << " field " << i;
        }
    }
}

TEST_F(Cadastros, aPilotWithoutDacKeepsTheNameTypedAndTheFormOpen) {
    TfmCadastroPiloto tela(dm, dialogos);
    EXPECT_EQ(tela.titulo(), "Piloto");
    // Name first, then DAC, in the order the two fields are touched.
    dialogos.digitacoes = {QString::fromUtf8("JOÃO DA SILVA"), QStringLiteral("12345")};
    quandoAberta(tela, [&] {
        QTest::mouseClick(tela.edNome, Qt::LeftButton);
        EXPECT_EQ(tela.edNome->text(), QString::fromUtf8("JOÃO DA SILVA"));
        QTest::mouseClick(tela.pnConfirmar, Qt::LeftButton);
        EXPECT_EQ(dialogos.avisos, std::vector<QString>{"Informe o DAC"});
        // Refused, the form must stay open for the DAC to be typed; the assertion ends the
        // callback otherwise.
        ASSERT_TRUE(tela.isVisible());
        EXPECT_EQ(tela.edNome->text(), QString::fromUtf8("JOÃO DA SILVA"));
        EXPECT_EQ(contar("Piloto"), 0);

        QTest::mouseClick(tela.edDAC, Qt::LeftButton);
        QTest::mouseClick(tela.pnConfirmar, Qt::LeftButton);
    });
    // With no pilots stored, the first key is 1, and cadastrar returns it.
    EXPECT_EQ(tela.cadastrar(), 1); // the first pilot ever
    EXPECT_EQ(tela.tag(), 1);
    EXPECT_EQ(dialogos.avisos.size(), 1u);
    ASSERT_EQ(dialogos.teclados.size(), 2u);
    EXPECT_EQ(dialogos.teclados[0].titulo, "Piloto");
    EXPECT_EQ(dialogos.teclados[0].prompt, "Nome");
    EXPECT_EQ(dialogos.teclados[1].prompt, "DAC");
    EXPECT_TRUE(dialogos.teclados[1].alfanumerico);
    EXPECT_EQ(contar("Piloto", QString::fromUtf8("IdPiloto = 1 AND Nome = 'JOÃO DA SILVA' AND DAC = '12345' AND "
                                                 "Deletado IS NULL")),
              1);
}

TEST_F(Cadastros, aWriteTheDatabaseRefusesIsToldWithItsReasonAndTheFormStaysOpen) {
    // The trigger makes every pilot insert fail with the reason "disco cheio".
    executar("CREATE TRIGGER PilotoRecusado BEFORE INSERT ON Piloto BEGIN SELECT RAISE(ABORT, 'disco cheio'); END");
    TfmCadastroPiloto tela(dm, dialogos);
    dialogos.digitacoes = {QStringLiteral("ANA"), QStringLiteral("111")};
    quandoAberta(tela, [&] {
        QTest::mouseClick(tela.edNome, Qt::LeftButton);
        QTest::mouseClick(tela.edDAC, Qt::LeftButton);
        QTest::mouseClick(tela.pnConfirmar, Qt::LeftButton);
        ASSERT_EQ(dialogos.avisos.size(), 1u);
        // The warning is a fixed sentence ending in a carriage return, followed by the database's
        // reason.
        EXPECT_TRUE(dialogos.avisos[0].startsWith(QString::fromUtf8("A operação não foi concluída.\r")))
            << dialogos.avisos[0].toStdString();
        EXPECT_TRUE(dialogos.avisos[0].contains(QStringLiteral("disco cheio"))) << dialogos.avisos[0].toStdString();
        EXPECT_TRUE(tela.isVisible());
        EXPECT_EQ(tela.edNome->text(), QStringLiteral("ANA"));
        // Confirming failed and left the form open, so it is closed here to end the showing.
        tela.fecharForm();
    });
    tela.cadastrar();
    EXPECT_EQ(contar("Piloto"), 0);
}

// Until a record is stored, every showing offers key 1; cancelling and closing both return 0 and
// write nothing.
TEST_F(Cadastros, cancelStoresNothingAndTheSameKeyIsOfferedAgain) {
    TfmCadastroAviao tela(dm, dialogos);
    // Cancelar after typing; then a showing closed some other way; then a record confirmed.
    dialogos.digitacoes = {QStringLiteral("PT-ABC"), QStringLiteral("PT-XYZ"), QStringLiteral("PT-UFO"),
                           QStringLiteral("IPANEMA")};
    quandoAberta(tela, [&] {
        EXPECT_EQ(tela.cadastro().chave(), 1);
        QTest::mouseClick(tela.edPrefixo, Qt::LeftButton);
        QTest::mouseClick(tela.pnCancelar, Qt::LeftButton);
    });
    EXPECT_EQ(tela.cadastrar(), 0);
    quandoAberta(tela, [&] {
        EXPECT_EQ(tela.cadastro().chave(), 1);
        EXPECT_EQ(tela.edPrefixo->text(), ""); // every showing starts a fresh row
        QTest::mouseClick(tela.edPrefixo, Qt::LeftButton);
        tela.fecharForm();
    });
    EXPECT_EQ(tela.cadastrar(), 0);
    EXPECT_EQ(contar("Aviao"), 0);
    quandoAberta(tela, [&] {
        EXPECT_EQ(tela.cadastro().chave(), 1);
        QTest::mouseClick(tela.edPrefixo, Qt::LeftButton);
        QTest::mouseClick(tela.edAviao, Qt::LeftButton);
        QTest::mouseClick(tela.pnConfirmar, Qt::LeftButton);
    });
    // Only the third showing's typing is stored: prefix PT-UFO, aircraft IPANEMA.
    EXPECT_EQ(tela.cadastrar(), 1);
    EXPECT_EQ(contar("Aviao"), 1);
    EXPECT_EQ(contar("Aviao", "IdAviao = 1 AND Prefixo = 'PT-UFO' AND Aviao = 'IPANEMA'"), 1);
    EXPECT_TRUE(dialogos.avisos.empty());
}

TEST_F(Cadastros, aNewAreaBelongsToTheCurrentClientAndTakesTheKeyAfterTheHighest) {
    executar("INSERT INTO Cliente (IdCliente, Nome) VALUES (1, 'FAZENDA BOA VISTA'), (2, 'SITIO ALEGRE')");
    // The highest area is deleted: its key is still taken.
    executar("INSERT INTO Area (IdArea, IdCliente, Descricao, Deletado) VALUES (5, 1, 'VELHA', 'S')");
    // Reopened so the tables see the rows inserted above.
    dm.abrirTabelas();
    // The located client, 2, is the one the new area is stored under.
    ASSERT_TRUE(dm.tbCliente.localizar("Nome", "SITIO ALEGRE"));

    TfmCadastroArea tela(dm, dialogos);
    EXPECT_EQ(tela.titulo(), QString::fromUtf8("Área"));
    dialogos.digitacoes = {QString::fromUtf8("TALHÃO 3")};
    quandoAberta(tela, [&] {
        QTest::mouseClick(tela.edDescricao, Qt::LeftButton);
        QTest::mouseClick(tela.pnConfirmar, Qt::LeftButton);
    });
    EXPECT_EQ(tela.cadastrar(), 6);
    EXPECT_EQ(dialogos.teclados.at(0).prompt, QString::fromUtf8("Descrição"));
    EXPECT_EQ(contar("Area", QString::fromUtf8("IdArea = 6 AND IdCliente = 2 AND Descricao = 'TALHÃO 3'")), 1);
    // A second client with a name already stored is a new row.
    TfmCadastroCliente cliente(dm, dialogos);
    dialogos.digitacoes = {QStringLiteral("SITIO ALEGRE")};
    quandoAberta(cliente, [&] {
        QTest::mouseClick(cliente.edNome, Qt::LeftButton);
        QTest::mouseClick(cliente.pnConfirmar, Qt::LeftButton);
    });
    // Clients 1 and 2 exist, so the new client takes 3, even with a name already stored.
    EXPECT_EQ(cliente.cadastrar(), 3);
    EXPECT_EQ(contar("Cliente", "Nome = 'SITIO ALEGRE'"), 2);
}

} // namespace
} // namespace aerolavra::teste
