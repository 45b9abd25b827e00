// aerolavra-telas PASTA: draws every screen in a typical state to PASTA/<screen>.png, and prints
// each file with its size in pixels. A new screen joins by one row of the table below: its file
// name, how to make it ready for the picture, and whether it cannot be drawn without GL. Screens
// are drawn on the display when there is one (xvfb-run on a machine without), otherwise on Qt's
// offscreen platform, which has no GL: the job screen's pictures are then left out, and the tool
// says so.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QSqlQuery>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

#include <QTemporaryDir>

#include "apoio/dialogos_mudos.h"
#include "apoio/trabalhos.h"
#include "janela.h"
#include "map/gl/contexto_gl.h"
#include "platform/fonte_leitura_banco.h"
#include "platform/localizar_trabalho.h"
#include "platform/pagina_mapa.h"
#include "screens/base/formatos.h"
#include "screens/base/mensagens.h"
#include "screens/base/teclado.h"
#include "screens/browser/selecionar_trabalho.h"
#include "screens/browser/tipo_busca.h"
#include "screens/forms/cadastros.h"
#include "screens/gps/recepcao_gps.h"
#include "screens/job/trabalho.h"
#include "screens/menu/desligar.h"
#include "screens/menu/menu.h"
#include "screens/settings/configuracao.h"
#include "screens/settings/limpeza.h"
#include "screens/transfer/exportar.h"
#include "screens/transfer/gerenciador.h"
#include "screens/viewer/visualizar_trabalho.h"
#include "screens/wizard/novo_passo1.h"
#include "util/cp1252.h"
#include "util/sistema.h"
#include "voo_demo.h"

