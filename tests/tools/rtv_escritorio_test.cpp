// exportar-gis and relatorio on a base folder, as the office runs them: a job imported from a
// track file, its records and settings changed as the panel would have them, then its export
// opened with ogrinfo and its report read back with poppler's tools.

#include <QImage>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <cstdio>
#include <filesystem>
#include <regex>

#include "apoio/caneta.h"
#include "apoio/ferramenta.h"
#include "area/area_real.h"
#include "track/arquivo_trabalho.h"
#include "track/carregamento.h"
#include "util/texto.h"

namespace aerolavra::teste {
namespace {

namespace fs = std::filesystem;

// Output of a shell command.
std::string rodar(const std::string& comando) {
    // Reads the command's standard output in 4 KB blocks until fread returns 0. If popen fails,
    // the result is empty. pclose's status is not looked at, so callers judge the command only by
    // what it printed.
    std::string saida;
    if (FILE* p = ::popen(comando.c_str(), "r")) {
        char bloco[4096];
        for (std::size_t n; (n = std::fread(bloco, 1, sizeof bloco, p)) > 0;) {
            saida.append(bloco, n);
        }
        ::pclose(p);
    }
    return saida;
}

// Wraps a path in single quotes so spaces and accented letters reach the shell as one argument.
std::string aspas(const fs::path& p) {
    return "'" + p.string() + "'";
}

// Each test starts from base_, which already holds the imported job 1, and from voo_, the track
// file it came from.
class EscritorioRtv : public FerramentaRtv {
protected:
    // Job 1 of the base folder "base": two passes near 21°50' S overlapping by half a swath, a
    // client whose name holds what a file name must not, two receiver dates, then the overspray,
    // the pilot's licence and the declination as the panel would have left them.
    void SetUp() override {
        // The start is given in arc minutes, negative for south and west: -(21·60+50) = -1310 is
        // 21°50' S, and -2850 is 47°30' W.
        Caneta caneta(-(21 * 60 + 50), -(47 * 60 + 30));
        caneta.fixo(true).perna(90, 0.295).perna(90, 0.005, false);
        caneta.saltar(0.005, 0).fixo(true).perna(270, 0.295).perna(270, 0.005, false);
        voo_ = pasta_ / "voo.rtv";
        {
            TArquivoTrabalho a;
            DadosFase fase;
            // The phase date and the ZDA sentences around the fixes give the report its date,
            // 05/03/2012, and its times 20:15:30 and 20:16:10 UTC. The date is also the 20120305
            // prefix of the file names below.
            fase.data = "05/03/2012 20:15:00";
            fase.idFaseTrabalho = 9;
            // The header is written in Windows-1252 (\xE3, \xE9). The client name carries a slash,
            // dots and a colon, which the exported file names must not keep. "40" and "18" come
            // back in the report as 40 L/ha and 18 m.
            ASSERT_TRUE(a.criar(voo_.string(),
                                {"Fazenda S\xE3o Jos\xE9/..:1", "Talh\xE3o 3", "Jo\xE3o Batista", "", "Ipanema",
                                 "PT-ABC", "Fungicida", "40", "1", "18"},
                                fase));
            ASSERT_TRUE(a.gravarRegistro("$GPZDA,201530.00,05,03,2012,00,00,,,,,,1"));
            for (const std::string& r : caneta.registros()) {
                ASSERT_TRUE(a.gravarRegistro(r));
            }
            ASSERT_TRUE(a.gravarRegistro("$GPZDA,201610.00,05,03,2012,00,00,,,,,,0"));
        }
        base_ = pasta_ / "base";
        // Importing fills base_/banco/Projetos.db; the report test later loads
        // trabalhos/trabalho1.rtv from base_.
        const Resultado r = executar("importar --base " + aspas(base_) + " " + aspas(voo_));
        ASSERT_EQ(r.status, 0) << r.saida << r.erro;

        // A named connection edits the records directly. It is closed, its handle is reset and
        // then it is removed, so no connection stays open on the file the tool opens next.
        QSqlDatabase banco = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("escritorio"));
        banco.setDatabaseName(QString::fromStdString((base_ / "banco" / "Projetos.db").string()));
        ASSERT_TRUE(banco.open());
        for (const char* sql : {"update Trabalho set OverSpray = 10", "update Piloto set DAC = '98765'",
                                "update Hardware set RumoMagnetico = -21"}) {
            QSqlQuery q(banco);
            ASSERT_TRUE(q.exec(QString::fromLatin1(sql))) << sql;
        }
        banco.close();
        banco = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("escritorio"));
    }

    fs::path voo_;
    fs::path base_;
};

