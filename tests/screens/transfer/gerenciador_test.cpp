// The import screen driven by touches, on a real database, with a folder standing for the
// pen-drive: track files from every folder of it are offered, a touch moves a file between the
// lists, and a file that fails is named while the others become jobs.

#include "screens/transfer/gerenciador.h"
#include "screens/transfer/pen_drive_teste.h"

namespace aerolavra::teste {
namespace {

class Gerenciador : public PenDriveTeste {
protected:
    static QStringList textos(const QListWidget* lista) {
        QStringList t;
        for (int i = 0; i < lista->count(); ++i) {
            t << lista->item(i)->text();
        }
        return t;
    }
    QString noPenDrive(const char* caminho) const { return QString::fromStdString((penDrive() / caminho).string()); }

    TfmGerenciador tela{dm, dialogos};
};

TEST_F(Gerenciador, offersTrackFilesOfEveryFolderAndImportsTheOthersWhenOneFails) {
    fs::create_directories(penDrive() / "Aerolavra" / "antigos");
    gravarTrilha(penDrive() / "Aerolavra" / "antigos" / "b.rtv", cabecalho(), 5);
    gravarTrilha(penDrive() / "a.RTV", cabecalho(), 8);
    gravarArquivo(penDrive() / "Aerolavra" / "ruim.rtv", "Fazenda\r\nSede\r\n"); // shorter than the header
    gravarArquivo(penDrive() / "notas.txt", "x");
    const QString a = noPenDrive("a.RTV");
    const QString ruim = noPenDrive("Aerolavra/ruim.rtv");
    const QString b = noPenDrive("Aerolavra/antigos/b.rtv");
    quandoAberta(tela, [&] {
        EXPECT_EQ(tela.titulo(), "Importar Trabalho");
        // A folder's own files before those of its sub-folders.
        EXPECT_EQ(textos(tela.lbUp), (QStringList{a, ruim, b}));
        tocarLinha(tela.lbUp, 0);
        tocarLinha(tela.lbUp, 1);
        EXPECT_EQ(textos(tela.lbUp), QStringList{ruim});
        EXPECT_EQ(textos(tela.lbImportar), (QStringList{a, b}));
        tocarLinha(tela.lbImportar, 0); // back up, to the end of the list
        EXPECT_EQ(textos(tela.lbUp), (QStringList{ruim, a}));
        tocarLinha(tela.lbUp, 0);
        tocarLinha(tela.lbUp, 0);
        EXPECT_EQ(textos(tela.lbImportar), (QStringList{b, ruim, a}));
        QTest::mouseClick(tela.pnConfirmar, Qt::LeftButton);
        EXPECT_FALSE(tela.isVisible());
    });
    tela.importarDoPenDrive();
    EXPECT_EQ(dialogos.eventos, (std::vector<QString>{"aguarde", "fecharAguarde", "aguarde", "fecharAguarde",
                                                      "aviso: Falha na comunicação com o pen-drive\nruim.rtv"}));
    // b and a, in the order chosen; nothing of the file that failed.
    EXPECT_EQ(contar("Trabalho"), 2);
    EXPECT_EQ(contar("FaseTrabalho"), 2);
    EXPECT_EQ(arquivosEm(trabalhos()), (std::set<std::string>{"trabalho1.rtv", "trabalho2.rtv"}));
    EXPECT_EQ(lerArquivo(trabalhos() / "trabalho1.rtv"), lerArquivo(penDrive() / "Aerolavra" / "antigos" / "b.rtv"));
    EXPECT_EQ(lerArquivo(trabalhos() / "trabalho2.rtv"), lerArquivo(penDrive() / "a.RTV"));
}

TEST_F(Gerenciador, nothingChosenIsToldAndCancelarImportsNothing) {
    gravarTrilha(penDrive() / "a.rtv", cabecalho(), 3);
    quandoAberta(tela, [&] {
        tocarLinha(tela.lbUp, 0);
        QTest::mouseClick(tela.pnCancelar, Qt::LeftButton);
    });
    tela.importarDoPenDrive();
    EXPECT_EQ(contar("Trabalho"), 0);
    quandoAberta(tela, [&] {
        EXPECT_EQ(tela.lbImportar->count(), 0); // every showing starts with nothing chosen
        QTest::mouseClick(tela.pnConfirmar, Qt::LeftButton);
        EXPECT_TRUE(tela.isVisible());
        tocarLinha(tela.lbUp, 0);
        QTest::mouseClick(tela.pnConfirmar, Qt::LeftButton);
    });
    tela.importarDoPenDrive();
    EXPECT_EQ(dialogos.avisos, (std::vector<QString>{"Selecione pelo menos um trabalho", "Importação concluída"}));
    EXPECT_EQ(contar("Trabalho"), 1);
    EXPECT_EQ(lerArquivo(trabalhos() / "trabalho1.rtv"), lerArquivo(penDrive() / "a.rtv"));
}

TEST_F(Gerenciador, theMenuButtonWithoutAPenDriveOrATrackFileSaysSoAndShowsNothing) {
    const struct {
        const char* nome;
        std::function<void()> preparar;
        QString aviso;
    } casos[] = {
        {"only other files",
         [&] {
             gravarArquivo(penDrive() / "notas.txt", "x");
             fs::create_directories(penDrive() / "pasta.rtv"); // a folder is no track file
         },
         "Não existe nenhum trabalho no pen-drive"},
        {"no pen-drive", [&] { fs::remove_all(penDrive()); }, "Não foi encontrado o pen-drive"},
    };
    for (const auto& caso : casos) {
        dialogos.avisos.clear();
        caso.preparar();
        tela.importarDoPenDrive(); // a screen shown here would never return
        EXPECT_EQ(dialogos.avisos, std::vector<QString>{caso.aviso}) << caso.nome;
    }
}

} // namespace
} // namespace aerolavra::teste
