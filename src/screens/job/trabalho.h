#pragma once
// The screen the pilot flies with: the moving map of the job in progress. While it is open the
// reading loop records every stored fix into the job's track and file and writes the receiver's
// state into its labels; the screen redraws the map five times a second from that track, with
// zoom, pan, the whole-job view, north-up or heading-up, guidance to an earlier job's points, the
// area applied and the overspray, and ends the job with "Concluir Trabalho". On the ground it
// plays a recorded flight into the loop instead of the receiver.
//
// The screen only binds widgets: the view state, the display aids, the totals and the frame are
// plain classes of this folder.

#include <QLabel>
#include <QTimer>

#include <cstdint>
#include <functional>

#include "map/gl/painel_mapa.h"
#include "platform/ligacao_gps.h"
#include "recorder/reproducao.h"
#include "screens/base/navegacao.h"
#include "screens/base/tela_padrao.h"
#include "screens/job/auxilios_trabalho.h"
#include "screens/job/imagem.h"
#include "screens/job/quadro_trabalho.h"
#include "screens/job/totais_trabalho.h"
#include "screens/job/visao_trabalho.h"

namespace aerolavra {

class TfmTrabalho : public TfmTelaPadrao, public TOuvinteLeitura {
    Q_OBJECT

public:
    static constexpr int intervaloDesenho = 200; // ms
    static constexpr int intervaloSimulacao = 4; // ms, one line per tick
    static constexpr std::uint32_t corFundoMapa = 16053492;

    TfmTrabalho(TdmTabelas& dm, TEstadoGravacao& estado, TLeituraGPS& leitura, TLigacaoGPS& ligacao,
                TDialogos& dialogos, TEstadoTelas& telas, TNavegacao& navegacao, QWidget* pai = nullptr);
    ~TfmTrabalho() override;

    // What the opener sets (labels, overspray, opening mode, the job's key), then the screen shown
    // modally; returns when it closes.
    void abrir(const TAberturaTrabalho& abertura);
    // The same without showing the screen.
    void definirAbertura(const TAberturaTrabalho& abertura);

    void definirOverSpray(int percentual);
    void setIdTrabalho(std::int64_t id) { idTrabalhoAtual = id; }

    // In developer mode with a real port, the flight to play is chosen in a file dialog; tests
    // give the choice here. An empty name is a cancelled dialog.
    void definirEscolhaArquivo(std::function<QString()> escolher) { escolherArquivo_ = std::move(escolher); }

    // Handlers, as the panels call them.
    void imgZoomInClick();
    void imgZoomOutClick();
    void imgZoom100Click();
    void pnVoltarNormalClick();
    void imgSetaCimaClick();
    void imgSetaBaixoClick();
    void imgSetaDireitaClick();
    void imgSetaEsquerdaClick();
    void pnMapaMouseDown(int x, int y);
    void pnQuemRotacionaClick();
    void pnAreaOpacaClick();
    void pnSinalClick();
    void pnGotoClick();
    void pnSairGOTOClick();
    void Panel1Click(); // "Anterior"
    void Panel3Click(); // "Próximo"
    void pnPlanoClick();
    void pnTrajetoGOTOClick();
    void pnBordaClick();
    void pnPercursoClick();
    void pnOverSprayMaisMouseDown(int tag);
    void pnOverSprayMaisMouseUp();
    void pnConcluirTrabalhoClick();

    // One redraw tick and one frame.
    void ttDesenhaTudoTimer();
    void desenharTudo();

    // Playback of a recorded flight into the reading loop.
    void abrirArquivoSimulacao();
    void fecharArquivoSimulacao();
    void ttSimulaGPSTimer();

    // The reading loop's writes.
    void sinal(std::string_view sinal, std::uint32_t cor) override;
    void velocidade(std::string_view texto) override;
    void grauMagnetico(std::string_view texto) override;
    void spray(std::string_view texto, std::uint32_t cor) override;

