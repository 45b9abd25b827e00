#pragma once
// Table and query objects: the rows of a table, a view or a statement, read into memory, with a
// current row that the screens stand on and hand to each other (the chosen aircraft, the job
// being flown). Navigation keeps the begin/end-of-data marks a screen loops on:
//
//     t.primeiro();
//     while (!t.fim()) { ...; t.proximo(); }
//
// A table object also takes appends and edits and posts them; a query object runs a statement
// composed of text lines with named parameters. Failures throw ErroBanco with the engine's text.

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <map>
#include <vector>

#include "records/banco.h"

class QSqlQuery;

namespace aerolavra {

class TConjuntoDados;

// One row, as a filter sees it.
class TLinha {
public:
    TLinha(const TConjuntoDados& conjunto, const std::vector<QVariant>& valores)
        : conjunto_(conjunto), valores_(valores) {}
    QVariant campo(const QString& nome) const;

private:
    const TConjuntoDados& conjunto_;
    const std::vector<QVariant>& valores_;
};

using TFiltro = std::function<bool(const TLinha&)>;

// Dates are kept in the database as text in this form.
inline constexpr auto formatoDataHora = "yyyy-MM-dd HH:mm:ss";

// A value as it is handed to the engine: dates and times become text in the stored form.
QVariant valorParaBanco(const QVariant& valor);

// Two field values are the same when both are empty, when both read as the same number, or when
// their texts are equal without regard to case or accents (as the program's statements compare
// names, colacao.h).
bool valoresIguais(const QVariant& a, const QVariant& b);

class TConjuntoDados {
public:
    explicit TConjuntoDados(QString nomeConexao) : nomeConexao_(std::move(nomeConexao)) {}
    virtual ~TConjuntoDados() = default;
    TConjuntoDados(const TConjuntoDados&) = delete;
    TConjuntoDados& operator=(const TConjuntoDados&) = delete;

    bool ativo() const { return ativo_; }
    virtual void fechar();

    // Moving first posts a pending append or edit of a table object.
    void primeiro();
    void ultimo();
    void proximo();
    void anterior();
    // True after primeiro(), or when anterior() found no row before; with no row, both are true.
    bool inicio() const { return inicio_; }
    // True after ultimo(), or when proximo() found no row after; with no row, both are true.
    bool fim() const { return fim_; }
    bool vazio() const { return visiveis_.empty(); }
    int quantidade() const { return static_cast<int>(visiveis_.size()); }

    // The current row's field; an empty value when there is no row. Names compare without
    // regard to case; an unknown name throws.
    virtual QVariant campo(const QString& nome) const;
    // The field as the operator reads it: decimals in the process's format ("18,5").
    QString texto(const QString& nome) const;
    // The field read as a date, from the stored text; invalid when empty or unreadable.
    QDateTime dataHora(const QString& nome) const;
    bool possuiCampo(const QString& nome) const { return indiceCampo(nome) >= 0; }
    const std::vector<QString>& nomesCampos() const { return nomes_; }

    // Moves to the first visible row whose field holds the value; stays put and returns false
    // when there is none.
    bool localizar(const QString& nome, const QVariant& valor);
    // The result field of the first row (filter aside) whose search field holds the value,
    // without moving; an empty value when none.
    QVariant procurar(const QString& campoBusca, const QVariant& valor, const QString& campoResultado) const;

    // Rows the filter refuses are passed over; the current row moves to the first row.
    void definirFiltro(TFiltro filtro);
    void removerFiltro() { definirFiltro({}); }
    bool filtrado() const { return static_cast<bool>(filtro_); }

    // Called after every change of the current row or of the rows held (open, close, move,
    // post, cancel, filter). Returns a number for deixarDeObservar.
    int observar(std::function<void()> observador);
    void deixarDeObservar(int numero);

    const QString& nomeConexao() const { return nomeConexao_; }

protected:
    QSqlDatabase banco() const;
    // Replaces columns and rows by the result of an executed statement.
    void carregar(QSqlQuery& consulta);
    // The row shown by campo(): table objects show their edit buffer.
    virtual const std::vector<QVariant>* valoresAtuais() const;
    const std::vector<QVariant>* linhaAtual() const;
    virtual void antesDeMover() {}
    void avisar();
    int indiceCampo(const QString& nome) const;
    int indiceCampoObrigatorio(const QString& nome) const;
    void aplicarFiltro();
    void irPara(int posicao);

    std::vector<QString> nomes_;
    std::vector<std::vector<QVariant>> linhas_;
    std::vector<int> visiveis_; // indexes into linhas_ of the rows the filter lets through
    int atual_ = -1;            // index into visiveis_
    bool ativo_ = false;

private:
    friend class TLinha;
    QString nomeConexao_;
    std::map<QString, int> indices_; // lower-case name -> column
    TFiltro filtro_;
    bool inicio_ = true;
    bool fim_ = true;
    std::map<int, std::function<void()>> observadores_;
    int proximoObservador_ = 0;
};

// A statement set as text lines, with parameters set by name after the text.
class TConsulta : public TConjuntoDados {
public:
    using TConjuntoDados::TConjuntoDados;

    void limpar();
    void adicionar(const QString& linha) { linhasSql_ << linha; }
    const QStringList& sql() const { return linhasSql_; }
    // `nome` without the colon.
    void parametro(const QString& nome, const QVariant& valor);

    // Runs a statement that returns rows and stands on the first.
    void abrir();
    // Runs a statement that changes rows; returns how many it changed.
    int executar();

private:
    void preparar(QSqlQuery& consulta) const;

    QStringList linhasSql_;
    std::vector<std::pair<QString, QVariant>> parametros_;
};

} // namespace aerolavra