namespace {

using namespace aerolavra;

struct Tela {
    const char* nome;
    std::function<std::unique_ptr<QWidget>()> criar;
    bool gl = false; // nothing to show without its GL map
};

// Nothing in the pictures asks the operator anything.
using DialogosMudos = teste::TDialogosMudos;

// The operator's typing for the record forms' pictures: each keyboard answers the next text.
struct DialogosDigitados : DialogosMudos {
    std::deque<QString> digitacoes;
    std::optional<QString> teclado(const QString&, const QString&, const QString&, bool, bool) override {
        if (digitacoes.empty()) {
            return std::nullopt;
        }
        QString texto = digitacoes.front();
        digitacoes.pop_front();
        return texto;
    }
};

// A touch on a widget, as the operator gives it: at `ponto`, by default its centre.
void tocar(QWidget* alvo, std::optional<QPointF> ponto = std::nullopt) {
    const QPointF centro = ponto.value_or(QRectF(alvo->rect()).center());
    for (const QEvent::Type tipo : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent evento(tipo, centro, alvo->mapToGlobal(centro), Qt::LeftButton,
                           tipo == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(alvo, &evento);
    }
}

// What the record forms and the wizard stand on: a database with a few records and one job.
struct Cadastros {
    QTemporaryDir base;
    TdmTabelas dm;
    TEstadoTelas telas;
    TEstadoGravacao estado;
    DialogosDigitados dialogos;
    TNavegacaoNula navegacao;

    Cadastros() {
        dm.iniciar(base.path());
        dm.inserirAviao(QStringLiteral("IPANEMA EMB-202"), QStringLiteral("PT-UZK"));
        dm.inserirAviao(QStringLiteral("AIR TRACTOR AT-502"), QStringLiteral("PR-AGR"));
        dm.inserirPiloto(QStringLiteral("JOÃO CARLOS PEREIRA"), QStringLiteral("104523"));
        dm.obterIdArea(QStringLiteral("FAZENDA SÃO JOSÉ"), QStringLiteral("TALHÃO 7 - SOJA"));
        QSqlQuery(dm.adoConexao())
            .exec(QStringLiteral("INSERT INTO Trabalho (IdTrabalho, IdArea, IdAviao, IdPiloto, Produto, "
                                 "IdTipoVasao, Vasao, LarguraFaixa) VALUES (1, 1, 1, 1, 'FUNGICIDA', 1, 30, 18.5)"));
        dm.abrirTabelas();
    }

    // A record form shown with its boxes typed.
    std::unique_ptr<QWidget> formulario(std::unique_ptr<TfmCadastro> tela, const QStringList& textos) {
        dialogos.digitacoes.assign(textos.begin(), textos.end());
        tela->show();
        for (QLineEdit* caixa : tela->findChildren<QLineEdit*>()) {
            tocar(caixa);
        }
        return tela;
    }

    // The wizard shown, moved on `passos` pages.
    std::unique_ptr<QWidget> assistente(int passos) {
        auto tela = std::make_unique<TfmNovoPasso1>(dm, telas, estado, dialogos, navegacao);
        tela->show();
        for (int i = 0; i < passos; ++i) {
            tocar(tela->pnAvancar);
        }
        return tela;
    }
};

std::unique_ptr<Cadastros> contextoCadastros;

Cadastros& cadastros() {
    if (!contextoCadastros) {
        contextoCadastros = std::make_unique<Cadastros>();
    }
    return *contextoCadastros;
}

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
    TEstadoTelas estadoTelas;
    TNavegacaoNula navegacao;
    TConsulta listaTrabalhos{dm.tbHardware.nomeConexao()};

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

// The settings screens over the reception screen's database and link, with the valve read open
// from a file (never the machine's own ports), going nowhere.
struct Ajustes {
    TNavegacaoNula navegacao;
    TfmInstalacao instalacao;
    explicit Ajustes(Recepcao& r) : instalacao(r.dm, *r.ligacao, r.dialogos, navegacao) {
        const QString valvula = r.base.filePath(QStringLiteral("valvula"));
        QFile arquivo(valvula);
        if (arquivo.open(QIODevice::WriteOnly)) {
            arquivo.write("0x78");
        }
        qputenv("AEROLAVRA_SENSOR", valvula.toLocal8Bit());
        r.dm.tbHardware.primeiro();
        r.dm.tbHardware.editar();
        r.dm.tbHardware.definirCampo(QStringLiteral("RumoMagnetico"), -21);
        r.dm.tbHardware.definirCampo(QStringLiteral("LivreNumero1"), 2);
    }
};
std::unique_ptr<Ajustes> contextoAjustes;

Ajustes& ajustes() {
    if (!contextoAjustes) {
        contextoAjustes = std::make_unique<Ajustes>(recepcao());
    }
    return *contextoAjustes;
}

// The job screen over the demonstration job in a fresh base folder, the first demonstration
// flight played into it through the screen's own playback and the reading loop, ticked as fast
// as they take the lines, until the aircraft is half-way down a pass in the middle of the field.
// One fix in four is stored, as the settings offer.
struct VooTrabalho : DialogosMudos {
    static constexpr double parteDoVoo = 0.4;
    static constexpr int fixosNaPassada = 15; // stored, sprayed in a row: some 600 m into a pass

    QTemporaryDir base;
    TdmTabelas dm;
    TEstadoGravacao estado;
    TFonteLeituraBanco fonte{dm};
    TLeituraGPS leitura{estado, fonte};
    TEstadoTelas telas;
    TNavegacaoNula navegacao;
    std::unique_ptr<TLigacaoGPS> ligacao;
    std::unique_ptr<TfmTrabalho> tela;

    // Completion asks first.
    int confirmar(const QString&) override { return confirmado; }

    VooTrabalho() {
        qputenv("AEROLAVRA_HOME", base.path().toLocal8Bit());
        dm.iniciar(base.path());
        const CabecalhoTrabalho c = demo::cabecalhoVoo();
        const auto texto = [](const std::string& cp1252) { return QString::fromStdString(cp1252ParaUtf8(cp1252)); };
        dm.inserirAviao(texto(c.aviao), texto(c.prefixo));
        dm.inserirPiloto(texto(c.piloto), texto(c.dac));
        dm.obterIdArea(texto(c.cliente), texto(c.area));
        QSqlQuery sql(dm.adoConexao());
        sql.exec(QStringLiteral("UPDATE Hardware SET PortaGPS = 6, LivreNumero2 = 4"));
        sql.prepare(QStringLiteral("INSERT INTO Trabalho (IdTrabalho, IdArea, IdAviao, IdPiloto, Produto, IdTipoVasao, "
                                   "Vasao, LarguraFaixa) VALUES (1, 1, 1, 1, :produto, 1, 30, :largura)"));
        sql.bindValue(QStringLiteral(":produto"), texto(c.produto));
        sql.bindValue(QStringLiteral(":largura"), demo::larguraFaixaVoo);
        sql.exec();
        sql.exec(QStringLiteral("INSERT INTO FaseTrabalho (IdFaseTrabalho, IdTrabalho, IdPiloto, Idaviao, Data, "
                                "LarguraFaixa) VALUES (1, 1, 1, 1, '2025-03-14 00:00:00', 18)"));
        dm.abrirTabelas();
        dm.tbTrabalho.localizar(QStringLiteral("IdTrabalho"), 1);
        dm.tbFaseTrabalho.localizar(QStringLiteral("IdFaseTrabalho"), 1);
        garantirPasta(pastaTrabalhos());
        const std::string arquivo = caminhoArquivoDemonstracao(1);
        demo::gravarArquivoVoo(1, arquivo);

        ligacao = std::make_unique<TLigacaoGPS>(dm, leitura, *this, base.path());
        tela = std::make_unique<TfmTrabalho>(dm, estado, leitura, *ligacao, *this, telas, navegacao);
        TAberturaTrabalho abertura;
        abertura.cliente = texto(c.cliente);
        abertura.area = texto(c.area);
        abertura.larguraFaixa = QStringLiteral("18");
        abertura.overSpray = 10;
        abertura.idTrabalho = 1;
        tela->definirAbertura(abertura);
        tela->show();
        QApplication::processEvents(); // playback starts once the screen is up
        // Past that part of the flight, on until the last stored fixes were all sprayed.
        const auto inicio = static_cast<std::uint64_t>(parteDoVoo * static_cast<double>(demo::registrosVoo(1).size()));
        const auto noMeioDaPassada = [&] {
            const TLeitura& l = estado.leituras;
            return tela->linhasEntregues() > inicio && l.size() > fixosNaPassada &&
                   std::all_of(l.end() - fixosNaPassada, l.end(), [](const auto& m) { return !m->sprayFechado(); });
        };
        while (!noMeioDaPassada() && tela->ttSimulaGPS.isActive()) {
            tela->ttSimulaGPSTimer();
        }
        tela->desenharTudo();
    }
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

// What the viewer and the browser stand on: a base folder with a few jobs of three clients, the
// first of them with a demonstration flight in its track file, and the shared job list open.
struct Consulta {
    QTemporaryDir base;
    TdmTabelas dm;
    DialogosMudos dialogos;
    TNavegacaoNula navegacao;
    TEstadoGravacao gravacao;
    TEstadoTelas telas;
    TLocalizarTrabalho localizar{dm, dialogos};
    std::unique_ptr<TfmSelecionarTrabalho> selecionar;
    std::unique_ptr<QWidget> mapaSemTela;

    Consulta() {
        qputenv("AEROLAVRA_HOME", QFile::encodeName(base.path()));
        dm.iniciar(base.path());
        using teste::TrabalhoExemplo;
        const auto trabalho = teste::trabalhoExemplo;
        for (const TrabalhoExemplo& t : {
                 trabalho(1, "Fazenda São José", "Talhão 3", "Fungicida",
                          {"2026-03-05 07:12:00", "2026-03-06 06:40:00"}, "Carlos Andrade"),
                 trabalho(2, "Fazenda São José", "Talhão 3", "Inseticida", {"2026-03-05 15:02:00"}, "Marina Lopes"),
                 trabalho(3, "Fazenda São José", "Várzea", "Herbicida", {"2026-02-20 08:30:00"}, "Carlos Andrade"),
                 trabalho(4, "Agropecuária Boa Vista", "Pivô 2", "Fungicida", {"2026-03-05 10:15:00"}, "Marina Lopes"),
                 trabalho(5, "Sítio O'Brien", "Lote 7", "Fertilizante foliar", {"2026-01-15 07:00:00"},
                          "Carlos Andrade"),
             }) {
            teste::inserirTrabalho(dm, t);
        }
        dm.abrirTabelas();
        garantirPasta(pastaTrabalhos());
        teste::gravarTrilha(caminhoArquivoTrabalho(1), teste::vooDemonstracao());
        localizar.qrListaTrabalhos.abrir();
        localizar.localizarNaLista(QStringLiteral("1"));
        selecionar = std::make_unique<TfmSelecionarTrabalho>(dm, localizar, gravacao, telas, dialogos, navegacao);
    }
};

std::unique_ptr<Consulta> contextoConsulta;

Consulta& consulta() {
    if (!contextoConsulta) {
        contextoConsulta = std::make_unique<Consulta>();
    }
    return *contextoConsulta;
}

// The browser in search order 1 at `passo`, having chosen the second client (Fazenda São José)
// and, after it, the first row of each step.
std::unique_ptr<QWidget> navegadorNoPasso(int passo) {
    Consulta& c = consulta();
    auto tela =
        std::make_unique<TfmSelecionarTrabalho>(c.dm, c.localizar, c.gravacao, c.telas, c.dialogos, c.navegacao);
    c.telas.tipoBusca = 1;
    tela->show();
    tela->busca().qrListaClientes.irParaPosicao(1);
    for (int i = 1; i < passo; ++i) {
        tela->busca().proximo();
    }
    tela->atualizarNavegacao();
    return tela;
}

// A touch on a row of a list.
void tocarLinha(QAbstractItemView* lista, int linha) {
    const QModelIndex indice = lista->model()->index(linha, lista->model()->columnCount() - 1);
    tocar(lista->viewport(), QRectF(lista->visualRect(indice)).center());
}

// What the transfer screens and the clean-up stand on: a few jobs of two clients, flown on
// several days.
struct Transferencia {
    QTemporaryDir base;
    TdmTabelas dm;
    DialogosDigitados dialogos;
    TLocalizarTrabalho localizar{dm, dialogos};
    TConsulta& listaTrabalhos = localizar.qrListaTrabalhos;
    TNavegacaoNula navegacao;

    Transferencia() {
        dm.iniciar(base.path());
        QSqlQuery sql(dm.adoConexao());
        for (const char* comando :
             {"INSERT INTO Cliente (IdCliente, Nome) VALUES (1, 'FAZENDA SÃO JOSÉ'), (2, 'AGROPECUÁRIA RIO VERDE')",
              "INSERT INTO Area (IdArea, IdCliente, Descricao) VALUES (1, 1, 'TALHÃO 7 - SOJA'), (2, 1, 'SEDE NORTE'),"
              " (3, 2, 'PIVÔ 3')",
              "INSERT INTO Trabalho (IdTrabalho, IdArea, Produto) VALUES (1, 1, 'FUNGICIDA'), (2, 2, 'HERBICIDA'),"
              " (3, 3, 'INSETICIDA'), (4, 1, 'FUNGICIDA'), (5, 3, 'ADUBO FOLIAR')",
              "INSERT INTO FaseTrabalho (IdFaseTrabalho, IdTrabalho, Data) VALUES (1, 1, '2026-02-03 07:40:00'),"
              " (2, 2, '2026-02-05 16:10:00'), (3, 3, '2026-02-11 06:55:00'), (4, 4, '2026-03-02 08:20:00'),"
              " (5, 5, '2026-03-09 07:05:00')"}) {
            sql.exec(QString::fromUtf8(comando));
        }
        dm.abrirTabelas();
    }

    // The export screen with two jobs chosen and a third selected.
    std::unique_ptr<QWidget> exportar() {
        auto tela = std::make_unique<TfmExportar>(localizar, dialogos, navegacao);
        listaTrabalhos.abrir();
        tela->preencherListas();
        tela->show();
        for (const int linha : {3, 0}) {
            tocarLinha(tela->vleDisponiveis, linha);
            tocar(tela->pnDescer);
        }
        tocarLinha(tela->vleDisponiveis, 1);
        return tela;
    }

    // The import screen with the files of a pen-drive, one of them chosen.
    std::unique_ptr<QWidget> importar() {
        auto tela = std::make_unique<TfmGerenciador>(dm, dialogos);
        tela->preencherListas(
            {"/media/aerolavra/PENDRIVE/Aerolavra/20260203_FAZENDA SÃO JOSÉ_TALHÃO 7 - SOJA_FUNGICIDA_1.rtv",
             "/media/aerolavra/PENDRIVE/Aerolavra/20260205_FAZENDA SÃO JOSÉ_SEDE NORTE_HERBICIDA_2.rtv",
             "/media/aerolavra/PENDRIVE/Aerolavra/20260211_AGROPECUÁRIA RIO VERDE_PIVÔ 3_INSETICIDA_3.rtv",
             "/media/aerolavra/PENDRIVE/escritorio/trabalho12.rtv"});
        tela->show();
        tocarLinha(tela->lbUp, 2);
        return tela;
    }

    // The clean-up of all data with half of the key typed.
    std::unique_ptr<QWidget> limpeza() {
        auto tela = std::make_unique<TfmLimpeza>(dm, dialogos);
        tela->limparTudo = true;
        tela->show();
        dialogos.digitacoes = {tela->edSenha->text().left(2)};
        tocar(tela->edConfirmacao);
        return tela;
    }
};

std::unique_ptr<Transferencia> contextoTransferencia;

Transferencia& transferencia() {
    if (!contextoTransferencia) {
        contextoTransferencia = std::make_unique<Transferencia>();
    }
    return *contextoTransferencia;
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
    {"TfmConfiguracao",
     [] {
         return std::make_unique<TfmConfiguracao>(recepcao().dm, recepcao().dialogos, ajustes().navegacao,
                                                  ajustes().instalacao);
     }},
    {"TfmInstalacao",
     [] {
         Recepcao& r = recepcao();
         return std::make_unique<TfmInstalacao>(r.dm, *r.ligacao, r.dialogos, ajustes().navegacao);
     }},
    {"TfmTeclado-numerico",
     [] {
         auto teclado = std::make_unique<TfmTeclado>();
         teclado->preparar(QStringLiteral("Novo Trabalho"), QStringLiteral("Largura da faixa (m)"),
                           QStringLiteral("18,5"), false, true);
         return teclado;
     }},
    {"TfmCadastroCliente",
     [] {
         Cadastros& c = cadastros();
         return c.formulario(std::make_unique<TfmCadastroCliente>(c.dm, c.dialogos),
                             {QStringLiteral("AGROPECUÁRIA RIO VERDE")});
     }},
    {"TfmCadastroArea",
     [] {
         Cadastros& c = cadastros();
         return c.formulario(std::make_unique<TfmCadastroArea>(c.dm, c.dialogos), {QStringLiteral("TALHÃO 12")});
     }},
    {"TfmCadastroPiloto",
     [] {
         Cadastros& c = cadastros();
         return c.formulario(std::make_unique<TfmCadastroPiloto>(c.dm, c.dialogos),
                             {QStringLiteral("MARIA APARECIDA SOUZA"), QStringLiteral("118834")});
     }},
    {"TfmCadastroAviao",
     [] {
         Cadastros& c = cadastros();
         return c.formulario(std::make_unique<TfmCadastroAviao>(c.dm, c.dialogos),
                             {QStringLiteral("PT-GVA"), QStringLiteral("IPANEMA EMB-203")});
     }},
    {"TfmNovoPasso1", [] { return cadastros().assistente(0); }},
    {"TfmNovoPasso1-trabalho", [] { return cadastros().assistente(2); }},
    {"TfmMenu",
     [] {
         Recepcao& r = recepcao();
         auto menu = std::make_unique<TfmMenu>(r.dm, r.estado, r.estadoTelas, *r.ligacao, r.dialogos, r.navegacao,
                                               r.listaTrabalhos);
         // As after its first showing, without opening the receiver's port.
         menu->tag = 1;
         menu->lblVersao->setText(QStringLiteral("Vers\u00e3o: ") + QString::fromStdString(versaoSistema()));
         return menu;
     }},
    {"TfmDesligar", [] { return std::make_unique<TfmDesligar>(recepcao().dm, [] {}); }},
    {"TfmExportar", [] { return transferencia().exportar(); }},
    {"TfmGerenciador", [] { return transferencia().importar(); }},
    {"TfmLimpeza", [] { return transferencia().limpeza(); }},
    {"TfmAtualizacao",
     [] {
         auto janela = std::make_unique<TfmAtualizacao>();
         for (const char* passo :
              {"Atualização do Aerolavra; versão instalada: 2026.12.01",
               "Procurando o pacote de atualização no pen-drive /media/painel/PEN/",
               "Pacote: /media/painel/PEN/atualizacao/AEROLAVRA-2026.12.13.ALV", "Copiando o pacote para o disco",
               "Conferindo a assinatura do pacote com a chave 9BC3AD661CCDEFFD",
               "Assinatura conferida: aerolavra 2026.12.13", "Desempacotando"}) {
             janela->adicionarPasso(QString::fromUtf8(passo));
         }
         return janela;
     }},
    {"TfmVisualizarTrabalho",
     [] {
         Consulta& c = consulta();
         auto tela = std::make_unique<TfmVisualizarTrabalho>(c.dm, c.localizar, c.dialogos);
         if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
             // No GL for a widget there, not even a hidden one: the map stays out of the picture.
             c.mapaSemTela.reset(tela->pnMapa);
             tela->pnMapa->setParent(nullptr);
         }
         c.localizar.lerArquivo(QStringLiteral("1"));
         tela->imgLogo->hide();
         tela->pnSavar->show();
         return tela;
     }},
    {"PaginaTrabalho",
     [] {
         // The page "Copiar" takes to the pen-drive, its map drawn offscreen.
         Consulta& c = consulta();
         c.localizar.lerArquivo(QStringLiteral("1"));
         TEstadoVisualizacao estado;
         estado.mostrar(lerTrabalhoLista(c.localizar.qrListaTrabalhos), 100, 100);
         QImage mapa;
         TContextoMapa contexto;
         if (contexto.inicializar(ladoMapaPagina, ladoMapaPagina,
                                  janelaTrabalho(c.localizar.extensaoCarregada, estado.trabalho().larguraFaixa), {})) {
             estado.distanciaPulverizada = desenharTrabalho(c.localizar.leiturasVisualizacao, false,
                                                            estado.parametros(c.localizar.extensaoCarregada));
             mapa = contexto.imagem();
         }
         auto pagina = std::make_unique<QLabel>();
         pagina->setPixmap(QPixmap::fromImage(desenharPagina(estado.dadosPagina(), mapa)));
         pagina->setFixedSize(larguraPagina, alturaPagina);
         c.localizar.liberarVisualizacao();
         return std::unique_ptr<QWidget>(std::move(pagina));
     }},
    {"TfmTipoBusca",
     [] {
         Consulta& c = consulta();
         return std::make_unique<TfmTipoBusca>(c.telas, *c.selecionar);
     }},
    {"TfmSelecionarTrabalho-cliente", [] { return navegadorNoPasso(1); }},
    {"TfmSelecionarTrabalho-area", [] { return navegadorNoPasso(2); }},
    {"TfmSelecionarTrabalho-data", [] { return navegadorNoPasso(3); }},
    {"TfmSelecionarTrabalho-trabalho", [] { return navegadorNoPasso(4); }},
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
    ignorarLimiteTamanhoArquivo();
    // With a display server the maps are drawn with GL, as on the panel; the offscreen platform
    // has no GL for a widget, and the viewer's map stays blank there.
    if (!temTela(true)) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication aplicacao(argc, argv);
    const bool comGL = QGuiApplication::platformName() != QLatin1String("offscreen");
    const QStringList argumentos = QApplication::arguments();
    if (argumentos.size() != 2 || argumentos[1].startsWith(QLatin1Char('-'))) {
        std::fputs("uso: aerolavra-telas PASTA\n"
                   "Desenha cada tela em PASTA/<tela>.png e mostra cada arquivo com seu tamanho.\n"
                   "A tela de trabalho desenha com OpenGL e precisa de um servidor gr\u00e1fico;\n"
                   "sem ele, ela fica de fora (rode sob xvfb-run -a).\n",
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
    contextoVoo.reset();
    contextoAjustes.reset();
    contextoRecepcao.reset();
    contextoTransferencia.reset();
    contextoCadastros.reset();
    contextoConsulta.reset();
    return falhas == 0 ? 0 : 1;
}
