/*
 * The job browser builds one TGradeConsulta for each search step over the TBuscaTrabalhos queries
 * and stacks them in paginas. Which step is shown is decided by busca_: every action that moves
 * the search ends in atualizarNavegacao, which reads a TVisaoBusca and sets the page, the title,
 * the filter text and the visible buttons from it. showEvent opens the search in the order held in
 * telas_.tipoBusca, and hideEvent deactivates the queries. On the job step, continue and Go to are
 * handed to continuacao_, view goes to navegacao_ and delete goes to excluirTrabalho. After a job
 * that has vanished or a deletion, the search steps back, or the screen closes when there is
 * nothing to step back to.
 */
#include "screens/browser/selecionar_trabalho.h"

#include <QCoreApplication>
#include <QResizeEvent>

namespace aerolavra {

namespace {

constexpr int alturaTituloAlta = 96;

// The grid is created without a parent; paginas->addWidget in the constructor reparents it, and
// from then on paginas owns it.
TGradeConsulta* novaGrade(TConsultaPasso& consulta, std::vector<TColunaGrade> colunas, const QString& nome) {
    auto* grade = new TGradeConsulta(consulta, std::move(colunas));
    grade->setObjectName(nome);
    return grade;
}

} // namespace

// pnAvancar and pnContinuar share the rectangle at (159, 354). Which of the two is visible is set
// by atualizarNavegacao from the TVisaoBusca flags.
TfmSelecionarTrabalho::TfmSelecionarTrabalho(TdmTabelas& dm, TLocalizarTrabalho& localizar, TEstadoGravacao& gravacao,
                                             TEstadoTelas& telas, TDialogos& dialogos, TNavegacao& navegacao,
                                             QWidget* pai)
    : TfmTelaPadrao(pai), localizar_(localizar), telas_(telas), dialogos_(dialogos), navegacao_(navegacao), dm_(dm),
      busca_(dm.qrDML.nomeConexao()), continuacao_(dm, localizar, gravacao, telas, dialogos, navegacao),
      lblFiltros(new QLabel(pnTitulo)),
      pnFiltrar(criarBotao(pnTitulo, QStringLiteral("pnFiltrar"), QStringLiteral("           Filtrar"),
                           QStringLiteral(":/icones/filtrar.svg"), QRect(604, 6, 158, 52))),
      paginas(new QStackedWidget(this)),
      grdCliente(novaGrade(busca_.qrListaClientes, {{QStringLiteral("nmcliente"), QStringLiteral("Cliente")}},
                           QStringLiteral("grdCliente"))),
      grdArea(novaGrade(busca_.qrListaArea, {{QStringLiteral("Descricao"), QString::fromUtf8("Área")}},
                        QStringLiteral("grdArea"))),
      grdData(novaGrade(busca_.qrListaData,
                        {{QStringLiteral("Primeiro"), QString::fromUtf8("Início"), 330, true},
                         {QStringLiteral("Ultimo"), QStringLiteral("Fim"), 0, true}},
                        QStringLiteral("grdData"))),
      grdTrabalho(novaGrade(busca_.qrListaTrabalho,
                            {{QStringLiteral("Produto"), QStringLiteral("Produto"), 400},
                             {QStringLiteral("Nome"), QStringLiteral("Piloto")}},
                            QStringLiteral("grdTrabalho"))),
      imgCima(criarBotao(this, QStringLiteral("imgCima"), {}, QStringLiteral(":/icones/seta_cima.svg"),
                         QRect(702, 104, 62, 62))),
      pnExcluir(criarBotao(this, QStringLiteral("pnExcluir"), {}, QStringLiteral(":/icones/excluir.svg"),
                           QRect(702, 193, 62, 62))),
      imgBaixo(criarBotao(this, QStringLiteral("imgBaixo"), {}, QStringLiteral(":/icones/seta_baixo.svg"),
                          QRect(702, 282, 62, 62))),
      pnVoltar(criarBotao(this, QStringLiteral("pnVoltar"), QStringLiteral("           Anterior"),
                          QStringLiteral(":/icones/seta_esquerda.svg"), QRect(6, 354, 150, 62))),
      pnAvancar(criarBotao(this, QStringLiteral("pnAvancar"), QString::fromUtf8("           Próximo"),
                           QStringLiteral(":/icones/seta_direita.svg"), QRect(159, 354, 150, 62))),
      pnContinuar(criarBotao(this, QStringLiteral("pnContinuar"), QStringLiteral("            Continuar"),
                             QStringLiteral(":/icones/continuar.svg"), QRect(159, 354, 150, 62))),
      pnVisualizar(criarBotao(this, QStringLiteral("pnVisualizar"), QStringLiteral("           Visualizar"),
                              QStringLiteral(":/icones/visualizar.svg"), QRect(312, 354, 150, 62))),
      pnNavegarAte(criarBotao(this, QStringLiteral("pnNavegarAte"), QStringLiteral("           Go to"),
                              QStringLiteral(":/icones/goto.svg"), QRect(465, 354, 150, 62))),
      pnCancelar(criarBotao(this, QStringLiteral("pnCancelar"), QStringLiteral("           Voltar"),
                            QStringLiteral(":/icones/voltar.svg"), QRect(618, 354, 150, 62))),
      lblFiltro(new QLabel(QStringLiteral("Cliente"), this)), edFiltro(new QLineEdit(this)) {
    resize(773, 424);
    pnTitulo->setAlinhamento(Qt::AlignHCenter | Qt::AlignBottom);
    lblFiltros->setObjectName(QStringLiteral("lblFiltros"));
    lblFiltros->setFont(fonteTela(14, true));
    lblFiltros->setWordWrap(true);
    lblFiltros->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblFiltros->setGeometry(10, 5, 585, 58);
    // The title text lies over pnTitulo, so touches on it pass through to the panel underneath.
    lblFiltros->setAttribute(Qt::WA_TransparentForMouseEvents);

    paginas->setObjectName(QStringLiteral("paginas"));
    paginas->setGeometry(8, 104, 688, 240);
    // In the order of TipoPasso: the page of a step is paginas->widget(int(tipo)).
    for (TGradeConsulta* grade : {grdCliente, grdArea, grdData, grdTrabalho}) {
        // This order must match TipoPasso, because grade() and atualizarNavegacao pick a page by
        // the step's numeric value.
        paginas->addWidget(grade);
    }
    // Five buttons share the bottom row.
    for (TPainel* botao : {pnVoltar, pnAvancar, pnContinuar, pnVisualizar, pnNavegarAte, pnCancelar}) {
        botao->setFont(fonteTela(14, true));
    }
    // Both widgets stay hidden. lblFiltro only supplies the label for the keyboard dialog, and
    // edFiltro only receives the typed text, whose textChanged drives the filter.
    lblFiltro->hide();
    edFiltro->setObjectName(QStringLiteral("edFiltro"));
    edFiltro->hide();

    // Pending events run between the steps of an action, but not while the screen is being shown:
    // nothing may act on it before it is.
    busca_.definirProcessarEventos([this] {
        if (!abrindo_) {
            QCoreApplication::processEvents();
        }
    });
    connect(pnFiltrar, &TPainel::clicado, this, &TfmSelecionarTrabalho::pnFiltrarClick);
    // The filter applies to the client step, so focus returns to grdCliente after the list is
    // filtered again.
    connect(edFiltro, &QLineEdit::textChanged, this, [this](const QString& texto) {
        busca_.definirFiltro(texto);
        grdCliente->setFocus();
        atualizarNavegacao();
    });
    connect(pnAvancar, &TPainel::clicado, this, [this] {
        busca_.proximo();
        atualizarNavegacao();
    });
    connect(pnVoltar, &TPainel::clicado, this, [this] {
        busca_.anterior();
        atualizarNavegacao();
    });
    // These two buttons do not call atualizarNavegacao; the grid follows the move through its own
    // observer on the query.
    connect(imgCima, &TPainel::clicado, this, [this] { busca_.subir(); });
    connect(imgBaixo, &TPainel::clicado, this, [this] { busca_.descer(); });
    connect(pnCancelar, &TPainel::clicado, this, &TfmSelecionarTrabalho::fecharForm);
    connect(pnContinuar, &TPainel::clicado, this, &TfmSelecionarTrabalho::pnContinuarClick);
    connect(pnVisualizar, &TPainel::clicado, this, &TfmSelecionarTrabalho::pnVisualizarClick);
    connect(pnNavegarAte, &TPainel::clicado, this, &TfmSelecionarTrabalho::pnNavegarAteClick);
    connect(pnExcluir, &TPainel::clicado, this, &TfmSelecionarTrabalho::excluirTrabalhoAtualQueryTrabalhos);
}

// Deleting paginas deletes the grids, and their destructors remove their observers from the busca_
// queries. This must happen here, while busca_ still exists, because members are destroyed only
// after the body runs.
TfmSelecionarTrabalho::~TfmSelecionarTrabalho() {
    // The grids watch the queries: they go first.
    delete paginas;
}

// The static_cast holds only because paginas contains nothing but the four grids, added in
// TipoPasso order.
TGradeConsulta* TfmSelecionarTrabalho::grade(TipoPasso tipo) const {
    return static_cast<TGradeConsulta*>(paginas->widget(static_cast<int>(tipo)));
}

void TfmSelecionarTrabalho::resizeEvent(QResizeEvent* evento) {
    TfmTelaPadrao::resizeEvent(evento);
    // The base handler runs first; pnTitulo then keeps its position and width but is given the
    // taller height of 96.
    pnTitulo->setGeometry(pnTitulo->x(), pnTitulo->y(), pnTitulo->width(), alturaTituloAlta);
}

void TfmSelecionarTrabalho::showEvent(QShowEvent* evento) {
    TfmTelaPadrao::showEvent(evento);
    // Every search starts afresh: the order just chosen, no filter, the first step.
    edFiltro->blockSignals(true);
    edFiltro->clear();
    edFiltro->blockSignals(false);
    // While abrindo_ is set, the busca_ event callback skips processEvents for the whole of abrir
    // and the first refresh.
    abrindo_ = true;
    busca_.abrir(telas_.tipoBusca);
    atualizarNavegacao();
    abrindo_ = false;
}

void TfmSelecionarTrabalho::hideEvent(QHideEvent* evento) {
    // The queries are deactivated before the base handler runs.
    busca_.desativarQuerys(true);
    TfmTelaPadrao::hideEvent(evento);
}

void TfmSelecionarTrabalho::atualizarNavegacao() {
    const TVisaoBusca visao = busca_.atualizarNavegacao();
    // Continue, view, Go to and delete appear only on the job step.
    for (TPainel* botao : {pnContinuar, pnVisualizar, pnNavegarAte, pnExcluir}) {
        botao->setVisible(visao.trabalho);
    }
    paginas->setCurrentIndex(static_cast<int>(visao.pagina));
    pnVoltar->setVisible(visao.anterior);
    pnCancelar->setVisible(true);
    // Line breaks in the filter summary are turned from CRLF into LF before the text goes to the
    // label.
    lblFiltros->setText(QString(visao.filtros).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    setTitulo(visao.titulo);
    pnFiltrar->setVisible(visao.filtrar);
    // Focus goes to the grid of the page just shown, so the keys act on the current step.
    grade(visao.pagina)->setFocus();
    pnAvancar->setVisible(visao.proximo);
}

void TfmSelecionarTrabalho::pnFiltrarClick() {
    dialogos_.tecladoCampo(titulo(), lblFiltro->text(), edFiltro, true, false);
}

void TfmSelecionarTrabalho::pnContinuarClick() {
    if (dialogos_.confirmar(QString::fromUtf8(perguntaContinuar)) != TDialogos::confirmado) {
        return;
    }
    // continuarTrabalho returns only after the job screen closes. A success therefore falls
    // through to fecharForm, and the browser closes.
    if (!continuacao_.continuarTrabalho(busca_.getIdTrabalho(), busca_.descricao(TipoPasso::cliente),
                                        busca_.descricao(TipoPasso::area))) {
        // Gone since the list was read: said, and the list stepped back as after a deletion.
        dialogos_.aviso(QString::fromUtf8(avisoTrabalhoNaoEncontrado));
        // recuarAposExclusao returning true means there is a step to go back to, so the browser
        // stays open. Otherwise the browser closes as well.
        if (busca_.recuarAposExclusao()) {
            atualizarNavegacao();
            return;
        }
    }
    fecharForm();
}

void TfmSelecionarTrabalho::pnVisualizarClick() {
    const QString id = busca_.getIdTrabalho();
    // The job list is opened only if it is not already active, and is then placed on the chosen id
    // before the view screen is opened.
    if (!localizar_.qrListaTrabalhos.ativo()) {
        localizar_.qrListaTrabalhos.abrir();
    }
    localizar_.localizarNaLista(id);
    navegacao_.visualizarTrabalho(id, true);
}

void TfmSelecionarTrabalho::pnNavegarAteClick() {
    if (dialogos_.confirmar(QString::fromUtf8(perguntaNovoTrabalho)) != TDialogos::confirmado) {
        return;
    }
    // The callback runs inside navegarAte after the track is loaded and before the wizard opens.
    // It steps the search back one step and refreshes the screen, which stays open.
    continuacao_.navegarAte(busca_.getIdTrabalho(), busca_.valoresGoto(), [this] {
        busca_.anterior();
        atualizarNavegacao();
    });
}

void TfmSelecionarTrabalho::excluirTrabalhoAtualQueryTrabalhos() {
    if (dialogos_.confirmar(busca_.perguntaExclusao()) != TDialogos::confirmado) {
        return;
    }
    excluirTrabalho(dm_, busca_.getIdTrabalho());
    // After a deletion, the same step-back rule applies: the browser stays on the previous step
    // when there is one and closes otherwise.
    if (busca_.recuarAposExclusao()) {
        atualizarNavegacao();
    } else {
        fecharForm();
    }
}

} // namespace aerolavra
