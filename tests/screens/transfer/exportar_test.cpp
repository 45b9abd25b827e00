// The export screen driven by touches, on a real database, with a folder standing for the
// pen-drive: the jobs chosen are copied into its folder "Aerolavra", a job exported again
// replaces its file, and whatever was not copied is named in the notice.

#include "screens/transfer/exportar.h"
#include "screens/transfer/pen_drive_teste.h"

namespace aerolavra::teste {
namespace {

// Notice given when every chosen job was copied, once per export.
const QString concluida = QStringLiteral("Exportação concluída");
// Notice given when the pen-drive folder is missing, whether before showing or at Confirmar.
const QString semPenDrive = QStringLiteral("Não foi encontrado o pen-drive");

class Exportar : public PenDriveTeste {
protected:
    // Client 2, area 2 and job 3 hold text with "/", ":" and "..", so that export file names have
    // to be altered. Job 2 has two phases, and its first and last dates appear in the delete
    // question. dm.abrirTabelas runs after the inserts, so the tables see these rows.
    void SetUp() override {
        PenDriveTeste::SetUp();
        executar("INSERT INTO Cliente (IdCliente, Nome) VALUES (1, 'Fazenda São José'), (2, '../../fora/x')");
        executar("INSERT INTO Area (IdArea, IdCliente, Descricao) VALUES (1, 1, 'Talhão 7'), (2, 2, 'C:a')");
        executar("INSERT INTO Trabalho (IdTrabalho, IdArea, Produto) VALUES (1, 1, 'Fungicida'), (2, 1, 'Inseticida'),"
                 " (3, 2, '..')");
        executar("INSERT INTO FaseTrabalho (IdFaseTrabalho, IdTrabalho, Data) VALUES (1, 1, '2012-03-05 10:00:00'),"
                 " (2, 2, '2012-03-07 08:00:00'), (3, 2, '2012-03-09 17:30:00'), (4, 3, '2012-04-01 09:00:00')");
        // One track file for each job, each written with a different third argument so the copies
        // can be told apart.
        for (int id = 1; id <= 3; ++id) {
            gravarTrilha(trilha(id), cabecalho(), 10 * id);
        }
        dm.abrirTabelas();
    }

    // For example, trilha(2) is trabalhos()/"trabalho2.rtv", which the test that needs job 2
    // without a track file removes.
    fs::path trilha(int id) const { return trabalhos() / ("trabalho" + std::to_string(id) + ".rtv"); }
    fs::path exportacao() const { return penDrive() / "Aerolavra"; }

    // Every cell read must hold an item, or item() returns nullptr and the dereference fails.
    static QStringList coluna(const QTableWidget* lista, int coluna) {
        QStringList textos;
        for (int linha = 0; linha < lista->rowCount(); ++linha) {
            textos << lista->item(linha, coluna)->text();
        }
        return textos;
    }

    // The jobs of these rows of the upper list moved down, one by one.
    void descer(std::initializer_list<int> linhas) {
        // Each index is taken from the upper list as it stands at that touch: descer({1, 0}) moves
        // job 2, then job 1, which leaves job 3.
        for (const int linha : linhas) {
            tocarLinha(tela.vleDisponiveis, linha);
            QTest::mouseClick(tela.pnDescer, Qt::LeftButton);
        }
    }

