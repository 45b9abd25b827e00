/*
 * The import screen finds the import files on the pen-drive, keeps their raw paths in arquivos_
 * and offers them through listas_, each keyed by its index in that vector. A tap on either list
 * moves the file across in one step. Confirmar maps the chosen keys back to the raw paths and
 * imports them into dm_. It then shows one notice per file that failed, followed by a completion
 * notice when the report says the run succeeded.
 */
#include "screens/transfer/gerenciador.h"

#include <QCoreApplication>
#include <QFile>
#include <QLabel>

#include "platform/sistema_qt.h"
#include "transfer/avisos.h"
#include "transfer/importacao.h"

namespace aerolavra {

namespace {

constexpr int largura = 780;
constexpr int altura = 570;

void preencherLista(QListWidget& lista, const std::vector<TItemEscolha>& itens) {
    lista.clear();
    for (const TItemEscolha& item : itens) {
        // Rows tall enough for a finger.
        auto* linha = new QListWidgetItem(item.texto, &lista);
        linha->setSizeHint({0, 36});
    }
    // After a rebuild no row is current.
    lista.setCurrentRow(-1);
}

} // namespace

TfmGerenciador::TfmGerenciador(TdmTabelas& dm, TDialogos& dialogos, QWidget* pai)
    : TfmTelaPadrao(pai),
      lbUp(criarLista(QStringLiteral("lbUp"), QStringLiteral("Trabalhos no pen-drive"), {12, 84, 756, 190})),
      lbImportar(criarLista(QStringLiteral("lbImportar"), QStringLiteral("Trabalhos que ser\u00e3o importados"),
                            {12, 310, 756, 170})),
      pnCancelar(criarBotao(this, QStringLiteral("pnCancelar"), QStringLiteral("           Cancelar"),
                            QStringLiteral(":/icones/cancelar.svg"), {578, 494, 190, 62})),
      pnConfirmar(criarBotao(this, QStringLiteral("pnConfirmar"), QStringLiteral("           Confirmar"),
                             QStringLiteral(":/icones/ok.svg"), {378, 494, 190, 62})),
      dm_(dm), dialogos_(dialogos) {
    setFixedSize(largura, altura);
    setTitulo(QStringLiteral("Importar Trabalho"));
    // Selecting and moving happen on the same tap. Each move resets both selections to -1 (mover
    // clears the source, and the other list's selection is never set on this screen), so a file
    // always goes to the end of the other list.
    connect(lbUp, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        listas_.selecionarDisponivel(lbUp->row(item));
        if (listas_.descer()) {
            mostrar();
        }
    });
    connect(lbImportar, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        listas_.selecionarEscolhido(lbImportar->row(item));
        if (listas_.subir()) {
            mostrar();
        }
    });
    connect(pnCancelar, &TPainel::clicado, this, &TfmGerenciador::fecharForm);
    connect(pnConfirmar, &TPainel::clicado, this, &TfmGerenciador::pnConfirmarClick);
}

QListWidget* TfmGerenciador::criarLista(const QString& nome, const QString& rotulo, const QRect& geometria) {
    auto* titulo = new QLabel(rotulo, this);
    titulo->setFont(fonteTela(16, true));
    // The caption sits 28 pixels above its list and is 24 pixels tall.
    titulo->setGeometry(geometria.left(), geometria.top() - 28, geometria.width(), 24);
    auto* lista = new QListWidget(this);
    lista->setObjectName(nome);
    lista->setGeometry(geometria);
    lista->setFont(fonteTela(16));
    lista->setFocusPolicy(Qt::NoFocus);
    // With no selection mode, a tap gives no highlight and only moves the file.
    lista->setSelectionMode(QAbstractItemView::NoSelection);
    // A long path keeps its end: the file's own name.
    lista->setTextElideMode(Qt::ElideLeft);
    lista->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return lista;
}

void TfmGerenciador::importarDoPenDrive() {
    const QString penDrive = localizarPenDrive();
    if (penDrive.isEmpty()) {
        dialogos_.aviso(QString::fromUtf8(avisoSemPenDrive));
        return;
    }
    dialogos_.mostrarAguarde();
    QCoreApplication::processEvents();
    // The pen-drive path is converted to the system's file-name bytes. The callback keeps the wait
    // notice responsive during the search.
    const std::vector<std::string> arquivos =
        listarArquivosImportacao(QFile::encodeName(penDrive).toStdString(), [] { QCoreApplication::processEvents(); });
    dialogos_.fecharAguarde();
    if (arquivos.empty()) {
        dialogos_.aviso(QString::fromUtf8(avisoSemTrabalhosPenDrive));
        return;
    }
    preencherListas(arquivos);
    exec();
}

void TfmGerenciador::preencherListas(const std::vector<std::string>& arquivos) {
    arquivos_ = arquivos;
    std::vector<TItemEscolha> itens;
    for (std::size_t i = 0; i < arquivos_.size(); ++i) {
        // The key is the file's index written as text, and the shown text is the decoded name.
        itens.push_back({QString::number(i), QFile::decodeName(QByteArray::fromStdString(arquivos_[i]))});
    }
    listas_.preencher(std::move(itens));
    mostrar();
}

void TfmGerenciador::mostrar() {
    preencherLista(*lbUp, listas_.disponiveis());
    preencherLista(*lbImportar, listas_.escolhidos());
}

void TfmGerenciador::pnConfirmarClick() {
    if (listas_.escolhidos().empty()) {
        dialogos_.aviso(QString::fromUtf8(avisoSelecioneTrabalho));
        return;
    }
    dialogos_.mostrarAguarde();
    QCoreApplication::processEvents();
    std::vector<std::string> escolhidos;
    for (const TItemEscolha& item : listas_.escolhidos()) {
        // Each key is the index written in preencherListas, turned back into a position in
        // arquivos_. at() checks that position.
        escolhidos.push_back(arquivos_.at(item.chave.toULongLong()));
    }
    const TRelatorioImportacao relatorio =
        importarArquivos(dm_, escolhidos, [](std::size_t, std::size_t) { QCoreApplication::processEvents(); });
    dialogos_.fecharAguarde();
    fecharForm();
    // One notice appears per file that failed to import, each shown after the form has closed.
    for (const TResultadoImportacao& resultado : relatorio.arquivos) {
        if (!resultado.importado()) {
            dialogos_.aviso(avisoFalhaImportacao(resultado));
        }
    }
    // The completion notice appears only when the report as a whole succeeded.
    if (relatorio.sucesso()) {
        dialogos_.aviso(QString::fromUtf8(avisoImportacaoConcluida));
    }
}

} // namespace aerolavra
