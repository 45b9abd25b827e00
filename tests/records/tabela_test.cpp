// Table objects: the current row and its marks, appends and edits, the values written, filters,
// lookups, the screens' links and master-detail.

#include <QLocale>

#include "records/banco_teste.h"

namespace aerolavra::teste {
namespace {

class Tabela : public BancoTeste {
protected:
    void SetUp() override {
        BancoTeste::SetUp();
        executar("INSERT INTO Cliente (IdCliente, Nome) VALUES (1, 'carla'), (2, 'Ana'), (3, 'bruno'), (4, 'Davi')");
        executar("UPDATE Cliente SET Deletado = 'S' WHERE IdCliente = 4");
        executar("INSERT INTO Area (IdArea, IdCliente, Descricao) VALUES "
                 "(1, 1, 'Sede'), (2, 2, 'Talhão 9'), (3, 2, 'Talhão 10'), (4, 2, 'Baixada')");
        executar("INSERT INTO Trabalho (IdTrabalho, IdTipoVasao, LarguraFaixa) VALUES (5, 2, 20), (6, 1, 18)");
        executar("INSERT INTO FaseTrabalho (IdFaseTrabalho, IdTrabalho, Data) VALUES "
                 "(1, 5, '2026-11-30 07:00:00'), (2, 6, '2026-12-01 06:00:00'), (3, 6, '2026-12-02 06:30:00')");
        dm.abrirTabelas();
    }

