#pragma once
// The application object: it makes every object of the program once, in a fixed order, before
// anything is shown; owns what the screens share (the data module, the recording state, the
// reading loop, the serial link, the dialogs); runs the start-up when the main window first
// shows; and moves between screens of different groups for them.
//
// Start-up: the cursor and the formats; the wait screen; the recording state reset; the database
// compacted, connected and every table opened; then the menu, inside whose modal showing the
// program lives. A database that cannot be opened or written ends start-up with a notice naming
// the file, and the program then exits with status 1, leaving the file exactly as it was.

#include <QApplication>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>

#include "platform/fonte_leitura_banco.h"
#include "platform/ligacao_gps.h"
#include "platform/localizar_trabalho.h"
#include "records/dm_tabelas.h"
#include "records/trava_banco.h"
#include "screens/base/navegacao.h"

namespace aerolavra {

class TDialogosTela;
class TfmAguarde;
class TfmCadastroArea;
class TfmCadastroAviao;
class TfmCadastroCliente;
class TfmCadastroPiloto;
class TfmConfiguracao;
class TfmInstalacao;
class TfmDesligar;
class TfmExportar;
class TfmGerenciador;
class TfmLimpeza;
class TfmMensagemAviso;
class TfmMensagemConfirmacao;
class TfmMenu;
class TfmNovoPasso1;
class TfmPrincipal;
class TfmSelecionarTrabalho;
class TfmTipoBusca;
class TfmVisualizarTrabalho;
class TfmRecepcaoGPS;
class TfmTeclado;
class TfmTrabalho;
class TfmTelaPadrao;

using Relogio = std::chrono::steady_clock;

// The widget application with a last guard: a failure thrown out of an event handler (a
// database statement that failed on a screen) is reported to the operator instead of ending the
// program.
class TAplicacaoQt : public QApplication {
public:
    TAplicacaoQt(int& argc, char** argv);
    bool notify(QObject* destino, QEvent* evento) override;

    std::function<void(const QString& mensagem)> aoFalhar;
};

class TAplicacao : public TNavegacao {
public:
    // `inicioProcesso`: when main() began, for the start-up report.
    explicit TAplicacao(QString pastaBase, Relogio::time_point inicioProcesso = Relogio::now());
    ~TAplicacao() override;
    TAplicacao(const TAplicacao&) = delete;
    TAplicacao& operator=(const TAplicacao&) = delete;

    // Shows the main window over the whole display; start-up follows at once.
    void mostrar();
    // Ends every modal showing and the message loop; the exit status stays 1 once start-up failed.
    void sair(int codigo);
    // After the message loop: the job's track file and the database closed, the cursor shown.
    void encerrar();
    int codigoSaida() const { return codigoSaida_; }
    // A failure no screen caught: told to the operator, the program goes on.
    void falhaNaoTratada(const QString& mensagem);

    // With $AEROLAVRA_MEDIR_INICIO set the program reports its start-up on standard error once the
    // menu's first frame is drawn, and ends.
    struct TTemposInicio {
        double objetos = 0; // main() to every object made
        double banco = 0;   // compaction, connection and the tables opened
        double menu = 0;    // the menu shown to its first frame drawn
        double total = 0;   // main() to the menu's first frame
    };

    void abrirTrabalho(const TAberturaTrabalho& abertura) override;
    void mostrarRecepcaoGPS() override;
    void visualizarTrabalho(const QString& idTrabalho, bool permitirSalvar) override;
    int cadastrarAviao() override;
    int cadastrarPiloto() override;
    int cadastrarCliente() override;
    int cadastrarArea() override;
    void abrirNovoTrabalho() override;
    void mostrarTipoBusca() override;
    void mostrarConfiguracao(bool abrirInstalacao) override;
    void mostrarImportar() override;
    void mostrarExportar() override;
    void mostrarUpgrade() override;
    void mostrarDesligar() override;
    void sairParaManutencao() override;
    void mostrarLimpeza(bool limparTudo) override;
    void novoTrabalhoGoto(const TValoresIniciais& valores) override;

    TfmPrincipal& principal() { return *fmPrincipal_; }
    TfmMenu& menu() { return *fmMenu_; }
    TdmTabelas& dm() { return *dmTabelas_; }
    // The recording state and the reading loop that fills it, as the job screen shares them.
    const TEstadoGravacao& estadoGravacao() const { return *estadoGravacao_; }
    const TLeituraGPS& leituraGPS() const { return *leituraGPS_; }

private:
    void iniciar();
    bool abrirBanco();
    void fecharPrograma();
    void medirPrimeiroQuadro();

    QString pastaBase_;
    Relogio::time_point inicioProcesso_;
    int codigoSaida_ = 0;
    bool saindo_ = false;
    TTemposInicio tempos_;
    Relogio::time_point inicioMenu_;

    // Screens belong to the main window, which goes first when the program ends.
    std::unique_ptr<TfmPrincipal> fmPrincipal_;
    std::unique_ptr<TTravaBanco> travaBanco_; // held from start-up to the end
    std::unique_ptr<TdmTabelas> dmTabelas_;
    std::unique_ptr<TEstadoGravacao> estadoGravacao_;
    std::unique_ptr<TEstadoTelas> estadoTelas_;
    std::unique_ptr<TFonteLeituraBanco> fonteLeitura_;
    std::unique_ptr<TLeituraGPS> leituraGPS_;
    std::unique_ptr<TLocalizarTrabalho> localizarTrabalho_; // the shared job list and track loading
    std::unique_ptr<TDialogosTela> dialogos_;
    std::unique_ptr<TLigacaoGPS> ligacaoGPS_;

    TfmTelaPadrao* fmTelaPadrao_ = nullptr;
    TfmAguarde* fmAguarde_ = nullptr;
    TfmMensagemConfirmacao* fmMensagemConfirmacao_ = nullptr;
    TfmMensagemAviso* fmMensagemAviso_ = nullptr;
    TfmTeclado* fmTeclado_ = nullptr;
    TfmMenu* fmMenu_ = nullptr;
    TfmTrabalho* fmTrabalho_ = nullptr;
    TfmInstalacao* fmInstalacao_ = nullptr;
    TfmRecepcaoGPS* fmRecepcaoGPS_ = nullptr;
    TfmNovoPasso1* fmNovoPasso1_ = nullptr;
    TfmCadastroPiloto* fmCadastroPiloto_ = nullptr;
    TfmCadastroAviao* fmCadastroAviao_ = nullptr;
    TfmCadastroCliente* fmCadastroCliente_ = nullptr;
    TfmCadastroArea* fmCadastroArea_ = nullptr;
    TfmConfiguracao* fmConfiguracao_ = nullptr;
    TfmVisualizarTrabalho* fmVisualizarTrabalho_ = nullptr;
    TfmTipoBusca* fmTipoBusca_ = nullptr;
    TfmSelecionarTrabalho* fmSelecionarTrabalho_ = nullptr;
    TfmGerenciador* fmGerenciador_ = nullptr;
    TfmDesligar* fmDesligar_ = nullptr;
    TfmExportar* fmExportar_ = nullptr;
    TfmLimpeza* fmLimpeza_ = nullptr;
};

} // namespace aerolavra