TEST_F(EscritorioRtv, theReportHoldsEveryValueOfTheJobAndAMap) {
    const fs::path pdf = pasta_ / "relatorio.pdf";
    // Given a file path as --saida, the tool writes the PDF there and prints only that path.
    const Resultado r = executar("relatorio --base " + aspas(base_) + " --trabalho 1 --saida " + aspas(pdf));
    ASSERT_EQ(r.status, 0) << r.saida << r.erro;
    EXPECT_EQ(r.saida, pdf.string() + "\n");
    // pdfinfo must report two pages; the second is the map checked further down.
    EXPECT_NE(rodar("pdfinfo " + aspas(pdf)).find("Pages:           2"), std::string::npos);

    const auto trilha = carregarTrilha((base_ / "trabalhos" / "trabalho1.rtv").string(), "1");
    ASSERT_TRUE(trilha);
    // The area is computed in the test from the imported track, with the same width (18) and
    // overspray (10) given to the area command below.
    const ResultadoArea area = calcularAreaReal(trilha->leituras, {18, 10, 1});
    // Half a swath of overlap must give more than 0.1 ha, so the overlap values checked below are
    // not zero.
    ASSERT_GT(area.hectaresSobreposicao, 0.1);

    // The true area as the office asks it of the track file alone.
    const Resultado medida = executar("area " + aspas(voo_) + " --largura 18 --overspray 10");
    ASSERT_EQ(medida.status, 0) << medida.erro;
    // The area command must print exactly the values computed in the test, formatted the same way.
    // The 122 points are the fixes written to voo_.
    EXPECT_EQ(medida.saida, "122 pontos\t" + std::to_string(area.quantidadeFaixas) + " faixas\t" +
                                formatarReal(area.hectaresPulverizados, 2) + " ha pulverizados\t" +
                                formatarReal(area.hectaresSobreposicao, 2) + " ha sobrepostos (" +
                                formatarReal(area.percentualSobreposicao, 1) + " %)\t" +
                                formatarReal(area.hectaresPainel, 2) + " ha no painel\n");

    // -layout keeps the report's columns together, and "-" sends the text to standard output.
    const std::string texto = rodar("pdftotext -layout " + aspas(pdf) + " -");
    for (const std::string& valor : {
             std::string("Relatório Operacional de Aplicação Aérea"),
             std::string("Trabalho nº 1"),
             std::string("Fazenda São José/..:1"),
             std::string("Talhão 3"),
             std::string("Ipanema"),
             std::string("PT-ABC"),
             std::string("João Batista"),
             std::string("98765"),
             std::string("Fungicida"),
             std::string("40 L/ha"),
             std::string("18 m"),
             std::string("10 %"),
             std::string("05/03/2012"),
             std::string("20:15:30 UTC"),
             std::string("20:16:10 UTC"),
             formatarReal(area.hectaresPulverizados, 2) + " ha",
             formatarReal(area.hectaresSobreposicao, 2) + " ha (" + formatarReal(area.percentualSobreposicao, 1) +
                 " % das faixas)",
             formatarReal(area.hectaresPainel, 2) + " ha",
             std::string("Declinação magnética: -21°"),
             std::string("Engenheiro(a) agrônomo(a) responsável"),
         }) {
        // Each value may appear anywhere in the text; on a miss the whole text is printed.
        EXPECT_NE(texto.find(valor), std::string::npos) << valor << "\n" << texto;
    }
    // Coordinates at the map's four corners.
    const std::regex canto("\\d+°\\d\\d'\\d\\d,\\d\" S +\\d+°\\d\\d'\\d\\d,\\d\" W");
    EXPECT_EQ(std::distance(std::sregex_iterator(texto.begin(), texto.end(), canto), std::sregex_iterator()), 4);

    // The map page is not blank: the swaths show green over a good part of the map.
    ASSERT_EQ(std::system(("pdftoppm -r 40 -f 2 -l 2 -png " + aspas(pdf) + " " + aspas(pasta_ / "pagina")).c_str()), 0);
    QImage pagina;
    for (const auto& e : fs::directory_iterator(pasta_.caminho())) {
        if (e.path().filename().string().starts_with("pagina")) {
            pagina.load(QString::fromStdString(e.path().string()));
        }
    }
    ASSERT_FALSE(pagina.isNull());
    int verdes = 0;
    for (int y = 0; y < pagina.height(); ++y) {
        for (int x = 0; x < pagina.width(); ++x) {
            const QColor c = pagina.pixelColor(x, y);
            // A pixel counts as green when green exceeds both red and blue by more than 40. For
            // example, (30, 160, 60) counts and (120, 150, 120) does not.
            verdes += c.green() > c.red() + 40 && c.green() > c.blue() + 40;
        }
    }
    // At least 1% of the page's pixels must be green.
    EXPECT_GT(verdes, pagina.width() * pagina.height() / 100) << verdes;
}

