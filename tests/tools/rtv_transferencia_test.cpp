// The transfer commands of the track tool on base folders: a job goes out to a pen-drive folder,
// into another panel's base, and is cleaned up there.

#include <filesystem>

#include "apoio/ferramenta.h"
#include "track/arquivo_trabalho.h"

namespace aerolavra::teste {
namespace {

namespace fs = std::filesystem;

using TransferenciaRtv = FerramentaRtv;

TEST_F(TransferenciaRtv, aJobGoesToThePenDriveAndIntoAnotherPanel) {
    const fs::path voo = pasta_ / "voo.rtv";
    {
        TArquivoTrabalho arquivo;
        ASSERT_TRUE(arquivo.criar(
            voo.string(),
            {"Fazenda S\xE3o Jos\xE9", "Sede", "Jo\xE3o", "1", "M", "PP-AER", "Fungicida", "40", "1", "18"}, {}));
        ASSERT_TRUE(arquivo.gravarRegistro("$GPZDA,201530.00,05,03,2012,00,00,,,,,,1"));
        ASSERT_TRUE(arquivo.gravarRegistro("$GPGGA,,2150.0000,S,04730.0000,W,1,,,,,,,,,,,,,1"));
    }
    const std::string a = "'" + (pasta_ / "a").string() + "'";
    const std::string b = "'" + (pasta_ / "b").string() + "'";
    const fs::path pen = pasta_ / "pen";
    fs::create_directories(pen);

    Resultado r = executar("importar --base " + a + " '" + voo.string() + "'");
    ASSERT_EQ(r.status, 0) << r.saida << r.erro;
    EXPECT_EQ(r.saida, "ok\t" + voo.string() + "\t1\n");

    r = executar("exportar --base " + a + " --destino '" + (pen / "Aerolavra").string() + "'");
    ASSERT_EQ(r.status, 0) << r.saida << r.erro;
    const fs::path exportado = pen / "Aerolavra" / "20120305_Fazenda São José_Sede_Fungicida_1.rtv";
    EXPECT_EQ(r.saida, "ok\t1\t" + exportado.string() + "\n");
    EXPECT_EQ(lerArquivo(exportado), lerArquivo(voo));

    // A job that is not there is reported, and the exit status says so.
    r = executar("exportar --base " + a + " --destino '" + (pen / "Aerolavra").string() + "' --trabalho 9");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.saida, "falha\t9\ttrabalho não encontrado\n");

    // The whole pen-drive offered to another panel: the job is imported, a text file is not.
    gravarArquivo(pen / "lixo.rtv", "nada\r\n");
    r = executar("importar --base " + b + " '" + pen.string() + "'");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.saida.find("ok\t" + exportado.string() + "\t1\n"), std::string::npos) << r.saida;
    EXPECT_NE(r.saida.find("falha\t" + (pen / "lixo.rtv").string() + "\t"), std::string::npos) << r.saida;
    EXPECT_EQ(lerArquivo(pasta_ / "b" / "trabalhos" / "trabalho1.rtv"), lerArquivo(voo));

    r = executar("limpar --base " + b + " --trabalhos");
    ASSERT_EQ(r.status, 0) << r.saida << r.erro;
    EXPECT_EQ(r.saida, "tabela\tFaseTrabalho\tesvaziada\ntabela\tTrabalho\tesvaziada\nremovido\t" +
                           (pasta_ / "b" / "trabalhos" / "trabalho1.rtv").string() + "\n");
    EXPECT_FALSE(fs::exists(pasta_ / "b" / "trabalhos" / "trabalho1.rtv"));
}

TEST_F(TransferenciaRtv, refusesBadArguments) {
    for (const char* argumentos :
         {"exportar --destino x", "exportar --base x", "exportar --base x --destino y --trabalho z",
          "importar --base x", "limpar --base x", "limpar --base x --tudo --trabalhos", "limpar --trabalhos",
          "importar --base x --destino y a.rtv"}) {
        SCOPED_TRACE(argumentos);
        EXPECT_EQ(executar(argumentos).status, 2);
    }
}

} // namespace
} // namespace aerolavra::teste
