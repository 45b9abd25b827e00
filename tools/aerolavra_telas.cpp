// aerolavra-telas PASTA: draws every screen in a typical state to PASTA/<screen>.png, and prints
// each file with its size in pixels. A new screen joins by one row of the table below: its file
// name, how to make it ready for the picture, and whether its map draws with GL. Screens are drawn
// on the display when there is one (xvfb-run on a machine without), otherwise on Qt's offscreen
// platform, which has no GL: the screens with a map are then left out, and the tool says so.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QPixmap>
#include <QSqlQuery>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include <QTemporaryDir>

#include "apoio/trilhas.h"
#include "platform/fonte_leitura_banco.h"
#include "screens/base/formatos.h"
#include "screens/base/mensagens.h"
#include "screens/base/teclado.h"
#include "screens/gps/recepcao_gps.h"
#include "screens/job/trabalho.h"
#include "track/cifra.h"

namespace {

using namespace aerolavra;

struct Tela {
    const char* nome;
    std::function<std::unique_ptr<QWidget>()> criar;
    bool gl = false; // its map draws with GL
};

// Nothing in the pictures asks the operator anything.
struct DialogosMudos : TDialogos {
    void aviso(const QString&) override {}
    int confirmar(const QString&) override { return cancelado; }
    std::optional<QString> teclado(const QString&, const QString&, const QString&, bool, bool) override {
        return std::nullopt;
    }
    void mostrarAguarde() override {}
    void fecharAguarde() override {}
};

// What the reception screen stands on: a fresh database with the settings of a new installation
// and the reading loop with a few lines received.
struct Recepcao {
    QTemporaryDir base;
    TdmTabelas dm;
    TEstadoGravacao estado;
    TFonteLeituraBanco fonte{dm};
    TLeituraGPS leitura{estado, fonte};
    DialogosMudos dialogos;
    std::unique_ptr<TLigacaoGPS> ligacao;

    Recepcao() {
        dm.iniciar(base.path());
        ligacao = std::make_unique<TLigacaoGPS>(dm, leitura, dialogos, base.path());
        leitura.acrescentar("$GPGGA,123519,2230.1234,S,04715.5678,W,1,08,0.9,545.4,M,46.9,M,,*47\r\n"
                            "$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K*2C\r\n"
                            "$GPZDA,201530.00,04,07,2026,00,00*60\r\n"
                            "$GPGGA,123520,2230.1240,S,04715.5690,W,1,08,0.9,545.4,M,46.9,M,,*47\r\n");
    }
};

// Made on first use and dropped before the application object goes.
std::unique_ptr<Recepcao> contextoRecepcao;

Recepcao& recepcao() {
    if (!contextoRecepcao) {
        contextoRecepcao = std::make_unique<Recepcao>();
    }
    return *contextoRecepcao;
}

// The job screen over a job ready to fly in a fresh base folder, with a demonstration flight
// played into it through the real playback and reading loop: a ferry, then passes over the field
// with the valve on and off in the turns, the pilot half-way down the ninth pass.
struct VooTrabalho : DialogosMudos, TNavegacao {
    QTemporaryDir base;
    TdmTabelas dm;
    TEstadoGravacao estado;
    TFonteLeituraBanco fonte{dm};
    TLeituraGPS leitura{estado, fonte};
    TEstadoTelas telas;
    std::unique_ptr<TLigacaoGPS> ligacao;
    std::unique_ptr<TfmTrabalho> tela;

    int confirmar(const QString&) override { return confirmado; }
    void abrirTrabalho(const TAberturaTrabalho&) override {}
    void mostrarRecepcaoGPS() override {}

