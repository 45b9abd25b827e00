#pragma once
// The one way to the database. It owns the connection, a table object for every table or view
// the screens browse, two query objects for statements of its own, and the operations that
// allocate keys, read the declination and find or create clients, areas, aircraft and pilots.
// The row each table object stands on is shared state: the chosen aircraft, pilot, client, area,
// job and phase pass from the screen that chose them to the ones that use them.

#include <QSqlDatabase>
#include <QString>

#include <memory>
#include <utility>
#include <vector>

#include "records/tabela.h"
#include "records/trava_banco.h"

namespace aerolavra {

class TdmTabelas {
public:
    TdmTabelas();
    ~TdmTabelas();
    TdmTabelas(const TdmTabelas&) = delete;
    TdmTabelas& operator=(const TdmTabelas&) = delete;

    // What start-up does: takes the folder's lock (TTravaBanco, kept until desconectar), settles
    // a compacted copy left by an interrupted compaction, checks and compacts the database,
    // connects, creates what is missing and opens every table object.
    // Throws ErroBancoEmUso when another program holds the folder and ErroBancoDanificado when
    // the database fails the check; in both cases nothing was opened or changed. After the
    // latter, conectar() and abrirTabelas() still open the damaged file, if the caller wants it.
    void iniciar(const QString& pastaBase);
    // Takes the lock and connects without checking or compacting, creating the database when
    // it is missing. Throws ErroBancoEmUso when another program holds the folder.
    void conectar(const QString& pastaBase);
    void abrirTabelas();
    void fecharTabelas();
    // Closes every table object and the connection (before the database file is replaced) and
    // lets the folder's lock go, unless another hold of this process keeps it.
    void desconectar();

    QSqlDatabase adoConexao() const;

    // Key for a new row: the highest key of the base table plus one, soft-deleted rows
    // included; 1 for an empty table.
    int proximaChave(const QString& tabela, const QString& colunaChave);
    // The declination setting followed by the degree sign ("-21°").
    QString textoRumoMagnetico();
    int rumoMagneticoInteiro();
    // A column of the settings row as a whole number (a decimal's fraction dropped).
    int configuracaoInteira(const QString& coluna) const;

    void inserirCliente(const QString& nome);
    void inserirArea(const QString& idCliente, const QString& descricao);
    void inserirAviao(const QString& aviao, const QString& prefixo);
    void inserirPiloto(const QString& nome, const QString& dac);

    // Texts are cut to their columns' lengths, as the table objects cut them, and names compare
    // without regard to case or accents (colacao.h), in the searches as in the inserts.

    // Search the base tables: a soft-deleted row is found too. Empty text when none matches.
    QString buscarIdCliente(const QString& nome);
    QString buscarIdArea(const QString& idCliente, const QString& descricao);
    QString buscarIdAviao(const QString& aviao, const QString& prefixo);
    QString buscarIdPiloto(const QString& nome, const QString& dac);

    // Find, or create and find again.
    QString obterIdCliente(const QString& nome);
    QString obterIdArea(const QString& nomeCliente, const QString& descricao);
    QString obterIdAviao(const QString& aviao, const QString& prefixo);
    QString obterIdPiloto(const QString& nome, const QString& dac);

private:
    const QString nomeConexao_;

public:
    TTabela tbAviao;
    TTabela tbCliente;
    TTabela tbArea;
    TTabela tbHardware;
    TTabela tbPiloto;
    TTabela tbTrabalho;
    TTabela tbTipoVasao;
    TTabela tbFaseTrabalho;
    TConsulta qrDadosAviao;
    TConsulta qrDML;

    // The screens' links: fields of the chosen records are display-only unless the program has
    // put the row into append or edit mode; the settings row is edited in place.
    TFonteDados dsAviao;
    TFonteDados dsCliente;
    TFonteDados dsArea;
    TFonteDados dsHardware;
    TFonteDados dsPiloto;
    TFonteDados dsTrabalho;
    TFonteDados dsTipoVasao;
    TFonteDados dsFaseTrabalho;

private:
    using Parametros = std::vector<std::pair<QString, QString>>;

    void abrirBanco(const QString& pastaBase, bool compactar);

    // qrDadosAviao closed and set to the statement lines, with its text parameters.
    void prepararDadosAviao(const QStringList& linhas, const Parametros& parametros);
    struct Registro;
    static const Registro registroCliente;
    static const Registro registroArea;
    static const Registro registroAviao;
    static const Registro registroPiloto;
    void inserir(const Registro& registro, const Parametros& parametros);
    QString buscarId(const Registro& registro, const Parametros& parametros);
    QString obterId(const Registro& registro, const Parametros& parametros);
    // The parameters with each text cut to its column, as the table objects write it.
    Parametros ajustarParametros(const Registro& registro, const Parametros& parametros) const;

    TTabela* tabelas_[8];
    std::unique_ptr<TTravaBanco> trava_;
};

} // namespace aerolavra
