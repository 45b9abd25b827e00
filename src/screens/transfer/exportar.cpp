/*
 * The export screen keeps its model in listas_ and redraws both tables from it through mostrar,
 * which runs after every change. exportarParaPenDrive opens the shared job list, fills listas_
 * from it and runs the screen modally, then closes the list again. The buttons act on the selected
 * row of listas_: Descer and Subir move it, Visualizar opens it in the viewer, and Excluir deletes
 * its job. Confirmar turns the chosen rows into export requests and reports the result.
 */
#include "screens/transfer/exportar.h"

#include <QCoreApplication>
#include <QHeaderView>

#include "platform/sistema_qt.h"
#include "transfer/avisos.h"
#include "transfer/exportacao.h"

namespace aerolavra {

namespace {

constexpr int largura = 780;
constexpr int altura = 570;
constexpr int alturaLinha = 34;

QString icone(const char* nome) {
    return QStringLiteral(":/icones/") + QLatin1String(nome) + QStringLiteral(".svg");
}

// The wait screen keeps moving while the copies are made.
void processarEventos(std::size_t, std::size_t) {
    QCoreApplication::processEvents();
}

// Rebuilds one table from scratch: column 0 holds the key and column 1 the text, one row per item.
// A selecionado of -1 leaves no current cell.
void preencherTabela(QTableWidget& tabela, const std::vector<TItemEscolha>& itens, int selecionado) {
    tabela.clearSelection();
    tabela.setRowCount(static_cast<int>(itens.size()));
    for (std::size_t i = 0; i < itens.size(); ++i) {
        const int linha = static_cast<int>(i);
        tabela.setItem(linha, 0, new QTableWidgetItem(itens[i].chave));
        tabela.setItem(linha, 1, new QTableWidgetItem(itens[i].texto));
        tabela.setRowHeight(linha, alturaLinha);
    }
    if (selecionado >= 0) {
        // setCurrentCell emits currentCellChanged. mostrar raises mostrando_ around this call so
        // the emitted signal does not write back into listas_.
        tabela.setCurrentCell(selecionado, 1);
        tabela.selectRow(selecionado);
    } else {
        tabela.setCurrentCell(-1, -1);
    }
}

} // namespace

TfmExportar::TfmExportar(TLocalizarTrabalho& localizar, TDialogos& dialogos, TNavegacao& navegacao,
                         QWidget* pai)
    : TfmTelaPadrao(pai), vleDisponiveis(criarLista(QStringLiteral("vleDisponiveis"),
                                                    QStringLiteral("Trabalhos existentes"), {12, 58, 588, 226})),
      vleExportar(criarLista(QStringLiteral("vleExportar"), QStringLiteral("Trabalhos que ser\u00e3o exportados"),
                             {12, 300, 588, 180})),
      pnDescer(criarBotao(this, QStringLiteral("pnDescer"), QStringLiteral("           Descer"), icone("seta_baixo"),
                          {612, 230, 156, 54})),
      pnSubir(criarBotao(this, QStringLiteral("pnSubir"), QStringLiteral("           Subir"), icone("seta_cima"),
                         {612, 300, 156, 54})),
      pnVisualizar(criarBotao(this, QStringLiteral("pnVisualizar"), QStringLiteral("           Visualizar"),
                              icone("visualizar"), {612, 58, 156, 54})),
      pnExcluir(criarBotao(this, QStringLiteral("pnExcluir"), QStringLiteral("           Excluir"), icone("excluir"),
                           {612, 122, 156, 54})),
      pnCancelar(criarBotao(this, QStringLiteral("pnCancelar"), QStringLiteral("           Cancelar"),
                            icone("cancelar"), {578, 494, 190, 62})),
      pnConfirmar(criarBotao(this, QStringLiteral("pnConfirmar"), QStringLiteral("           Confirmar"), icone("ok"),
                             {378, 494, 190, 62})),
      localizar_(localizar), qrListaTrabalhos_(localizar.qrListaTrabalhos), dialogos_(dialogos),
      navegacao_(navegacao) {
    setFixedSize(largura, altura);
    setTitulo(QStringLiteral("Exportar Trabalho"));

    // Only the new current row is used. When the table clears its current cell the row is -1,
    // which listas_ treats as no selection.
    connect(vleDisponiveis, &QTableWidget::currentCellChanged, this, [this](int linha) {
        if (!mostrando_) {
            listas_.selecionarDisponivel(linha);
        }
    });
    connect(vleExportar, &QTableWidget::currentCellChanged, this, [this](int linha) {
        if (!mostrando_) {
            listas_.selecionarEscolhido(linha);
        }
    });
    // The tables are redrawn only when a row actually moved, that is, when a row with a key was
    // selected.
    connect(pnDescer, &TPainel::clicado, this, [this] {
        if (listas_.descer()) {
            mostrar();
        }
    });
    connect(pnSubir, &TPainel::clicado, this, [this] {
        if (listas_.subir()) {
            mostrar();
        }
    });
    connect(pnVisualizar, &TPainel::clicado, this, &TfmExportar::pnVisualizarClick);
    connect(pnExcluir, &TPainel::clicado, this, &TfmExportar::pnExcluirClick);
    connect(pnCancelar, &TPainel::clicado, this, &TfmExportar::fecharForm);
    connect(pnConfirmar, &TPainel::clicado, this, &TfmExportar::pnConfirmarClick);
    // Both lists are still empty here, so this draws two empty tables.
    mostrar();
}

QTableWidget* TfmExportar::criarLista(const QString& nome, const QString& titulo, const QRect& geometria) {
    auto* lista = new QTableWidget(0, 2, this);
    lista->setObjectName(nome);
    lista->setGeometry(geometria);
    lista->setFont(fonteTela(16));
    // The key column has a fixed width of 64, and the title column stretches over the rest of the
    // table.
    lista->setHorizontalHeaderLabels({QStringLiteral("Key"), titulo});
    lista->horizontalHeader()->setFont(fonteTela(16, true));
    lista->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
    lista->horizontalHeader()->setStretchLastSection(true);
    lista->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    lista->setColumnWidth(0, 64);
    lista->verticalHeader()->hide();
    lista->setSelectionBehavior(QAbstractItemView::SelectRows);
    lista->setSelectionMode(QAbstractItemView::SingleSelection);
    lista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lista->setFocusPolicy(Qt::NoFocus);
    lista->setWordWrap(false);
    lista->setTextElideMode(Qt::ElideRight);
    lista->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return lista;
}

void TfmExportar::exportarParaPenDrive() {
    if (localizarPenDrive().isEmpty()) {
        dialogos_.aviso(QString::fromUtf8(avisoSemPenDrive));
        return;
    }
    // Choices from an earlier run are dropped before the job list is reopened, so a stale list is
    // never shown.
    listas_.preencher({});
    mostrar();
    reabrirListaTrabalhos(qrListaTrabalhos_);
    if (qrListaTrabalhos_.vazio()) {
        dialogos_.aviso(QString::fromUtf8(avisoSemTrabalhos));
    } else {
        preencherListas();
        exec();
    }
    // Reached on both paths, so the shared job list is closed whether or not the screen was shown.
    qrListaTrabalhos_.fechar();
}

void TfmExportar::preencherListas() {
    std::vector<TItemEscolha> trabalhos;
    // One item per row of the job list, keyed by T.IdTrabalho and labelled by nomeExportacao.
    // Afterwards the cursor is moved back to the first row rather than left at the end.
    for (qrListaTrabalhos_.primeiro(); !qrListaTrabalhos_.fim(); qrListaTrabalhos_.proximo()) {
        trabalhos.push_back(
            {qrListaTrabalhos_.texto(QStringLiteral("T.IdTrabalho")), nomeExportacao(qrListaTrabalhos_)});
    }
    qrListaTrabalhos_.primeiro();
    listas_.preencher(std::move(trabalhos));
    mostrar();
}

void TfmExportar::mostrar() {
    mostrando_ = true;
    preencherTabela(*vleDisponiveis, listas_.disponiveis(), listas_.selecionadoDisponiveis());
    preencherTabela(*vleExportar, listas_.escolhidos(), listas_.selecionadoEscolhidos());
    mostrando_ = false;
}

void TfmExportar::pnVisualizarClick() {
    const auto trabalho = listas_.disponivelSelecionado();
    if (!trabalho) {
        return;
    }
    // The viewer reads the job from the job list's current row.
    qrListaTrabalhos_.localizar(QStringLiteral("T.IdTrabalho"), trabalho->chave);
    navegacao_.visualizarTrabalho(trabalho->chave, false);
}

void TfmExportar::pnExcluirClick() {
    const auto trabalho = listas_.disponivelSelecionado();
    // The job must still be found in the shared list, because the deletion acts on that list's
    // current row. listas_ drops the row only when the deletion reports success.
    if (!trabalho || !qrListaTrabalhos_.localizar(QStringLiteral("T.IdTrabalho"), trabalho->chave)) {
        return;
    }
    if (localizar_.excluirTrabalhoAtualQueryTrabalhos()) {
        listas_.removerDisponivel();
        mostrar();
    }
}

void TfmExportar::pnConfirmarClick() {
    if (listas_.escolhidos().empty()) {
        dialogos_.aviso(QString::fromUtf8(avisoSelecioneTrabalho));
        return;
    }
    // processEvents gives the wait notice a chance to paint before the pen-drive is looked up.
    dialogos_.mostrarAguarde();
    QCoreApplication::processEvents();
    // The pen-drive is looked up again here rather than reusing the earlier result, so a drive
    // removed while the screen was open is noticed.
    const QString penDrive = localizarPenDrive();
    if (penDrive.isEmpty()) {
        dialogos_.aviso(QString::fromUtf8(avisoSemPenDrive));
        fecharForm();
        return;
    }
    std::vector<TTrabalhoExportacao> trabalhos;
    for (const TItemEscolha& escolhido : listas_.escolhidos()) {
        // The key is the job number as text, turned back into a number here. The text becomes the
        // export name.
        trabalhos.push_back({escolhido.chave.toLongLong(), escolhido.texto});
    }
    const TRelatorioExportacao relatorio =
        exportarTrabalhos(trabalhos, (penDrive + QStringLiteral("Aerolavra")).toStdString(), processarEventos);
    dialogos_.fecharAguarde();
    // The form is closed before the final notice, which names each job that was not copied.
    fecharForm();
    dialogos_.aviso(avisoExportacao(relatorio));
}

} // namespace aerolavra