    // The state the panels and the frame share.
    TVisaoTrabalho visao;
    TAuxiliosTrabalho auxilios;
    TOverSpray overSpray;
    double distanciaAplicada = 0;
    bool trabalhoConcluido = false;
    bool areaSemiTransparente = false;
    int modoAbertura = 1;
    std::int64_t idTrabalhoAtual = 0;
    std::array<int, 3> corAviao{0, 0, 0};
    // The latest frame, as values: what the map panel draws at its next paint.
    const TPlanoQuadro& plano() const { return plano_; }
    // Lines handed to the reading loop by playback, and its ticks, since the screen was created.
    std::uint64_t linhasEntregues() const { return linhasEntregues_; }
    std::uint64_t tiquesSimulacao() const { return tiquesSimulacao_; }

    QTimer ttDesenhaTudo;
    QTimer ttSimulaGPS;

    TPainelMapa* const pnMapa;
    TImagem* const imgLogo;
    QLabel* const lblCliente;
    QLabel* const lblArea;
    TPainel* const pnConcluirTrabalho;
    TPainel* const pnSinal;
    QLabel* const lblvelocidade;
    QLabel* const lblGrauMagnetico;
    TPainel* const pnSpray;
    QLabel* const lblLarguraFaixa;
    QLabel* const lblAreaAplicada;
    QLabel* const lblGrid;
    QLabel* const lblOverSpray;
    QLabel* const lblValorOverSpray;
    TPainel* const pnOverSprayMenos;
    TPainel* const pnOverSprayMais;
    TPainel* const pnZoomOut;
    TPainel* const pnZoom100;
    TPainel* const pnZoomIn;
    TImagem* const imgZoomOut;
    TImagem* const imgZoomOut2;
    TImagem* const imgZoom100;
    TImagem* const imgZoomIn;
    TImagem* const imgZoomIn2;
    TPainel* const pnVoltarNormal;
    TPainel* const pnSetaEsquerda;
    TPainel* const pnSetaBaixo;
    TPainel* const pnSetaCima;
    TPainel* const pnSetaDireita;
    TImagem* const imgSetaEsquerda;
    TImagem* const imgSetaBaixo;
    TImagem* const imgSetaCima;
    TImagem* const imgSetaDireita;
    TPainel* const pnQuemRotaciona;
    TPainel* const pnGoto;
    TPainel* const pnPercurso;
    TPainel* const pnBorda;
    TPainel* const pnAreaOpaca;
    TPainel* const pnBotoesGOTO;
    TPainel* const pnPlano;
    TPainel* const pnTrajetoGOTO;
    TPainel* const Panel1;
    TPainel* const Panel3;
    TPainel* const pnSairGOTO;

protected:
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

public:
    // Every way the screen closes ends here; the close steps run once, before it hides.
    void done(int resultado) override;

private:
    void FormShow();
    void FormClose();
    void retomarVoo(const QString& erro);
    void iniciarFonteDeLinhas();
    void inicializarGL();
    void layoutGoto();
    void mostrarLatches();
    void mostrarOverSpray();
    void mostrarArea();
    void mostrarLegendas();
    pontoMapa posicaoAviao() const;
    TEntradaQuadro entradaQuadro();

    TdmTabelas& dm_;
    TEstadoGravacao& estado_;
    TLeituraGPS& leitura_;
    TLigacaoGPS& ligacao_;
    TDialogos& dialogos_;
    TEstadoTelas& telas_;
    TNavegacao& navegacao_;

    double larguraFaixa_ = 0;
    int atraso_ = 0;
    bool fechando_ = false;
    TPlanoQuadro plano_;

    TReproducao reproducao_;
    std::function<QString()> escolherArquivo_;
    std::uint64_t linhasEntregues_ = 0;
    std::uint64_t tiquesSimulacao_ = 0;
};

} // namespace aerolavra