    // localizar is shared with the screen, and lista points to its job list, so tests can check
    // that the list is closed once the screen is done.
    TLocalizarTrabalho localizar{dm, dialogos};
    TConsulta& lista = localizar.qrListaTrabalhos;
    TfmExportar tela{localizar, dialogos, navegacao};
};

TEST_F(Exportar, copiesTheChosenJobsAndTheSameJobAgainReplacesItsFile) {
    // A name is the first phase's date as yyyymmdd, then the client, area, product and job id. Job
    // 2 has phases on 07 and 09 March 2012, so its name starts with 20120307.
    const std::string nome1 = "20120305_Fazenda São José_Talhão 7_Fungicida_1.rtv";
    const std::string nome2 = "20120307_Fazenda São José_Talhão 7_Inseticida_2.rtv";
    quandoAberta(tela, [&] {
        EXPECT_EQ(tela.titulo(), "Exportar Trabalho");
        EXPECT_EQ(coluna(tela.vleDisponiveis, 0), (QStringList{"1", "2", "3"}));
        // The upper list shows each export name without ".rtv": chopped(4) removes those four
        // characters.
        EXPECT_EQ(coluna(tela.vleDisponiveis, 1).first(), QString::fromStdString(nome1).chopped(4));
        EXPECT_EQ(tela.vleExportar->rowCount(), 0);
        descer({1, 0});
        EXPECT_EQ(coluna(tela.vleDisponiveis, 0), QStringList{"3"});
        // The lower list keeps the order the jobs were moved down in.
        EXPECT_EQ(coluna(tela.vleExportar, 0), (QStringList{"2", "1"}));
        EXPECT_EQ(tela.quantidadeExportar(), 2);
        QTest::mouseClick(tela.pnConfirmar, Qt::LeftButton);
        EXPECT_FALSE(tela.isVisible());
    });
    tela.exportarParaPenDrive();
    EXPECT_EQ(dialogos.eventos,
              (std::vector<QString>{"aguarde", "fecharAguarde", QStringLiteral("aviso: ") + concluida}));
    EXPECT_FALSE(lista.ativo()); // the shared job list is closed again
    EXPECT_EQ(arquivosEm(exportacao()), (std::set<std::string>{nome1, nome2}));
    EXPECT_EQ(lerArquivo(exportacao() / nome1), lerArquivo(trilha(1)));
    EXPECT_EQ(lerArquivo(exportacao() / nome2), lerArquivo(trilha(2)));

    // Flown again, exported again: the pen-drive has the new file in place of the old.
    gravarTrilha(trilha(1), cabecalho(), 70);
    quandoAberta(tela, [&] {
        EXPECT_EQ(tela.vleExportar->rowCount(), 0); // every showing starts with nothing chosen
        descer({0});
        QTest::mouseClick(tela.pnConfirmar, Qt::LeftButton);
    });
    tela.exportarParaPenDrive();
    // Notices pile up across both exports, hence two of them.
    EXPECT_EQ(dialogos.avisos, (std::vector<QString>{concluida, concluida}));
    EXPECT_EQ(arquivosEm(exportacao()), (std::set<std::string>{nome1, nome2}));
    EXPECT_EQ(lerArquivo(exportacao() / nome1), lerArquivo(trilha(1)));
}

TEST_F(Exportar, aJobMovedDownAndBackUpIsNotChosen) {
    quandoAberta(tela, [&] {
        descer({1});
        tocarLinha(tela.vleExportar, 0);
        QTest::mouseClick(tela.pnSubir, Qt::LeftButton);
        EXPECT_EQ(tela.quantidadeExportar(), 0);
        // A job moved back up goes to the end of the upper list, so the order becomes 1, 3, 2.
        EXPECT_EQ(coluna(tela.vleDisponiveis, 0), (QStringList{"1", "3", "2"}));
        // Subir and Descer with no row selected do nothing.
        QTest::mouseClick(tela.pnSubir, Qt::LeftButton);
        QTest::mouseClick(tela.pnDescer, Qt::LeftButton);
        EXPECT_EQ(tela.quantidadeExportar(), 0);
        QTest::mouseClick(tela.pnConfirmar, Qt::LeftButton);
        EXPECT_EQ(dialogos.avisos, std::vector<QString>{"Selecione pelo menos um trabalho"});
        EXPECT_TRUE(tela.isVisible());
        QTest::mouseClick(tela.pnCancelar, Qt::LeftButton);
    });
    tela.exportarParaPenDrive();
    EXPECT_EQ(dialogos.avisos.size(), 1u);
    EXPECT_FALSE(fs::exists(exportacao()));
}

TEST_F(Exportar, aPenDrivePulledOutBeforeConfirmarIsToldAndClosesTheScreen) {
    quandoAberta(tela, [&] {
        descer({0});
        // The pen-drive is removed while the screen is open with a job chosen, so the failure
        // shows only at Confirmar.
        fs::remove_all(penDrive());
        QTest::mouseClick(tela.pnConfirmar, Qt::LeftButton);
        EXPECT_FALSE(tela.isVisible());
    });
    tela.exportarParaPenDrive();
    EXPECT_EQ(dialogos.avisos, std::vector<QString>{semPenDrive});
    // Nothing, not even the pen-drive folder, is created when it is missing.
    EXPECT_FALSE(fs::exists(penDrive()));
}

// A job without its track file, and a job whose client, area and product would lead out of the
// folder or be refused by the drive: the one is named in the notice, the other copied safely.
TEST_F(Exportar, whatIsNotCopiedIsNamedAndNothingIsWrittenOutsideTheExportFolder) {
    // Job 2 has no track file, so it is the one named in the notice, while job 3 is still copied.
    fs::remove(trilha(2));
    const auto antes = arquivosEm(pasta.caminho());
    quandoAberta(tela, [&] {
        // The list shows the raw texts. Only the file written for job 3 has its name altered.
        EXPECT_EQ(coluna(tela.vleDisponiveis, 1).last(), "20120401_../../fora/x_C:a_.._3");
        descer({2, 1});
        QTest::mouseClick(tela.pnConfirmar, Qt::LeftButton);
    });
    tela.exportarParaPenDrive();
    EXPECT_EQ(dialogos.avisos,
              std::vector<QString>{"Falha na comunicação com o pen-drive\nTrabalhos não exportados: 2"});
    auto novos = arquivosEm(pasta.caminho());
    // Every file that existed before is removed from the new list, so what is left is all that the
    // export wrote anywhere under the test folder.
    for (const std::string& arquivo : antes) {
        novos.erase(arquivo);
    }
    EXPECT_EQ(novos, std::set<std::string>{"pendrive/Aerolavra/20120401_____fora_x_C_a___3.rtv"});
    EXPECT_EQ(lerArquivo(exportacao() / "20120401_____fora_x_C_a___3.rtv"), lerArquivo(trilha(3)));
}

TEST_F(Exportar, theMenuButtonWithoutAPenDriveOrAJobSaysSoAndShowsNothing) {
    const struct {
        const char* nome;
        std::function<void()> preparar;
        QString aviso;
    } casos[] = {
        {"no live job", [&] { executar("UPDATE Trabalho SET Deletado = 'S'"); }, "Não existe nenhum trabalho"},
        {"no pen-drive", [&] { fs::remove_all(penDrive()); }, semPenDrive},
    };
    // Each case adds to the state the previous one left, and the notices are cleared first so each
    // is compared alone.
    for (const auto& caso : casos) {
        dialogos.avisos.clear();
        caso.preparar();
        tela.exportarParaPenDrive(); // a screen shown here would never return
        EXPECT_EQ(dialogos.avisos, std::vector<QString>{caso.aviso}) << caso.nome;
        // The shared job list is closed even when the screen is never shown.
        EXPECT_FALSE(lista.ativo()) << caso.nome;
    }
}

TEST_F(Exportar, visualizarShowsTheSelectedJobAndExcluirDeletesItOnlyWhenConfirmed) {
    QString linhaDaLista;
    // Read inside the viewer move, so it records which job the list's current row points to while
    // the viewer is open.
    navegacao.durante = [&] { linhaDaLista = lista.texto(QStringLiteral("T.IdTrabalho")); };
    // Answers are used in order: the first Excluir is cancelled and the second is confirmed.
    dialogos.respostas = {TDialogos::cancelado, TDialogos::confirmado};
    quandoAberta(tela, [&] {
        // With no row selected, neither Visualizar nor Excluir moves or asks anything.
        QTest::mouseClick(tela.pnVisualizar, Qt::LeftButton); // nothing selected
        QTest::mouseClick(tela.pnExcluir, Qt::LeftButton);
        EXPECT_TRUE(navegacao.chamadas.empty());
        EXPECT_TRUE(dialogos.perguntas.empty());

        tocarLinha(tela.vleDisponiveis, 1);
        QTest::mouseClick(tela.pnVisualizar, Qt::LeftButton);
        EXPECT_EQ(navegacao.visualizacoes, (std::vector<std::pair<QString, bool>>{{"2", false}}));
        EXPECT_EQ(linhaDaLista, "2"); // the viewer reads the job from the job list's current row

        QTest::mouseClick(tela.pnExcluir, Qt::LeftButton); // cancelled
        EXPECT_EQ(coluna(tela.vleDisponiveis, 0), (QStringList{"1", "2", "3"}));
        QTest::mouseClick(tela.pnExcluir, Qt::LeftButton); // confirmed
        EXPECT_EQ(coluna(tela.vleDisponiveis, 0), (QStringList{"1", "3"}));
        QTest::mouseClick(tela.pnCancelar, Qt::LeftButton);
    });
    tela.exportarParaPenDrive();
    // The dates are those of job 2's first and last phases, 2012-03-07 and 2012-03-09. The same
    // question is asked for both touches on Excluir.
    const QString pergunta = QStringLiteral("Tem certeza que deseja excluir ?\r\rCliente: Fazenda São José\r"
                                            "Área:Talhão 7\rProduto: Inseticida\r"
                                            "Data início: 07/03/2012 Data fim: 09/03/2012");
    EXPECT_EQ(dialogos.perguntas, (std::vector<QString>{pergunta, pergunta}));
    // Deleting only marks the row with Deletado = 'S' and removes nothing.
    EXPECT_EQ(contar("Trabalho", "Deletado = 'S'"), 1);
    EXPECT_EQ(contar("Trabalho", "IdTrabalho = 2 AND Deletado = 'S'"), 1);
    // Its phases and its track file stay.
    EXPECT_EQ(contar("FaseTrabalho", "IdTrabalho = 2"), 2);
    EXPECT_TRUE(fs::exists(trilha(2)));
    EXPECT_TRUE(dialogos.avisos.empty());
    // Cancelar left the export folder uncreated.
    EXPECT_FALSE(fs::exists(exportacao()));
}

} // namespace
} // namespace aerolavra::teste
