/*
 * Builds the new-job wizard: a stacked widget with three pages, namely aircraft and pilot, client
 * and area, and product, swath width, flow rate and type, plus the navigation buttons below. Every
 * touch goes through agir. agir runs the TNovoTrabalho action under dialogos_.relatarFalha, then
 * calls mostrar, which refreshes every row, box, type selection, page and button from
 * novoTrabalho_. The text boxes are read-only, and eventFilter turns a touch on them into
 * novoTrabalho_'s typing actions. Hiding the screen cancels an unconfirmed job, and a confirmed
 * one closes the wizard and opens the job.
 */
#include "screens/wizard/novo_passo1.h"

#include <QLabel>
#include <QMouseEvent>

namespace aerolavra {

namespace {

// Each row frame is as wide as the page. The second row sits at 130 + 12 = 142, leaving a 12-px
// gap.
constexpr int larguraPagina = 758;
constexpr int alturaLinha = 130;

// Pages join the stack in call order, so abaPasso1 to abaPasso3 are indices 0 to 2. mostrar relies
// on this when it shows page pagina() − 1.
QWidget* criarPagina(QStackedWidget* passos, const QString& nome) {
    auto* pagina = new QWidget(passos);
    pagina->setObjectName(nome);
    passos->addWidget(pagina);
    return pagina;
}

QLabel* criarRotulo(QWidget* pai, const QString& texto, const QRect& geometria) {
    auto* rotulo = new QLabel(texto, pai);
    rotulo->setGeometry(geometria);
    return rotulo;
}

} // namespace

// The pages are built before the rows that use them as parents. The row lambdas name
// novoTrabalho_, which is built last, but they run only on touches after construction. pnAvancar
// and pnConfirmar share one rectangle, so atualizarBotoes must show only one of them.
TfmNovoPasso1::TfmNovoPasso1(TdmTabelas& dm, TEstadoTelas& telas, TEstadoGravacao& gravacao, TDialogos& dialogos,
                             TNavegacao& navegacao, QWidget* pai)
    : TfmTelaPadrao(pai), pcPassos(new QStackedWidget(this)),
      abaPasso1(criarPagina(pcPassos, QStringLiteral("abaPasso1"))),
      abaPasso2(criarPagina(pcPassos, QStringLiteral("abaPasso2"))),
      abaPasso3(criarPagina(pcPassos, QStringLiteral("abaPasso3"))),
      linhaAviao(criarLinha(abaPasso1, 0, TRegistro::aviao, QStringLiteral("Aviao"),
                            {{QStringLiteral("Avi\u00e3o"), QStringLiteral("Aviao"), QStringLiteral("edAviao")},
                             {QStringLiteral("Prefixo"), QStringLiteral("Prefixo"), QStringLiteral("edPrefixo")}})),
      linhaPiloto(criarLinha(abaPasso1, alturaLinha + 12, TRegistro::piloto, QStringLiteral("Piloto"),
                             {{QStringLiteral("Piloto"), QStringLiteral("Nome"), QStringLiteral("edPiloto")},
                              {QStringLiteral("DAC"), QStringLiteral("DAC"), QStringLiteral("edDAC")}})),
      linhaCliente(criarLinha(abaPasso2, 0, TRegistro::cliente, QStringLiteral("Cliente"),
                              {{QStringLiteral("Cliente"), QStringLiteral("Nome"), QStringLiteral("edCliente")}})),
      linhaArea(criarLinha(abaPasso2, alturaLinha + 12, TRegistro::area, QStringLiteral("Area"),
                           {{QStringLiteral("\u00c1rea"), QStringLiteral("Descricao"), QStringLiteral("edArea")}})),
      edProduto(criarCaixa(abaPasso3, QStringLiteral("edProduto"), QStringLiteral("Produto"), {10, 34, 440, 44})),
      edLarguraFaixa(criarCaixa(abaPasso3, QStringLiteral("edLarguraFaixa"), QStringLiteral("Largura da Faixa"),
                                {10, 134, 205, 44})),
      edVasao(criarCaixa(abaPasso3, QStringLiteral("edVasao"), QStringLiteral("Vaz\u00e3o"), {245, 134, 205, 44})),
      lbTipo(new QListWidget(abaPasso3)),
      pnVoltar(criarBotao(this, QStringLiteral("pnVoltar"), QStringLiteral("           Anterior"),
                          QStringLiteral(":/icones/anterior.svg"), {14, 357, 190, 62})),
      pnAvancar(criarBotao(this, QStringLiteral("pnAvancar"), QStringLiteral("           Pr\u00f3ximo"),
                           QStringLiteral(":/icones/proximo.svg"), {378, 357, 190, 62})),
      pnConfirmar(criarBotao(this, QStringLiteral("pnConfirmar"), QStringLiteral("           Confirmar"),
                             QStringLiteral(":/icones/ok.svg"), {378, 357, 190, 62})),
      pnCancelar(criarBotao(this, QStringLiteral("pnCancelar"), QStringLiteral("           Cancelar"),
                            QStringLiteral(":/icones/cancelar.svg"), {574, 357, 190, 62})),
      dialogos_(dialogos), navegacao_(navegacao), novoTrabalho_(dm, telas, gravacao, dialogos, navegacao) {
    setFixedSize(778, 433);
    pcPassos->setObjectName(QStringLiteral("pcPassos"));
    pcPassos->setGeometry(10, 56, larguraPagina, 290);

    criarRotulo(abaPasso3, QStringLiteral("Tipo"), {480, 8, 268, 24});
    lbTipo->setObjectName(QStringLiteral("lbTipo"));
    lbTipo->setGeometry(480, 34, 268, 244);
    lbTipo->setFont(fonteTela(20));
    lbTipo->setFocusPolicy(Qt::NoFocus);
    lbTipo->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The tapped row's text becomes the job's type. mostrar then re-selects whatever type the job
    // holds.
    connect(lbTipo, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { agir([this, item] { novoTrabalho_.escolherTipoVasao(item->text()); }); });

    connect(pnVoltar, &TPainel::clicado, this, [this] { agir([this] { novoTrabalho_.anterior(); }); });
    connect(pnAvancar, &TPainel::clicado, this, [this] { agir([this] { novoTrabalho_.proximo(); }); });
    connect(pnConfirmar, &TPainel::clicado, this, &TfmNovoPasso1::pnConfirmarClick);
    connect(pnCancelar, &TPainel::clicado, this, &TfmNovoPasso1::pnCancelarClick);

    // The first page is shown at start. Afterwards mostrar sets the page from
    // novoTrabalho_.pagina().
    pcPassos->setCurrentWidget(abaPasso1);
    atualizarBotoes();
}

// The frame is named "gr" + nome and each button "pn" + nome + action, for example "pnAviaoNovo".
// Buttons sit at x 12, 78, 144 and 686, each 60 px wide.
TfmNovoPasso1::TLinhaRegistro TfmNovoPasso1::criarLinha(QWidget* pagina, int y, TRegistro registro, const QString& nome,
                                                        const std::vector<TCampoExibido>& campos) {
    auto* moldura = new TPainel(pagina, QStringLiteral("gr") + nome);
    moldura->setGeometry(0, y, larguraPagina, alturaLinha);
    const auto botao = [&](const QString& acao, const QString& icone, int x) {
        return criarBotao(moldura, QStringLiteral("pn") + nome + acao, QString(), icone, {x, 35, 60, 60});
    };
    TLinhaRegistro linha{registro,
                         botao(QStringLiteral("Anterior"), QStringLiteral(":/icones/anterior.svg"), 12),
                         botao(QStringLiteral("Proximo"), QStringLiteral(":/icones/proximo.svg"), 78),
                         botao(QStringLiteral("Novo"), QStringLiteral(":/icones/novo.svg"), 144),
                         botao(QStringLiteral("Excluir"), QStringLiteral(":/icones/excluir.svg"), 686),
                         {},
                         {}};
    // The fields share the room between the new and the delete buttons.
    const int inicio = 222;
    const int espaco = 452;
    // A lone field takes all 452 px. With two, the first gets (452 − 12)·3/5 = 264. The second
    // starts at 222 + 264 + 12 = 498 and takes 674 − 498 = 176, up to the delete button.
    const int larguraCampo = campos.size() == 1 ? espaco : (espaco - 12) * 3 / 5;
    int x = inicio;
    for (const TCampoExibido& exibido : campos) {
        const int largura = x == inicio ? larguraCampo : inicio + espaco - x;
        criarRotulo(moldura, exibido.rotulo, {x, 18, largura, 22});
        auto* campo = new TPainel(moldura, exibido.nome);
        campo->setGeometry(x, 42, largura, 50);
        campo->setCor(Qt::white);
        campo->setBevelExterno(TBevel::rebaixado);
        campo->setFont(fonteTela(19));
        campo->setAlinhamento(Qt::AlignLeft | Qt::AlignVCenter);
        campo->setElisao(Qt::ElideRight);
        linha.campos.push_back(campo);
        // Panels and columns are pushed in step, so index i pairs a field with its column in
        // mostrar.
        linha.colunas.push_back(exibido.coluna);
        x += largura + 12;
    }
    // Each lambda keeps the row's record by value. mover with false goes back and with true goes
    // forward.
    connect(linha.anterior, &TPainel::clicado, this,
            [this, registro] { agir([this, registro] { novoTrabalho_.mover(registro, false); }); });
    connect(linha.proximo, &TPainel::clicado, this,
            [this, registro] { agir([this, registro] { novoTrabalho_.mover(registro, true); }); });
    connect(linha.novo, &TPainel::clicado, this,
            [this, registro] { agir([this, registro] { novoTrabalho_.novo(registro); }); });
    connect(linha.excluir, &TPainel::clicado, this,
            [this, registro] { agir([this, registro] { novoTrabalho_.excluir(registro); }); });
    return linha;
}

QLineEdit* TfmNovoPasso1::criarCaixa(QWidget* pagina, const QString& nome, const QString& rotulo,
                                     const QRect& geometria) {
    // The label sits 26 px above the box and is 24 px high. For example, edProduto {10, 34, 440,
    // 44} gets a label at {10, 8, 440, 24}.
    criarRotulo(pagina, rotulo, geometria.translated(0, -26).adjusted(0, 0, 0, 24 - geometria.height()));
    auto* caixa = new QLineEdit(pagina);
    caixa->setObjectName(nome);
    caixa->setGeometry(geometria);
    caixa->setFont(fonteTela(22));
    // The panel has no keyboard: a touch on the box opens the on-screen one.
    caixa->setReadOnly(true);
    caixa->setFocusPolicy(Qt::NoFocus);
    // The touch is caught in eventFilter on release.
    caixa->installEventFilter(this);
    return caixa;
}

void TfmNovoPasso1::atualizarBotoes() {
    pnVoltar->setVisible(novoTrabalho_.anteriorVisivel());
    pnAvancar->setVisible(novoTrabalho_.proximoVisivel());
    pnConfirmar->setVisible(novoTrabalho_.confirmarVisivel());
    setTitulo(novoTrabalho_.titulo());
}

void TfmNovoPasso1::showEvent(QShowEvent* evento) {
    TfmTelaPadrao::showEvent(evento);
    // The list is emptied before abrir refills it, so showing the wizard again does not repeat the
    // types. Running inside agir means a failure is reported and the screen is still refreshed.
    lbTipo->clear();
    agir([this] {
        novoTrabalho_.abrir();
        for (const QString& tipo : novoTrabalho_.tiposVasao()) {
            // Rows tall enough for a finger.
            auto* item = new QListWidgetItem(tipo, lbTipo);
            item->setSizeHint({0, 40});
        }
    });
}

void TfmNovoPasso1::hideEvent(QHideEvent* evento) {
    // However the wizard went away, a job neither confirmed nor cancelled is not stored.
    novoTrabalho_.cancelar();
    TfmTelaPadrao::hideEvent(evento);
}

bool TfmNovoPasso1::eventFilter(QObject* objeto, QEvent* evento) {
    // Only a left-button release on one of the three boxes is consumed. Any other event goes on to
    // the base screen.
    if (evento->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(evento)->button() == Qt::LeftButton) {
        if (objeto == edProduto) {
            agir([this] { novoTrabalho_.digitarProduto(); });
            return true;
        }
        if (objeto == edLarguraFaixa) {
            agir([this] { novoTrabalho_.digitarLarguraFaixa(); });
            return true;
        }
        if (objeto == edVasao) {
            agir([this] { novoTrabalho_.digitarVasao(); });
            return true;
        }
    }
    return TfmTelaPadrao::eventFilter(objeto, evento);
}

void TfmNovoPasso1::agir(const std::function<void()>& acao) {
    // mostrar runs after relatarFalha returns, so the screen also reflects the state left by a
    // failed action.
    dialogos_.relatarFalha(acao);
    mostrar();
}

void TfmNovoPasso1::mostrar() {
    for (const TLinhaRegistro* linha : {&linhaAviao, &linhaPiloto, &linhaCliente, &linhaArea}) {
        const TTabela& lista = novoTrabalho_.tabela(linha->registro);
        for (std::size_t i = 0; i < linha->campos.size(); ++i) {
            // A record list that is not open shows blank fields.
            linha->campos[i]->setLegenda(lista.ativo() ? lista.texto(linha->colunas[i]) : QString());
        }
    }
    edProduto->setText(novoTrabalho_.produto());
    edLarguraFaixa->setText(novoTrabalho_.larguraFaixa());
    edVasao->setText(novoTrabalho_.vasao());
    const QString tipo = novoTrabalho_.tipoVasao();
    const QList<QListWidgetItem*> escolhidos =
        tipo.isEmpty() ? QList<QListWidgetItem*>() : lbTipo->findItems(tipo, Qt::MatchFixedString);
    if (escolhidos.isEmpty()) {
        // Clearing both the current row and the selection leaves no stale highlight when the job
        // has no listed type.
        lbTipo->setCurrentRow(-1);
        lbTipo->clearSelection();
    } else {
        lbTipo->setCurrentItem(escolhidos.front());
    }
    pcPassos->setCurrentIndex(novoTrabalho_.pagina() - 1);
    atualizarBotoes();
}

void TfmNovoPasso1::pnConfirmarClick() {
    std::optional<TAberturaTrabalho> abertura;
    // abertura stays empty when confirmar fails, so the wizard stays open. On success it closes
    // first and the job then opens with what confirmar returned.
    agir([this, &abertura] { abertura = novoTrabalho_.confirmar(); });
    if (abertura) {
        fecharForm();
        navegacao_.abrirTrabalho(*abertura);
    }
}

void TfmNovoPasso1::pnCancelarClick() {
    // The job is dropped before the wizard closes.
    novoTrabalho_.cancelar();
    fecharForm();
}

} // namespace aerolavra
