#pragma once
// What the settings screens stand on in a test: a fresh database, the reading loop and the
// receiver's link over it, scripted dialogs, a navigation that notes its moves, and the spray
// valve read from a file the test writes.

#include <QTest>

#include "apoio/dialogos_roteiro.h"
#include "apoio/eventos.h"
#include "platform/fonte_leitura_banco.h"
#include "platform/ligacao_gps.h"
#include "records/banco_teste.h"
#include "screens/base/tela_padrao.h"
#include "apoio/navegacao_falsa.h"

// Texts in failures read as texts.
inline void PrintTo(const QString& texto, std::ostream* saida) {
    *saida << '"' << texto.toStdString() << '"';
}

namespace aerolavra::teste {

class AjustesTeste : public BancoTeste {
protected:
    void SetUp() override {
        BancoTeste::SetUp();
        qputenv("AEROLAVRA_SENSOR", QByteArray::fromStdString((pasta / "valvula").string()));
        valvula(0x70);
    }
    void TearDown() override {
        ligacao.vaCom.fechar();
        qunsetenv("AEROLAVRA_SENSOR");
    }

    // The parallel port's status byte as the switch sets it.
    void valvula(int status) { gravarArquivo(pasta / "valvula", std::to_string(status)); }

    // A setting stored in the database, as an earlier run left it.
    void gravado(const char* coluna, const QVariant& valor) {
        dm.tbHardware.editar();
        dm.tbHardware.definirCampo(QString::fromLatin1(coluna), valor);
        dm.tbHardware.gravar();
    }
    // What the database holds, whatever the row being edited holds.
    int noBanco(const char* coluna) {
        return valor(QStringLiteral("SELECT %1 FROM Hardware").arg(QLatin1String(coluna))).toInt();
    }
    // What the row being edited holds.
    int naLinha(const char* coluna) const { return dm.configuracaoInteira(QString::fromLatin1(coluna)); }

    // What the menu does before it shows the settings screen.
    void editarComoOMenu() {
        dm.tbHardware.primeiro();
        dm.tbHardware.editar();
    }

    static void tocar(QWidget* painel) { QTest::mouseClick(painel, Qt::LeftButton); }

    static bool escolhido(const TPainel* painel) {
        return painel->bevelInterno() == TBevel::rebaixado && painel->bevelExterno() == TBevel::rebaixado;
    }
    // The names of the chosen panels among those named with `prefixo`.
    static QStringList escolhidos(const TfmTelaPadrao& tela, const QString& prefixo) {
        QStringList nomes;
        for (const TPainel* painel : tela.findChildren<TPainel*>()) {
            if (painel->objectName().startsWith(prefixo) && escolhido(painel)) {
                nomes << painel->objectName();
            }
        }
        return nomes;
    }

    TEstadoGravacao estado;
    TFonteLeituraBanco fonte{dm};
    TLeituraGPS leitura{estado, fonte};
    TDialogosRoteiro dialogos;
    TLigacaoGPS ligacao{dm, leitura, dialogos, base()};
    TNavegacaoFalsa navegacao;
};

} // namespace aerolavra::teste
