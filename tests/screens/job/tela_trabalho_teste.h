#pragma once
// The job screen on its real services: a fresh database with a job ready to fly, the reading
// loop, the serial link (never opened: the receiver's port is a playback port unless a test says
// otherwise), scripted dialogs, and the spray valve read from a file the test writes.

#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "apoio/dialogos_roteiro.h"
#include "apoio/trilhas.h"
#include "platform/fonte_leitura_banco.h"
#include "screens/job/banco_trabalho.h"
#include "screens/job/trabalho.h"
#include "track/cifra.h"
#include "util/sistema.h"

namespace aerolavra::teste {

class NavegacaoRoteiro : public TNavegacaoNula {
public:
    void mostrarRecepcaoGPS() override { ++recepcoes; }
    int recepcoes = 0;
};

inline constexpr const char* valvulaAberta = "0x78";  // spraying
inline constexpr const char* valvulaFechada = "0x70"; // not

class TelaTrabalho : public BancoTrabalho {
protected:
    void SetUp() override {
        ASSERT_TRUE(aerolavra::temTela()) << "sem servidor gráfico: a tela de trabalho desenha com OpenGL; rode sob xvfb-run -a";
        BancoTrabalho::SetUp();
        ::setenv("AEROLAVRA_SENSOR", (pasta / "valvula").c_str(), 1);
        valvula(valvulaAberta);
        criarTrabalho(20, 0);
        definirConfiguracao(QStringLiteral("PortaGPS"), 5);
        ligacao = std::make_unique<TLigacaoGPS>(dm, leitura, dialogos, base());
        tela = std::make_unique<TfmTrabalho>(dm, estado, leitura, *ligacao, dialogos, telas, navegacao);
    }

    void TearDown() override {
        if (tela && tela->isVisible()) {
            tela->fecharForm();
        }
        tela.reset();
        ::unsetenv("AEROLAVRA_SENSOR");
        BancoTrabalho::TearDown();
    }

    void valvula(const char* status) { gravarArquivo(pasta / "valvula", status); }

    TAberturaTrabalho abertura(int modo = 1) const {
        TAberturaTrabalho a;
        a.cliente = QString::fromUtf8("Fazenda São José");
        a.area = QString::fromUtf8("Talhão 3");
        a.larguraFaixa = QStringLiteral("20");
        a.overSpray = 10;
        a.modoAbertura = modo;
        a.idTrabalho = idTrabalho;
        return a;
    }

    // The screen shown as its opener shows it, once its source of lines has started.
    void mostrar(int modo = 1) {
        tela->definirAbertura(abertura(modo));
        tela->show();
        QTest::qWait(20);
    }

    // A demonstration flight beside the track files: ten header lines, a phase line, the records.
    void gravarDemonstracao(const std::string& nome, const std::vector<std::string>& registros) {
        std::filesystem::create_directories(pasta / "trabalhos");
        std::string conteudo;
        for (int i = 1; i <= 10; ++i) {
            conteudo += "Cabecalho " + std::to_string(i) + "\r\n";
        }
        conteudo += "$GDGPS,01/07/2026,0,demo,2026.07.01,2026.07.01,1,20\r\n";
        for (const std::string& r : registros) {
            conteudo += criptografar(r) + "\r\n";
        }
        gravarArquivo(pasta / "trabalhos" / nome, conteudo);
    }

    // Recorded fixes handed to the loop as playback hands them.
    void voar(const std::vector<std::string>& registros) {
        for (const std::string& r : registros) {
            leitura.acrescentar(r + "\r\n");
        }
    }

    QImage quadro() {
        tela->desenharTudo();
        return tela->pnMapa->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
    }

    TEstadoGravacao estado;
    TFonteLeituraBanco fonte{dm};
    TLeituraGPS leitura{estado, fonte};
    TDialogosRoteiro dialogos;
    TEstadoTelas telas;
    NavegacaoRoteiro navegacao;
    std::unique_ptr<TLigacaoGPS> ligacao;
    std::unique_ptr<TfmTrabalho> tela;
};

// A pass of `n` fixes `passo` metres apart from (leste, norte) along the bearing, spraying or not.
inline std::vector<std::string> passada(double leste, double norte, double rumoGraus, int n, double passo,
                                        bool pulverizando) {
    std::vector<std::string> registros;
    const double dx = std::sin(rumoGraus * M_PI / 180) * passo;
    const double dy = std::cos(rumoGraus * M_PI / 180) * passo;
    for (int i = 0; i < n; ++i) {
        registros.push_back(registroEm(leste + i * dx, norte + i * dy, pulverizando));
    }
    return registros;
}

} // namespace aerolavra::teste