    static QStringList coluna(TTabela& tabela, const QString& nome) {
        QStringList valores;
        for (tabela.primeiro(); !tabela.fim(); tabela.proximo()) {
            valores << tabela.texto(nome);
        }
        return valores;
    }
};

TEST_F(Tabela, walksItsRowsInOrderWithBeginAndEndMarks) {
    TTabela& t = dm.tbCliente;
    EXPECT_EQ(coluna(t, "Nome"), QStringList({"Ana", "bruno", "carla"})); // names sort without regard to case

    t.primeiro();
    EXPECT_TRUE(t.inicio());
    EXPECT_FALSE(t.fim());
    t.anterior(); // nothing before the first row
    EXPECT_TRUE(t.inicio());
    EXPECT_EQ(t.texto("nome"), "Ana");
    t.proximo();
    EXPECT_FALSE(t.inicio());
    t.ultimo();
    EXPECT_TRUE(t.fim());
    EXPECT_EQ(t.texto("Nome"), "carla");
    t.proximo(); // nothing after the last row
    EXPECT_TRUE(t.fim());
    EXPECT_EQ(t.texto("Nome"), "carla");
    EXPECT_THROW(t.campo("NaoExiste"), ErroBanco);

    // Reopening lands on the first row.
    t.fechar();
    EXPECT_FALSE(t.ativo());
    t.abrir();
    EXPECT_EQ(t.texto("Nome"), "Ana");

    // With no row both marks are set and fields are empty.
    dm.tbAviao.primeiro();
    EXPECT_TRUE(dm.tbAviao.vazio());
    EXPECT_TRUE(dm.tbAviao.inicio());
    EXPECT_TRUE(dm.tbAviao.fim());
    EXPECT_TRUE(dm.tbAviao.campo("Prefixo").isNull());
}

TEST_F(Tabela, appendsAndEditsLandInTheTableAndTheRowStaysCurrent) {
    TTabela& t = dm.tbAviao;
    for (const auto& [prefixo, modelo] : {std::pair{"PT-ZZZ", "Ipanema"}, std::pair{"PP-AAA", "Air Tractor"}}) {
        t.acrescentar();
        EXPECT_EQ(t.estado(), TTabela::Estado::insercao);
        t.definirCampo("IdAviao", dm.proximaChave("AVIAO", "IDAVIAO"));
        t.definirCampo("Prefixo", prefixo);
        t.definirCampo("Aviao", modelo);
        t.gravar();
        EXPECT_EQ(t.estado(), TTabela::Estado::navegacao);
        EXPECT_EQ(t.texto("Prefixo"), prefixo); // stands on the row posted, in its sorted place
    }
    EXPECT_EQ(coluna(t, "Prefixo"), QStringList({"PP-AAA", "PT-ZZZ"}));
    EXPECT_EQ(valor("SELECT Aviao FROM Aviao WHERE IdAviao = 2").toString(), "Air Tractor");
    EXPECT_TRUE(valor("SELECT Deletado FROM Aviao WHERE IdAviao = 2").isNull());

    // Cancel leaves the row as it was; post writes it; moving while editing posts.
    t.primeiro();
    t.editar();
    t.definirCampo("Aviao", "Cessna");
    EXPECT_EQ(t.texto("Aviao"), "Cessna");
    t.cancelar();
    EXPECT_EQ(t.texto("Aviao"), "Air Tractor");
    t.editar();
    t.definirCampo("Aviao", "Cessna");
    t.proximo();
    EXPECT_EQ(valor("SELECT Aviao FROM Aviao WHERE IdAviao = 2").toString(), "Cessna");

    // Fields change only in append or edit mode.
    EXPECT_THROW(t.definirCampo("Aviao", "x"), ErroBanco);
    EXPECT_THROW(t.gravar(), ErroBanco);

    // Marking a row deleted takes it out of the view at the next reading.
    t.primeiro();
    t.editar();
    t.definirCampo("Deletado", "S");
    t.gravar();
    t.fechar();
    t.abrir();
    EXPECT_EQ(coluna(t, "Prefixo"), QStringList({"PT-ZZZ"}));
    EXPECT_EQ(contar("Aviao"), 2);
}

TEST_F(Tabela, editingAnEmptyTableStartsAnAppend) {
    dm.tbPiloto.editar();
    EXPECT_EQ(dm.tbPiloto.estado(), TTabela::Estado::insercao);
    dm.tbPiloto.definirCampo("IdPiloto", 1);
    dm.tbPiloto.definirCampo("Nome", "João");
    dm.tbPiloto.gravar();
    EXPECT_EQ(contar("Piloto", "Nome = 'João'"), 1);
}

TEST_F(Tabela, aFailedPostKeepsTheRowPending) {
    TTabela& t = dm.tbCliente;
    t.acrescentar();
    t.definirCampo("IdCliente", 1); // the key of 'carla'
    t.definirCampo("Nome", "Outra");
    EXPECT_THROW(t.gravar(), ErroBanco);
    EXPECT_EQ(t.estado(), TTabela::Estado::insercao);
    EXPECT_EQ(t.texto("Nome"), "Outra");
    t.definirCampo("IdCliente", dm.proximaChave("CLIENTE", "IDCLIENTE"));
    t.gravar();
    EXPECT_EQ(valor("SELECT Nome FROM Cliente WHERE IdCliente = 5").toString(), "Outra");
}

TEST_F(Tabela, valuesAreWrittenWithTheScaleAndLengthOfTheirColumns) {
    struct Caso {
        const char* campo;
        QVariant dado;
        QVariant gravado;
    };
    const Caso casos[] = {
        {"LarguraFaixa", 12.34567, 12.3457},
        {"LarguraFaixa", "24.5", 24.5},
        {"Vasao", 0.123456, 0.1235},
        {"Produto", QString(60, 'x'), QString(50, 'x')},
        {"Produto", "Óleo mineral", "Óleo mineral"},
        // A character outside the Basic Multilingual Plane is kept whole or left out, never halved.
        {"Produto", QString(49, 'x') + QString::fromUtf8("\U0001F33E"), QString(49, 'x')},
        {"IdTipoVasao", "3", 3},
    };
    TTabela& t = dm.tbTrabalho;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.campo);
        t.localizar("IdTrabalho", 5);
        t.editar();
        t.definirCampo(c.campo, c.dado);
        t.gravar();
        const QVariant lido = valor(QStringLiteral("SELECT %1 FROM Trabalho WHERE IdTrabalho = 5").arg(c.campo));
        if (c.gravado.typeId() == QMetaType::QString) {
            EXPECT_EQ(lido.toString(), c.gravado.toString());
        } else {
            EXPECT_DOUBLE_EQ(lido.toDouble(), c.gravado.toDouble());
        }
    }
    t.editar();
    EXPECT_THROW(t.definirCampo("LarguraFaixa", "vinte"), ErroBanco);
    t.cancelar();

