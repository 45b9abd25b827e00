#pragma once
// How one screen opens another without knowing it: the application object implements this and
// hands it to the screens that move on to a screen of another group (the wizard to the job
// screen, the job screen to the reception screen, ...). Every call shows the screen modally and
// returns when it closes. A group that needs a new move adds a method here.

#include <QString>

#include <cstdint>
#include <vector>

#include "gps/sentencas.h"

namespace aerolavra {

// What the opener of the job screen sets before showing it.
struct TAberturaTrabalho {
    QString cliente;      // lblCliente
    QString area;         // lblArea
    QString larguraFaixa; // the job's swath width in metres, as the operator typed it ("12,5")
    double overSpray = 0; // percent
    int modoAbertura = 1; // 1 new job, 2 continued job, 0 set by "Go to"
    std::int64_t idTrabalho = 0;
};

// What the new-job wizard offers first: the newest job's choices, or, when a job is started from
// "Go to", those of the earlier job. Empty and zero until a wizard or "Go to" fills them.
struct TValoresIniciais {
    QString produtoInicial;
    int idAreaInicial = 0;
    int idAviaoInicial = 0;
    int idPilotoInicial = 0;
    int idTipoVasaoInicial = 0;
    double larguraFaixaInicial = 0;
    double vasaoInicial = 0;
};

class TConjuntoDados;
// The choices of the job on the current row of `trabalho`: a row of the jobs' table, or of a
// query whose columns take the table's names (Produto, IdArea, IdAviao, IdPiloto, IdTipoVasao,
// LarguraFaixa, Vasao).
TValoresIniciais lerValoresIniciais(const TConjuntoDados& trabalho);

// Process-wide state of the screens, owned by the application object.
struct TEstadoTelas {
    bool modoNavegacao = false;          // the next job screen guides to an earlier job's points
    std::vector<const TGGA*> pontosGoto; // go-to points: fixes of the recording state's track
    int tipoBusca = 1;                   // the job browser's search order
    TValoresIniciais valoresIniciais;    // kept between openings of the new-job wizard
};

class TNavegacao {
public:
    virtual ~TNavegacao() = default;

    // The job screen, with the recording state as the opener left it.
    virtual void abrirTrabalho(const TAberturaTrabalho& abertura) = 0;
    // The GPS reception screen.
    virtual void mostrarRecepcaoGPS() = 0;
    // The job viewer on a job of the shared job list, which stands on it: its track is loaded
    // (the wait screen meanwhile) and the viewer shown, with "Copiar" only when `permitirSalvar`.
    // A missing track file is told and shows nothing.
    virtual void visualizarTrabalho(const QString& idTrabalho, bool permitirSalvar) = 0;

    // The record forms: each adds one row and answers its key, 0 when the operator cancelled.
    // The area form takes the client current in the data module.
    virtual int cadastrarAviao() = 0;
    virtual int cadastrarPiloto() = 0;
    virtual int cadastrarCliente() = 0;
    virtual int cadastrarArea() = 0;
    // The new-job wizard.
    virtual void abrirNovoTrabalho() = 0;
    // The job browser's search-order chooser; the shared job list is open on its first row.
    virtual void mostrarTipoBusca() = 0;
    // The settings screen over the settings row, which the caller has put in edit mode; with
    // `abrirInstalacao` the installation screen opens above it at once.
    virtual void mostrarConfiguracao(bool abrirInstalacao) = 0;
    virtual void mostrarImportar() = 0;
    virtual void mostrarExportar() = 0;
    virtual void mostrarUpgrade() = 0;
    // The power-off screen.
    virtual void mostrarDesligar() = 0;
    // F8 on the menu: the maintenance exit, at once.
    virtual void sairParaManutencao() = 0;
    // The clean-up of the jobs only, or with `limparTudo` of all the records; the operator has
    // already confirmed it.
    virtual void mostrarLimpeza(bool limparTudo) = 0;
    // "Go to": the receiver's link is opened and, when it opens, the new-job wizard is shown with
    // `valores` instead of the newest job's. modoNavegacao, pontosGoto and the earlier track are
    // already in place.
    virtual void novoTrabalhoGoto(const TValoresIniciais& valores) = 0;
};

// Goes nowhere: for pictures of a screen and for stand-ins that only need a few of the moves.
class TNavegacaoNula : public TNavegacao {
public:
    void abrirTrabalho(const TAberturaTrabalho& /*abertura*/) override {}
    void mostrarRecepcaoGPS() override {}
    void visualizarTrabalho(const QString& /*idTrabalho*/, bool /*permitirSalvar*/) override {}
    int cadastrarAviao() override { return 0; }
    int cadastrarPiloto() override { return 0; }
    int cadastrarCliente() override { return 0; }
    int cadastrarArea() override { return 0; }
    void abrirNovoTrabalho() override {}
    void mostrarTipoBusca() override {}
    void mostrarConfiguracao(bool /*abrirInstalacao*/) override {}
    void mostrarImportar() override {}
    void mostrarExportar() override {}
    void mostrarUpgrade() override {}
    void mostrarDesligar() override {}
    void sairParaManutencao() override {}
    void mostrarLimpeza(bool /*limparTudo*/) override {}
    void novoTrabalhoGoto(const TValoresIniciais& /*valores*/) override {}
};

} // namespace aerolavra
