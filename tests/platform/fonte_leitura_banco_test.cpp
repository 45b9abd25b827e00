// The reading loop on the program's own settings: what the data module holds at each line.

#include <cstdlib>

#include "platform/fonte_leitura_banco.h"
#include "records/banco_teste.h"

namespace aerolavra::teste {
namespace {

class FonteBanco : public BancoTeste {
protected:
    void definir(const char* campo, const QVariant& valor) {
        dm.tbHardware.editar();
        dm.tbHardware.definirCampo(campo, valor);
        dm.tbHardware.gravar();
    }
    TFonteLeituraBanco fonte{dm};
};

TEST_F(FonteBanco, readsTheSettingsRowAndTheCurrentJobAtEveryCall) {
    EXPECT_EQ(fonte.intervaloGravacao(), 1); // a new installation stores every fix
    EXPECT_EQ(fonte.portaGPS(), 1);
    EXPECT_EQ(fonte.idTrabalho(), "");
    definir("LivreNumero2", 4);
    definir("PortaGPS", 6);
    definir("RumoMagnetico", -21);
    EXPECT_EQ(fonte.intervaloGravacao(), 4);
    EXPECT_EQ(fonte.portaGPS(), 6);
    EXPECT_EQ(fonte.rumoMagnetico(), -21);

    dm.tbTrabalho.acrescentar();
    dm.tbTrabalho.definirCampo("IdTrabalho", 57);
    dm.tbTrabalho.gravar();
    EXPECT_EQ(fonte.idTrabalho(), "57");
}

TEST_F(FonteBanco, sensorFollowsThePortAndLogicOfTheSettingsRow) {
    const std::string arquivo = (pasta / "status").string();
    gravarArquivo(arquivo, "0x78"); // the fourth digit set: spraying with normal logic
    ::setenv("AEROLAVRA_SENSOR", arquivo.c_str(), 1);
    EXPECT_FALSE(fonte.lerSensorSpray());
    definir("LogicaSensorInvertida", 1);
    EXPECT_TRUE(fonte.lerSensorSpray());
    ::unsetenv("AEROLAVRA_SENSOR");
}

// A change on the settings screen takes effect at the next line the loop handles.
TEST_F(FonteBanco, loopStoresByTheIntervalOfTheMomentAndTagsFixesWithTheJob) {
    dm.tbTrabalho.acrescentar();
    dm.tbTrabalho.definirCampo("IdTrabalho", 8);
    dm.tbTrabalho.gravar();
    TEstadoGravacao estado;
    TLeituraGPS leitura(estado, fonte);
    ASSERT_TRUE(abrirGravacao(estado, leitura, (pasta / "trabalho8.rtv").string(), true, {}, {}));
    const std::string fixo = "$GPGGA,123519,2230.1234,S,04715.5678,W,1,08,0.9,545.4,M,46.9,M,,*47\r\n";
    leitura.acrescentar("$GPVTG,054.7,T,034.4,M,032.4,N,060.0,K*2C\r\n" + fixo + fixo);
    EXPECT_EQ(estado.leituras.size(), 2u);
    definir("LivreNumero2", 3);
    for (int i = 0; i < 6; ++i) {
        leitura.acrescentar(fixo);
    }
    EXPECT_EQ(estado.leituras.size(), 4u);
    EXPECT_EQ(estado.leituras.back()->idTrabalho(), "8");
}

} // namespace
} // namespace aerolavra::teste