    // A decimal column without places rounds half away from zero.
    TTabela& cliente = dm.tbCliente;
    for (const auto& [dado, gravado] : {std::pair{30.6, 31}, std::pair{-2.5, -3}, std::pair{2.5, 3}}) {
        cliente.localizar("IdCliente", 1);
        cliente.editar();
        cliente.definirCampo("LivreNumero1", dado);
        cliente.gravar();
        EXPECT_EQ(valor("SELECT LivreNumero1 FROM Cliente WHERE IdCliente = 1").toLongLong(), gravado) << dado;
    }

    // Dates go in as text the database orders correctly.
    dm.tbFaseTrabalho.editar();
    dm.tbFaseTrabalho.definirCampo("Data", QDateTime(QDate(2026, 12, 24), QTime(7, 5, 9)));
    dm.tbFaseTrabalho.gravar();
    EXPECT_EQ(dm.tbFaseTrabalho.dataHora("Data"), QDateTime(QDate(2026, 12, 24), QTime(7, 5, 9)));
    EXPECT_EQ(contar("FaseTrabalho", "Data = '2026-12-24 07:05:09'"), 1);
}

// The operator types numbers with the comma the process writes them with; callers that pass
// numbers, or text with the point, go on as before.
TEST_F(Tabela, numberFieldsTakeAndShowTheProcessFormat) {
    struct Formatos {
        Formatos() { QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil)); }
        ~Formatos() { QLocale::setDefault(QLocale::c()); }
    } formatos;
    struct Caso {
        const char* campo;
        QVariant dado;
        double gravado;
        const char* mostrado;
    };
    const Caso casos[] = {
        {"LarguraFaixa", "18,5", 18.5, "18,5"},
        {"LarguraFaixa", " 12,5 ", 12.5, "12,5"},
        {"OverSpray", "7,123456", 7.1235, "7,1235"},
        {"LarguraFaixa", "24.5", 24.5, "24,5"},
        {"LarguraFaixa", 30.25, 30.25, "30,25"},
        {"Vasao", "0,35", 0.35, "0,35"},
        {"IdTipoVasao", "3", 3, "3"},
        {"LarguraFaixa", "-0,5", -0.5, "-0,5"},
    };
    TTabela& t = dm.tbTrabalho;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.campo + (" <- " + c.dado.toString().toStdString()));
        t.localizar("IdTrabalho", 5);
        t.editar();
        t.definirCampo(c.campo, c.dado);
        EXPECT_EQ(t.texto(c.campo), c.mostrado); // as typed, before the post
        t.gravar();
        EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT %1 FROM Trabalho WHERE IdTrabalho = 5").arg(c.campo)).toDouble(),
                         c.gravado);
        EXPECT_EQ(t.texto(c.campo), c.mostrado); // as read back
    }
    // Group separators are never taken: "1.234" is not a thousand, "1.234,5" is refused.
    t.editar();
    for (const char* recusado : {"1.234,5", "18,5,0", "vinte", "", "2,5 m"}) {
        EXPECT_THROW(t.definirCampo("LarguraFaixa", recusado), ErroBanco) << recusado;
    }
    EXPECT_THROW(t.definirCampo("IdTipoVasao", "3,5"), ErroBanco);
    t.cancelar();

    // The swath width the wizard types reaches the job through its link, and finds it again.
    dm.tbTrabalho.acrescentar();
    EXPECT_TRUE(dm.dsTrabalho.definirCampo("IdTrabalho", 7));
    EXPECT_TRUE(dm.dsTrabalho.definirCampo("LarguraFaixa", "12,5"));
    dm.tbTrabalho.gravar();
    EXPECT_DOUBLE_EQ(valor("SELECT LarguraFaixa FROM Trabalho WHERE IdTrabalho = 7").toDouble(), 12.5);
    dm.tbTrabalho.primeiro();
    EXPECT_TRUE(dm.tbTrabalho.localizar("LarguraFaixa", "12,5"));
    EXPECT_EQ(dm.tbTrabalho.campo("IdTrabalho").toInt(), 7);
}