// Given a folder as --saida, both commands name their file from the date, client, area and
// product. The client's "/..:" becomes "___".
TEST_F(EscritorioRtv, aFolderGetsFilesWithSafeNamesInsideIt) {
    const fs::path pen = pasta_ / "pen";
    fs::create_directories(pen);
    Resultado r = executar("relatorio --base " + aspas(base_) + " --trabalho 1 --saida " + aspas(pen));
    ASSERT_EQ(r.status, 0) << r.saida << r.erro;
    const fs::path relatorio = pen / "20120305_Fazenda São José___1_Talhão 3_Fungicida.pdf";
    EXPECT_EQ(r.saida, relatorio.string() + "\n");
    EXPECT_TRUE(fs::exists(relatorio));

    r = executar("exportar-gis " + aspas(voo_) + " --base " + aspas(base_) + " --trabalho 1 --formato kml --saida " +
                 aspas(pen));
    ASSERT_EQ(r.status, 0) << r.saida << r.erro;
    const fs::path kml = pen / "20120305_Fazenda São José___1_Talhão 3_Fungicida.kml";
    // Only the end of the output is checked: a tab and the KML's path.
    EXPECT_TRUE(r.saida.ends_with("\t" + kml.string() + "\n")) << r.saida;
    for (const auto& e : fs::directory_iterator(pen)) {
        EXPECT_EQ(e.path().parent_path(), pen);
    }
    // The folder holds exactly two entries, the PDF and the KML.
    EXPECT_EQ(std::distance(fs::directory_iterator(pen), fs::directory_iterator()), 2);

    // ogrinfo, as an agronomist's GIS would open it.
    const std::string info = rodar("ogrinfo -al -so " + aspas(kml) + " 2>&1");
    for (const char* camada : {"Layer name: percurso", "Layer name: faixas", "Layer name: pontos"}) {
        EXPECT_NE(info.find(camada), std::string::npos) << info;
    }
    EXPECT_NE(info.find("Feature Count: 122"), std::string::npos) << info; // every fix a point
    // -q with the layer name lists the features of faixas with their fields and geometry.
    const std::string faixas = rodar("ogrinfo -al -q " + aspas(kml) + " faixas 2>&1");
    EXPECT_NE(faixas.find("cliente (String) = Fazenda São José/..:1"), std::string::npos) << faixas;
    EXPECT_NE(faixas.find("overspray (Real) = 10"), std::string::npos) << faixas;
    EXPECT_NE(faixas.find("MULTIPOLYGON"), std::string::npos) << faixas;
}

// Each case gives the arguments, the expected status (2 for wrong usage, 1 for missing data), and
// a piece of the expected error text.
TEST_F(EscritorioRtv, refusesWhatItCannotDo) {
    const std::string b = " --base " + aspas(base_);
    const struct {
        std::string argumentos;
        int status;
        std::string erro;
    } casos[] = {
        {"exportar-gis " + aspas(voo_) + " --formato kml --saida x.kml", 2, "precisa de --largura"},
        {"exportar-gis " + aspas(voo_) + " --largura 18 --formato gpx --saida x", 2, "formato desconhecido: gpx"},
        {"exportar-gis " + aspas(voo_) + b + " --formato kml --saida x.kml", 2, "--base e --trabalho vão juntos"},
        {"exportar-gis " + aspas(voo_) + b + " --trabalho 5 --formato kml --saida x.kml", 1,
         "trabalho 5 não encontrado"},
        {"exportar-gis " + aspas(pasta_ / "nada.rtv") + " --largura 18 --formato kml --saida x.kml", 1,
         "não foi possível ler"},
        {"area " + aspas(voo_) + " --overspray 10", 2, "area precisa de ARQUIVO e --largura"},
        {"relatorio" + b + " --saida r.pdf", 2, "relatorio precisa de --base, --trabalho e --saida"},
        {"relatorio" + b + " --trabalho 5 --saida r.pdf", 1, "trabalho 5 não encontrado"},
        {"relatorio --base " + aspas(pasta_ / "vazia") + " --trabalho 1 --saida r.pdf", 1, "não há banco de dados"},
    };
    for (const auto& caso : casos) {
        const Resultado r = executar(caso.argumentos);
        EXPECT_EQ(r.status, caso.status) << caso.argumentos << "\n" << r.erro;
        EXPECT_NE(r.erro.find(caso.erro), std::string::npos) << caso.argumentos << "\n" << r.erro;
    }
    // The failed report on the "vazia" base must not create that folder.
    EXPECT_FALSE(fs::exists(pasta_ / "vazia"));
}

} // namespace
} // namespace aerolavra::teste
