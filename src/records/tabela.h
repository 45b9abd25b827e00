#pragma once
// A table object: the rows of a table or view in a fixed order, taking appends and edits of its
// current row and posting them. A detail table object holds only the rows of its master's
// current row and reads them again whenever the master moves, posts, opens or closes; a row
// appended to it takes the master's key.

#include "records/colunas.h"
#include "records/conjunto_dados.h"

namespace aerolavra {

class TTabela : public TConjuntoDados {
public:
    enum class Estado { inativa, navegacao, insercao, edicao };

    // `colunaChave` names the rows for edits; empty means the engine's row number (for a table
    // without a key column of its own). `ordem` is the ORDER BY list: its text columns sort as
    // names do (colacao.h), without regard to case or accents.
    TTabela(QString nomeConexao, QString origem, QString colunaChave, QString ordem);

    const QString& origem() const { return origem_; }
    Estado estado() const { return estado_; }

    // Reads the rows and stands on the first.
    void abrir();
    // Drops a pending append or edit.
    void fechar() override;

    // A new row after the others; the current row until it is posted or cancelled.
    void acrescentar();
    // Edits the current row; with no row, starts an append.
    void editar();
    void definirCampo(const QString& nome, const QVariant& valor);
    // Writes the pending row, reads the rows again and stands on the row posted.
    void gravar();
    void cancelar();
    bool modificado() const { return modificado_; }

    QVariant campo(const QString& nome) const override;

    void definirMestre(TTabela& mestre, QString campoMestre, QString campoDetalhe);

    // A computed field: the result field of the row of `consulta` whose key field holds this
    // row's `campoChave`. Setting it finds that row by its result and sets `campoChave`.
    void adicionarCampoConsulta(QString nome, QString campoChave, const TConjuntoDados& consulta, QString chaveConsulta,
                                QString campoResultado);

protected:
    const std::vector<QVariant>* valoresAtuais() const override;
    void antesDeMover() override;

private:
    struct CampoConsulta {
        QString nome;
        QString campoChave;
        const TConjuntoDados* consulta;
        QString chaveConsulta;
        QString campoResultado;
    };

    void ler();
    QVariant normalizar(const QString& nome, const QVariant& valor) const;
    const CampoConsulta* campoConsulta(const QString& nome) const;
    QString nomeChave() const;

    QString origem_;
    QString colunaChave_;
    QString ordem_;
    QString ordemSql_; // ordem_ with the names' comparison on its text columns
    Estado estado_ = Estado::inativa;
    std::vector<QVariant> buffer_;
    std::vector<bool> alterados_;
    QVariant chaveOriginal_;
    bool modificado_ = false;
    std::map<QString, TColuna> colunas_; // lower-case name -> declared type

    TTabela* mestre_ = nullptr;
    QString campoMestre_;
    QString campoDetalhe_;
    std::vector<CampoConsulta> camposConsulta_;
};

// How a screen reaches a table object. A link without automatic editing lets fields be changed
// only while the program has put the row into append or edit mode; one with it starts the edit.
class TFonteDados {
public:
    TFonteDados(TTabela& tabela, bool edicaoAutomatica) : tabela_(tabela), edicaoAutomatica_(edicaoAutomatica) {}

    const TTabela& tabela() const { return tabela_; }
    QVariant campo(const QString& nome) const { return tabela_.campo(nome); }
    bool podeEditar() const;
    // False, changing nothing, when the link may not edit.
    bool definirCampo(const QString& nome, const QVariant& valor);

private:
    TTabela& tabela_;
    bool edicaoAutomatica_;
};

} // namespace aerolavra
