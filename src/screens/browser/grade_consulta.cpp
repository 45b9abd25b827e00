/*
 * Shows a TConsultaPasso in a grid and keeps the grid and the query in step in both directions.
 * TModeloConsulta presents the query as a flat, read-only table: its rows come from the query's
 * count, its columns from the TColunaGrade list, and its cells are display text. TGradeConsulta
 * shows that model. When the user changes the current row in the view, the query moves to that
 * row. When the query changes, its observer callback runs sincronizar, which reloads the model if
 * the query's active state or generation changed and then selects the query's row. The
 * sincronizando_ flag stops the selection made by sincronizar from moving the query again.
 */
#include "screens/browser/grade_consulta.h"

#include <QHeaderView>

#include "platform/localizar_trabalho.h"

namespace aerolavra {

TModeloConsulta::TModeloConsulta(TConsultaPasso& consulta, std::vector<TColunaGrade> colunas, QObject* pai)
    : QAbstractTableModel(pai), consulta_(consulta), colunas_(std::move(colunas)) {}

int TModeloConsulta::rowCount(const QModelIndex& pai) const {
    // A flat table has no child level, so any valid parent gives zero rows; an inactive query also
    // shows no rows.
    return pai.isValid() || !consulta_.ativo() ? 0 : consulta_.quantidade();
}

int TModeloConsulta::columnCount(const QModelIndex& pai) const {
    return pai.isValid() ? 0 : static_cast<int>(colunas_.size());
}

QVariant TModeloConsulta::data(const QModelIndex& indice, int papel) const {
    if (papel != Qt::DisplayRole || !indice.isValid()) {
        return {};
    }
    const TColunaGrade& coluna = colunas_[static_cast<std::size_t>(indice.column())];
    const QVariant valor = consulta_.valor(indice.row(), coluna.campo);
    // Date columns are formatted by textoData; every other column shows the value's string form.
    return coluna.data ? QVariant(textoData(valor)) : QVariant(valor.toString());
}

QVariant TModeloConsulta::headerData(int secao, Qt::Orientation orientacao, int papel) const {
    if (papel != Qt::DisplayRole || orientacao != Qt::Horizontal || secao < 0 ||
        secao >= static_cast<int>(colunas_.size())) {
        return {};
    }
    return colunas_[static_cast<std::size_t>(secao)].titulo;
}

void TModeloConsulta::recarregar() {
    // The begin/end pair has nothing between it because the model holds no rows of its own; the
    // reset only makes the views read counts and cells from the query again.
    beginResetModel();
    endResetModel();
}

TGradeConsulta::TGradeConsulta(TConsultaPasso& consulta, std::vector<TColunaGrade> colunas, QWidget* pai)
    : TDBGridSemScroll(pai), consulta_(consulta), modelo_(new TModeloConsulta(consulta, std::move(colunas), this)) {
    setModel(modelo_);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFont(fonteTela(16));
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(30);
    horizontalHeader()->setFont(fonteTela(14, true));
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(true);
    for (std::size_t i = 0; i < modelo_->colunas().size(); ++i) {
        if (modelo_->colunas()[i].largura > 0) {
            setColumnWidth(static_cast<int>(i), modelo_->colunas()[i].largura);
        }
    }
    // Only row changes made by the user reach irParaPosicao. Changes made inside sincronizar are
    // skipped, because selecting the query's own row would otherwise move the query and notify the
    // observer again.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& atual, const QModelIndex&) {
                if (!sincronizando_ && atual.isValid()) {
                    consulta_.irParaPosicao(atual.row());
                }
            });
    observador_ = consulta_.observar([this] { sincronizar(); });
    sincronizar();
}

TGradeConsulta::~TGradeConsulta() {
    consulta_.deixarDeObservar(observador_);
}

void TGradeConsulta::sincronizar() {
    sincronizando_ = true;
    // The model is rebuilt only when the query opens or closes or when its generation changes; a
    // plain move of the current row keeps the model and only changes the selection.
    if (ativa_ != consulta_.ativo() || geracao_ != consulta_.geracao()) {
        ativa_ = consulta_.ativo();
        geracao_ = consulta_.geracao();
        modelo_->recarregar();
    }
    // An inactive query or a negative position clears the selection. For example, position 2
    // selects the third line, makes it current and scrolls it into view.
    const int linha = consulta_.ativo() ? consulta_.posicao() : -1;
    if (linha >= 0) {
        selectRow(linha);
        setCurrentIndex(modelo_->index(linha, 0));
        scrollTo(modelo_->index(linha, 0));
    } else {
        clearSelection();
    }
    sincronizando_ = false;
}

} // namespace aerolavra