// Names sort as the operator reads them: an accented capital among its letter, case aside.
TEST_F(Tabela, namesSortAmongTheirLettersWhateverTheirCaseOrAccents) {
    executar("DELETE FROM Cliente");
    executar("INSERT INTO Cliente (IdCliente, Nome) VALUES (1, 'Zé'), (2, 'Álvaro'), (3, 'ana'), (4, 'Érica'), "
             "(5, 'bruno'), (6, 'Úrsula'), (7, 'Ubirajara'), (8, 'ÉDEN'), (9, 'edna')");
    executar("INSERT INTO Aviao (IdAviao, Prefixo) VALUES (1, 'PT-Z'), (2, 'pt-ã'), (3, 'PT-B')");
    executar("INSERT INTO Area (IdArea, IdCliente, Descricao) VALUES (10, 3, 'Várzea'), (11, 3, 'vargem'), "
             "(12, 3, 'Ótimo'), (13, 3, 'oeste')");
    dm.fecharTabelas();
    dm.abrirTabelas();
    EXPECT_EQ(coluna(dm.tbCliente, "Nome"),
              QStringList({"Álvaro", "ana", "bruno", "ÉDEN", "edna", "Érica", "Ubirajara", "Úrsula", "Zé"}));
    EXPECT_EQ(coluna(dm.tbAviao, "Prefixo"), QStringList({"pt-ã", "PT-B", "PT-Z"}));
    dm.tbCliente.localizar("Nome", "ANA");
    EXPECT_EQ(coluna(dm.tbArea, "Descricao"), QStringList({"oeste", "Ótimo", "vargem", "Várzea"}));

    // The comparison is the program's own: the file stays readable by any SQLite client.
    {
        QSqlDatabase outro = QSqlDatabase::addDatabase("QSQLITE", "outro-cliente");
        outro.setDatabaseName(caminhoBanco(base()));
        ASSERT_TRUE(outro.open());
        EXPECT_EQ(verificarIntegridade(outro), "ok");
        QSqlQuery lista(outro);
        ASSERT_TRUE(lista.exec("SELECT count(*) FROM ClienteAtivo ORDER BY Nome"));
        outro.close();
    }
    QSqlDatabase::removeDatabase("outro-cliente");
}

TEST_F(Tabela, filterPassesOverRefusedRows) {
    TTabela& t = dm.tbCliente;
    t.definirFiltro([](const TLinha& linha) { return linha.campo("Nome").toString().contains('r'); });
    EXPECT_EQ(coluna(t, "Nome"), QStringList({"bruno", "carla"}));
    EXPECT_EQ(t.quantidade(), 2);
    EXPECT_FALSE(t.localizar("Nome", "Ana"));
    EXPECT_EQ(t.texto("Nome"), "carla"); // stayed put
    t.removerFiltro();
    EXPECT_EQ(t.quantidade(), 3);
    EXPECT_EQ(t.texto("Nome"), "Ana");
}

TEST_F(Tabela, flowTypeLookupReadsAndSetsTheJobsType) {
    TTabela& t = dm.tbTrabalho;
    EXPECT_EQ(coluna(t, "DescricaoTipoVasao"), QStringList({"kg/ha", "L/ha"}));
    t.primeiro();
    t.editar();
    t.definirCampo("DescricaoTipoVasao", "L/alqueire");
    EXPECT_EQ(t.campo("IdTipoVasao").toInt(), 3);
    t.gravar();
    EXPECT_EQ(valor("SELECT IdTipoVasao FROM Trabalho WHERE IdTrabalho = 5").toInt(), 3);
}

