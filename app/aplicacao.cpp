#include "app/aplicacao.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QScreen>
#include <QTemporaryFile>
#include <QTimer>

#include <cstdio>
#include <exception>

#include "app/principal.h"
#include "platform/atualizacao.h"
#include "platform/sistema_qt.h"
#include "records/banco.h"
#include "records/trava_banco.h"
#include "screens/base/dialogos_tela.h"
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
#include "screens/settings/instalacao.h"
#include "screens/settings/limpeza.h"
#include "screens/transfer/exportar.h"
#include "screens/transfer/gerenciador.h"
#include "screens/viewer/visualizar_trabalho.h"
#include "screens/wizard/novo_passo1.h"
#include "util/sistema.h"

namespace aerolavra {

namespace {

double milissegundos(Relogio::time_point de, Relogio::time_point ate) {
    return std::chrono::duration<double, std::milli>(ate - de).count();
}

void escreverErro(const QString& texto) {
    std::fprintf(stderr, "aerolavra: %s\n", texto.toUtf8().constData());
    std::fflush(stderr);
}

// Writes nothing into the database: a file created and dropped beside it, and the database
// opened for writing without a change.
void conferirEscrita(const QString& pastaBase) {
    QTemporaryFile sonda(pastaBanco(pastaBase) + QStringLiteral("/.sonda-XXXXXX"));
    if (!sonda.open()) {
        throw ErroBanco(
            ("a pasta " + pastaBanco(pastaBase) + " não pode ser gravada: " + sonda.errorString()).toStdString());
    }
    QFile banco(caminhoBanco(pastaBase));
    if (!banco.open(QIODevice::ReadWrite)) {
        throw ErroBanco(("o arquivo não pode ser gravado: " + banco.errorString()).toStdString());
    }
}

} // namespace

TAplicacaoQt::TAplicacaoQt(int& argc, char** argv) : QApplication(argc, argv) {}

bool TAplicacaoQt::notify(QObject* destino, QEvent* evento) {
    try {
        return QApplication::notify(destino, evento);
    } catch (const std::exception& erro) {
        if (aoFalhar) {
            aoFalhar(QString::fromUtf8(erro.what()));
        }
    }
    return false;
}

TAplicacao::TAplicacao(QString pastaBase, Relogio::time_point inicioProcesso)
    : pastaBase_(std::move(pastaBase)), inicioProcesso_(inicioProcesso) {
    // Every object is made here, before anything is shown, and lives until the program ends.
    fmPrincipal_ = std::make_unique<TfmPrincipal>([this] { iniciar(); }, [this] { sair(0); });
    QWidget* const principal = fmPrincipal_.get();

    dmTabelas_ = std::make_unique<TdmTabelas>();
    TdmTabelas& dm = *dmTabelas_;
    estadoGravacao_ = std::make_unique<TEstadoGravacao>();
    estadoTelas_ = std::make_unique<TEstadoTelas>();
    fonteLeitura_ = std::make_unique<TFonteLeituraBanco>(dm);
    leituraGPS_ = std::make_unique<TLeituraGPS>(*estadoGravacao_, *fonteLeitura_);
    leituraGPS_->definirProcessarEventos([] { QCoreApplication::processEvents(); });

    fmTelaPadrao_ = new TfmTelaPadrao(principal); // never shown
    // The notice closes the wait screen, and every screen reaches the three dialogs through one
    // seam: the wait screen and the confirmation are made with the notice.
    fmAguarde_ = new TfmAguarde(principal);
    fmMensagemConfirmacao_ = new TfmMensagemConfirmacao(principal);
    fmMensagemAviso_ = new TfmMensagemAviso(fmAguarde_, principal);
    fmTeclado_ = new TfmTeclado(principal);
    dialogos_ = std::make_unique<TDialogosTela>(*fmMensagemAviso_, *fmMensagemConfirmacao_, *fmTeclado_, *fmAguarde_);
    // The shared job list and the loading of tracks, used by the menu, the browser and the viewer.
    localizarTrabalho_ = std::make_unique<TLocalizarTrabalho>(dm, *dialogos_);
    // The receiver's serial link, used by the menu, the reception screen and the job screen.
    ligacaoGPS_ = std::make_unique<TLigacaoGPS>(dm, *leituraGPS_, *dialogos_, pastaBase_);

    fmMenu_ = new TfmMenu(dm, *estadoGravacao_, *estadoTelas_, *ligacaoGPS_, *dialogos_, *this,
                          localizarTrabalho_->qrListaTrabalhos, principal);
    fmTrabalho_ =
        new TfmTrabalho(dm, *estadoGravacao_, *leituraGPS_, *ligacaoGPS_, *dialogos_, *estadoTelas_, *this, principal);
    fmInstalacao_ = new TfmInstalacao(dm, *ligacaoGPS_, *dialogos_, *this, principal);
    fmRecepcaoGPS_ = new TfmRecepcaoGPS(dm, *leituraGPS_, *ligacaoGPS_, principal);
    fmNovoPasso1_ = new TfmNovoPasso1(dm, *estadoTelas_, *estadoGravacao_, *dialogos_, *this, principal);
    fmCadastroPiloto_ = new TfmCadastroPiloto(dm, *dialogos_, principal);
    fmCadastroAviao_ = new TfmCadastroAviao(dm, *dialogos_, principal);
    fmCadastroCliente_ = new TfmCadastroCliente(dm, *dialogos_, principal);
    fmCadastroArea_ = new TfmCadastroArea(dm, *dialogos_, principal);
    fmConfiguracao_ = new TfmConfiguracao(dm, *dialogos_, *this, *fmInstalacao_, principal);
    // TfmLocalizarTrabalho, the job list and track loading, is made above with the dialogs.
    fmVisualizarTrabalho_ = new TfmVisualizarTrabalho(dm, *localizarTrabalho_, *dialogos_, principal);
    fmGerenciador_ = new TfmGerenciador(dm, *dialogos_, principal);
    fmDesligar_ = new TfmDesligar(
        dm, [this] { fecharPrograma(); }, principal);
    // TfmMensagemConfirmacao and TfmAguarde: made with the notice, above.
    fmExportar_ = new TfmExportar(*localizarTrabalho_, *dialogos_, *this, principal);
    fmLimpeza_ = new TfmLimpeza(dm, *dialogos_, principal);
    // The search-order chooser opens the browser, so the browser is made first.
    fmSelecionarTrabalho_ = new TfmSelecionarTrabalho(dm, *localizarTrabalho_, *estadoGravacao_, *estadoTelas_,
                                                      *dialogos_, *this, principal);
    fmTipoBusca_ = new TfmTipoBusca(*estadoTelas_, *fmSelecionarTrabalho_, principal);

    fmPrincipal_->setWindowTitle(QString::fromStdString(versaoSistema()));
    tempos_.objetos = milissegundos(inicioProcesso_, Relogio::now());
}

TAplicacao::~TAplicacao() {
    // The screens first: they hold references to everything else.
    fmPrincipal_.reset();
}

void TAplicacao::mostrar() {
    // Without a window manager nobody makes a window full-screen: it is given the display's size.
    if (const QScreen* tela = QGuiApplication::primaryScreen()) {
        fmPrincipal_->setGeometry(tela->geometry());
    }
    fmPrincipal_->showFullScreen();
}

void TAplicacao::iniciar() {
    mostrarCursor(modoDesenvolvedor());
    definirFormatos();
    QCoreApplication::processEvents();
    dialogos_->mostrarAguarde();

    estadoGravacao_->gravacaoParada = true;
    estadoGravacao_->dataRecebida = false;
    estadoGravacao_->dataGPS = agoraLocal();

    const auto inicioBanco = Relogio::now();
    if (!abrirBanco()) {
        return;
    }
    tempos_.banco = milissegundos(inicioBanco, Relogio::now());
    dialogos_->fecharAguarde();

    if (qEnvironmentVariableIsSet("AEROLAVRA_MEDIR_INICIO")) {
        medirPrimeiroQuadro();
    }
    inicioMenu_ = Relogio::now();
    // The program lives inside the menu's showing. The menu never closes; a showing also ends when
    // calibration hides it for a moment, and then the menu is simply shown again.
    while (!saindo_) {
        fmMenu_->exec();
    }
}

bool TAplicacao::abrirBanco() {
    QString texto;
    try {
        // The folder is this program's for as long as it runs: a second program on it would see
        // its database renamed away by this one's compaction.
        travaBanco_ = std::make_unique<TTravaBanco>(pastaBase_);
        travaBanco_->exigir();
        dmTabelas_->iniciar(pastaBase_);
        conferirEscrita(pastaBase_);
        return true;
    } catch (const ErroBancoEmUso& erro) {
        texto = erro.aviso() + QStringLiteral("\r\n\r\n");
    } catch (const std::exception& erro) {
        const QString caminho = caminhoBanco(pastaBase_);
        texto = QStringLiteral("N\u00e3o foi poss\u00edvel abrir o banco de dados\r\n") + caminho +
                QStringLiteral("\r\n") + QString::fromUtf8(erro.what()) + QStringLiteral("\r\n\r\n");
        if (QFileInfo::exists(caminho)) {
            texto += QStringLiteral("O arquivo foi mantido como estava. ");
        }
    }
    dmTabelas_->desconectar();
    texto += QStringLiteral("O programa ser\u00e1 encerrado.");
    escreverErro(textoExibido(texto));
    codigoSaida_ = 1;
    dialogos_->aviso(texto);
    sair(1);
    return false;
}

void TAplicacao::sair(int codigo) {
    if (codigoSaida_ == 0) {
        codigoSaida_ = codigo;
    }
    saindo_ = true;
    // Every modal showing and the main loop end; a screen shown after this returns at once.
    QCoreApplication::exit(codigoSaida_);
}

void TAplicacao::encerrar() {
    TEstadoGravacao& estado = *estadoGravacao_;
    estado.gravacaoParada = true;
    estado.arquivoTrabalho.fechar();
    try {
        dmTabelas_->desconectar();
    } catch (const std::exception&) {
        // the program ends: nothing is left to tell
    }
    mostrarCursor(true);
}

void TAplicacao::falhaNaoTratada(const QString& mensagem) {
    escreverErro(mensagem);
    QTimer::singleShot(0, fmPrincipal_.get(), [this, mensagem] {
        dialogos_->aviso(QString::fromUtf8(avisoOperacaoNaoConcluida) + QLatin1Char('\r') + mensagem);
    });
}

void TAplicacao::fecharPrograma() {
    fmMenu_->fecharForm(); // refused: the menu never closes
    fmPrincipal_->close();
}

void TAplicacao::medirPrimeiroQuadro() {
    struct Observador : QObject {
        TAplicacao* aplicacao;
        bool visto = false;
        bool eventFilter(QObject*, QEvent* evento) override {
            if (evento->type() == QEvent::Paint && !visto) {
                visto = true;
                // After the frame has been painted and handed to the display.
                QTimer::singleShot(0, this, [this] {
                    TAplicacao& a = *aplicacao;
                    const auto agora = Relogio::now();
                    a.tempos_.menu = milissegundos(a.inicioMenu_, agora);
                    a.tempos_.total = milissegundos(a.inicioProcesso_, agora);
                    std::fprintf(stderr, "inicio: objetos %.1f ms, banco %.1f ms, menu %.1f ms, total %.1f ms\n",
                                 a.tempos_.objetos, a.tempos_.banco, a.tempos_.menu, a.tempos_.total);
                    std::fflush(stderr);
                    a.sair(0);
                });
            }
            return false;
        }
    };
    auto* observador = new Observador;
    observador->setParent(fmMenu_);
    observador->aplicacao = this;
    fmMenu_->installEventFilter(observador);
}

// Moves between screens of different groups: each shows its screen modally and returns when it
// closes.

void TAplicacao::abrirTrabalho(const TAberturaTrabalho& abertura) {
    fmTrabalho_->abrir(abertura);
}

void TAplicacao::mostrarRecepcaoGPS() {
    fmRecepcaoGPS_->exec();
}

void TAplicacao::abrirNovoTrabalho() {
    fmNovoPasso1_->exec();
}

int TAplicacao::cadastrarAviao() {
    return fmCadastroAviao_->cadastrar();
}

int TAplicacao::cadastrarPiloto() {
    return fmCadastroPiloto_->cadastrar();
}

int TAplicacao::cadastrarCliente() {
    return fmCadastroCliente_->cadastrar();
}

int TAplicacao::cadastrarArea() {
    return fmCadastroArea_->cadastrar();
}

void TAplicacao::mostrarTipoBusca() {
    fmTipoBusca_->exec();
}

void TAplicacao::visualizarTrabalho(const QString& idTrabalho, bool permitirSalvar) {
    fmVisualizarTrabalho_->lerArquivoVisualizar(idTrabalho, permitirSalvar);
}

void TAplicacao::novoTrabalhoGoto(const TValoresIniciais& valores) {
    estadoTelas_->valoresIniciais = valores;
    if (ligacaoGPS_->abrirVaCom()) {
        fmNovoPasso1_->exec();
    }
}

void TAplicacao::mostrarConfiguracao(bool abrirInstalacao) {
    fmConfiguracao_->abrirInstalacao = abrirInstalacao;
    fmConfiguracao_->exec();
}

void TAplicacao::mostrarLimpeza(bool limparTudo) {
    fmLimpeza_->limpar(limparTudo);
}

void TAplicacao::mostrarImportar() {
    fmGerenciador_->importarDoPenDrive();
}

void TAplicacao::mostrarExportar() {
    fmExportar_->exportarParaPenDrive();
}

void TAplicacao::mostrarUpgrade() {
    atualizarSistema(*dialogos_, *dmTabelas_, *ligacaoGPS_, pastaBase_);
}

void TAplicacao::mostrarDesligar() {
    fmDesligar_->exec();
}

void TAplicacao::sairParaManutencao() {
    fmDesligar_->sairParaManutencao();
}

} // namespace aerolavra