    VooTrabalho() {
        ::setenv("AEROLAVRA_HOME", qPrintable(base.path()), 1);
        dm.iniciar(base.path());
        QSqlQuery sql(dm.adoConexao());
        for (const char* comando : {
                 "UPDATE Hardware SET PortaGPS = 6",
                 "INSERT INTO Cliente (IdCliente, Nome) VALUES (1, 'Fazenda Boa Vista')",
                 "INSERT INTO Area (IdArea, IdCliente, Descricao) VALUES (1, 1, 'Talhão do Córrego')",
                 "INSERT INTO Piloto (IdPiloto, Nome, DAC) VALUES (1, 'Carlos Lima', '112233')",
                 "INSERT INTO Aviao (IdAviao, Aviao, Prefixo) VALUES (1, 'Ipanema', 'PT-GXA')",
                 "INSERT INTO Trabalho (IdTrabalho, IdArea, IdAviao, IdPiloto, Produto, IdTipoVasao, Vasao, "
                 "LarguraFaixa) VALUES (1, 1, 1, 1, 'Fungicida', 1, 30, 20)",
                 "INSERT INTO FaseTrabalho (IdFaseTrabalho, IdTrabalho, IdPiloto, Idaviao, Data, LarguraFaixa) "
                 "VALUES (1, 1, 1, 1, '2026-07-02 00:00:00', 20)",
             }) {
            sql.exec(QString::fromUtf8(comando));
        }
        dm.abrirTabelas();
        dm.tbCliente.localizar(QStringLiteral("IdCliente"), 1);
        dm.tbArea.localizar(QStringLiteral("IdArea"), 1);
        dm.tbTrabalho.localizar(QStringLiteral("IdTrabalho"), 1);
        dm.tbFaseTrabalho.localizar(QStringLiteral("IdFaseTrabalho"), 1);

        std::filesystem::create_directories(pastaTrabalhos());
        std::ofstream demo(pastaTrabalhos() + "/ArquivoVoo1.demo", std::ios::binary);
        demo << "Fazenda Boa Vista\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n$GDGPS,01/07/2026,0,demo,,,1,20\r\n";
        std::uint64_t linhas = 11;
        // The field lies at 30 degrees from north, so heading-up turns the map.
        const double cosseno = std::cos(M_PI / 6), seno = std::sin(M_PI / 6);
        const auto fixo = [&](double x, double y, bool pulverizando) {
            demo << criptografar(teste::registroEm(x * cosseno + y * seno, -x * seno + y * cosseno, pulverizando))
                 << "\r\n";
            ++linhas;
        };
        for (int i = 0; i < 15; ++i) {
            fixo(-500 + i * 30, -300 + i * 18, false);
        }
        for (int passada = 0; passada < 9; ++passada) {
            // The fourth pass leaves a gap; the seventh overlaps the sixth.
            const double leste = passada * 20.0 + (passada >= 3 ? 6 : 0) - (passada >= 6 ? 9 : 0);
            const bool norte = passada % 2 == 0;
            const int fixos = passada == 8 ? 13 : 26;
            for (int i = 0; i < fixos; ++i) {
                fixo(leste, norte ? i * 24.0 : 600 - i * 24.0, true);
            }
            for (int i = 1; i < 5 && passada < 8; ++i) { // the turn, valve off
                const double angulo = M_PI * i / 5;
                fixo(leste + 10 - 10 * std::cos(angulo), norte ? 600 + 60 * std::sin(angulo) : -60 * std::sin(angulo),
                     false);
            }
        }
        demo.close();

        ligacao = std::make_unique<TLigacaoGPS>(dm, leitura, *this, base.path());
        tela = std::make_unique<TfmTrabalho>(dm, estado, leitura, *ligacao, *this, telas, *this);
        TAberturaTrabalho abertura;
        abertura.cliente = QStringLiteral("Fazenda Boa Vista");
        abertura.area = QString::fromUtf8("Talhão do Córrego");
        abertura.larguraFaixa = QStringLiteral("20");
        abertura.overSpray = 10;
        abertura.idTrabalho = 1;
        tela->definirAbertura(abertura);
        tela->show();
        // Played in as fast as the playback timer goes, until the file ends.
        QElapsedTimer relogio;
        relogio.start();
        while (tela->linhasEntregues() < linhas && relogio.elapsed() < 60000) {
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        }
        tela->desenharTudo();
    }
    ~VooTrabalho() override { ::unsetenv("AEROLAVRA_HOME"); }
};

std::unique_ptr<VooTrabalho> contextoVoo;

// Flown once, on first use, for both pictures.
VooTrabalho& voo() {
    if (!contextoVoo) {
        contextoVoo = std::make_unique<VooTrabalho>();
    }
    return *contextoVoo;
}

// The screen as it looks now, kept in a picture: the screen itself stays with its flight.
std::unique_ptr<QWidget> retrato(QWidget& tela) {
    auto imagem = std::make_unique<QLabel>();
    imagem->setPixmap(tela.grab());
    imagem->setFixedSize(tela.size());
    return imagem;
}

const Tela telas[] = {
    {"TfmMensagemAviso",
     [] {
         auto aviso = std::make_unique<TfmMensagemAviso>(nullptr);
         aviso->lblMensagem->setText(QStringLiteral("Trabalho exportado para o pen-drive."));
         return aviso;
     }},
    {"TfmMensagemConfirmacao",
     [] {
         auto confirmacao = std::make_unique<TfmMensagemConfirmacao>();
         confirmacao->lblMensagem->setText(textoExibido(QStringLiteral(
             "Tem certeza que deseja limpar todos os trabalhos ?\r\rNão será possível desfazer essa ação.")));
         return confirmacao;
     }},
    {"TfmAguarde", [] { return std::make_unique<TfmAguarde>(); }},
    {"TfmTeclado",
     [] {
         auto teclado = std::make_unique<TfmTeclado>();
         teclado->preparar(QStringLiteral("Cadastro de Cliente"), QStringLiteral("Nome"),
                           QStringLiteral("FAZENDA SÃO JOSÉ"), true, false);
         return teclado;
     }},
    {"TfmRecepcaoGPS",
     [] {
         Recepcao& r = recepcao();
         auto tela = std::make_unique<TfmRecepcaoGPS>(r.dm, r.leitura, *r.ligacao);
         // The title follows the fixes received while the screen is there.
         r.leitura.acrescentar("$GPGGA,123521,2230.1246,S,04715.5702,W,1,08,0.9,545.4,M,46.9,M,,*47\r\n");
         return tela;
     }},
    {"TfmTeclado-numerico",
     [] {
         auto teclado = std::make_unique<TfmTeclado>();
         teclado->preparar(QStringLiteral("Novo Trabalho"), QStringLiteral("Largura da faixa (m)"),
                           QStringLiteral("18,5"), false, true);
         return teclado;
     }},
    {"TfmTrabalho", [] { return retrato(*voo().tela); }, true},
    // After "Concluir Trabalho": the last frame, the whole job on the enlarged map, as the screen
    // showed it when it closed.
    {"TfmTrabalho-concluido",
     [] {
         voo().tela->pnConcluirTrabalhoClick();
         return retrato(*voo().tela);
     },
     true},
};

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", qEnvironmentVariableIsEmpty("DISPLAY") ? "offscreen" : "xcb");
    }
    QApplication aplicacao(argc, argv);
    const bool comGL = QGuiApplication::platformName() != QLatin1String("offscreen");
    const QStringList argumentos = QApplication::arguments();
    if (argumentos.size() != 2 || argumentos[1].startsWith(QLatin1Char('-'))) {
        std::fputs("uso: aerolavra-telas PASTA\n"
                   "Desenha cada tela em PASTA/<tela>.png e mostra cada arquivo com seu tamanho.\n"
                   "As telas com mapa desenham com OpenGL e precisam de um servidor gr\u00e1fico:\n"
                   "sem DISPLAY ficam de fora (rode sob xvfb-run -a).\n",
                   argumentos.size() == 2 && argumentos[1] == QLatin1String("--help") ? stdout : stderr);
        return argumentos.size() == 2 && argumentos[1] == QLatin1String("--help") ? 0 : 2;
    }
    definirFormatos();
    const QDir pasta(argumentos[1]);
    if (!QDir().mkpath(pasta.path())) {
        std::fprintf(stderr, "aerolavra-telas: não foi possível criar %s\n", qPrintable(pasta.path()));
        return 1;
    }
    int falhas = 0;
    for (const Tela& tela : telas) {
        if (tela.gl && !comGL) {
            std::fprintf(stderr,
                         "aerolavra-telas: %s deixada de fora: o mapa desenha com OpenGL, que precisa de um "
                         "servidor gr\u00e1fico (rode sob xvfb-run -a)\n",
                         tela.nome);
            continue;
        }
        std::unique_ptr<QWidget> janela = tela.criar();
        janela->show();
        QApplication::processEvents();
        const QPixmap imagem = janela->grab();
        const QString arquivo = pasta.filePath(QString::fromLatin1(tela.nome) + QStringLiteral(".png"));
        if (!imagem.save(arquivo, "PNG")) {
            std::fprintf(stderr, "aerolavra-telas: não foi possível gravar %s\n", qPrintable(arquivo));
            ++falhas;
            continue;
        }
        std::printf("%s %dx%d\n", qPrintable(arquivo), imagem.width(), imagem.height());
    }
    contextoRecepcao.reset();
    contextoVoo.reset();
    return falhas == 0 ? 0 : 1;
}