TEST_F(Tabela, linksOfChosenRecordsAreDisplayOnlyUntilTheProgramEdits) {
    EXPECT_FALSE(dm.dsCliente.podeEditar());
    EXPECT_FALSE(dm.dsCliente.definirCampo("Nome", "Mudado"));
    EXPECT_EQ(dm.tbCliente.estado(), TTabela::Estado::navegacao);
    dm.tbCliente.editar();
    EXPECT_TRUE(dm.dsCliente.definirCampo("Nome", "Mudado"));
    dm.tbCliente.gravar();
    EXPECT_EQ(contar("Cliente", "Nome = 'Mudado'"), 1);

    // The settings row is edited in place.
    EXPECT_TRUE(dm.dsHardware.definirCampo("Grade", 250));
    dm.tbHardware.gravar();
    EXPECT_EQ(valor("SELECT Grade FROM Hardware").toInt(), 250);
    EXPECT_EQ(contar("Hardware"), 1);
}

TEST_F(Tabela, detailFollowsItsMaster) {
    dm.tbCliente.localizar("Nome", "Ana");
    EXPECT_EQ(coluna(dm.tbArea, "Descricao"), QStringList({"Baixada", "Talhão 10", "Talhão 9"}));
    dm.tbCliente.proximo(); // bruno has no area
    EXPECT_TRUE(dm.tbArea.vazio());
    dm.tbCliente.proximo();
    EXPECT_EQ(coluna(dm.tbArea, "Descricao"), QStringList({"Sede"}));

    // A client just posted has no areas; an area appended takes the client's key.
    dm.tbCliente.acrescentar();
    dm.tbCliente.definirCampo("IdCliente", dm.proximaChave("CLIENTE", "IDCLIENTE"));
    dm.tbCliente.definirCampo("Nome", "Eva");
    dm.tbCliente.gravar();
    EXPECT_TRUE(dm.tbArea.vazio());
    dm.tbArea.acrescentar();
    dm.tbArea.definirCampo("IdArea", dm.proximaChave("AREA", "IDAREA"));
    dm.tbArea.definirCampo("Descricao", "Várzea");
    dm.tbArea.gravar();
    EXPECT_EQ(valor("SELECT IdCliente FROM Area WHERE Descricao = 'Várzea'").toInt(), 5);

    // Closing the master empties the detail; reopening stands on the first client and its areas.
    dm.tbCliente.fechar();
    EXPECT_TRUE(dm.tbArea.vazio());
    dm.tbCliente.abrir();
    EXPECT_EQ(dm.tbArea.quantidade(), 3);
}

TEST_F(Tabela, phaseAppendedThroughTheDetailBelongsToTheCurrentJob) {
    dm.tbTrabalho.ultimo();
    EXPECT_EQ(coluna(dm.tbFaseTrabalho, "IdFaseTrabalho"), QStringList({"2", "3"}));
    const int fase = dm.proximaChave("FaseTrabalho", "IdFaseTrabalho");
    dm.tbFaseTrabalho.acrescentar();
    dm.tbFaseTrabalho.definirCampo("IdFaseTrabalho", fase);
    dm.tbFaseTrabalho.definirCampo("Data", QDateTime(QDate(2026, 12, 12), QTime(9, 0)));
    dm.tbFaseTrabalho.gravar();
    EXPECT_EQ(dm.tbFaseTrabalho.campo("IdFaseTrabalho").toInt(), fase); // the job screen reads the new phase
    EXPECT_EQ(valor(QStringLiteral("SELECT IdTrabalho FROM FaseTrabalho WHERE IdFaseTrabalho = %1").arg(fase)).toInt(),
              6);
    dm.tbTrabalho.primeiro();
    EXPECT_EQ(coluna(dm.tbFaseTrabalho, "IdFaseTrabalho"), QStringList({"1"}));
}

} // namespace
} // namespace aerolavra::teste
