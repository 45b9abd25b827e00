#pragma once
// A grid without scroll bars over a step's query: one line per row, the chosen row selected.
// A touch on a line makes it the query's current row; a move of the query moves the selection.

#include <QAbstractTableModel>

#include <vector>

#include "screens/base/tela_padrao.h"
#include "screens/browser/busca_trabalhos.h"

namespace aerolavra {

struct TColunaGrade {
    QString campo;
    QString titulo;
    int largura = 0;   // pixels; 0 takes the rest of the grid
    bool data = false; // shown as "dd/mm/yyyy"
};

class TModeloConsulta : public QAbstractTableModel {
    Q_OBJECT

public:
    TModeloConsulta(TConsultaPasso& consulta, std::vector<TColunaGrade> colunas, QObject* pai = nullptr);

    int rowCount(const QModelIndex& pai = {}) const override;
    int columnCount(const QModelIndex& pai = {}) const override;
    QVariant data(const QModelIndex& indice, int papel = Qt::DisplayRole) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel = Qt::DisplayRole) const override;

    void recarregar();
    const std::vector<TColunaGrade>& colunas() const { return colunas_; }

private:
    TConsultaPasso& consulta_;
    std::vector<TColunaGrade> colunas_;
};

class TGradeConsulta : public TDBGridSemScroll {
    Q_OBJECT

public:
    TGradeConsulta(TConsultaPasso& consulta, std::vector<TColunaGrade> colunas, QWidget* pai = nullptr);
    ~TGradeConsulta() override;

    TConsultaPasso& consulta() const { return consulta_; }

private:
    void sincronizar();

    TConsultaPasso& consulta_;
    TModeloConsulta* modelo_;
    int observador_ = -1;
    int geracao_ = -1;
    bool ativa_ = false;
    bool sincronizando_ = false;
};

} // namespace aerolavra
