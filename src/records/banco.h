#pragma once
// The job database file: where it lives, how it is made, checked, compacted and opened.
//
// It is banco/Projetos.db under the base folder, SQLite in rollback-journal mode with full
// synchronous writes, so a committed row survives a crash or a power cut at any point.
// Compaction writes a compacted copy beside it (banco/ProjetosTemp.db) and renames the copy over
// the database in one step; the database file is never missing. Only the program that holds the
// folder's lock (trava_banco.h) compacts or recovers, and only a database that passes SQLite's
// quick check is compacted: a damaged one is left byte for byte for the operator to repair.
//
// A copy found at start-up is what an interrupted compaction left. It is dropped only when the
// database beside it passes the check and holds tables; when the database is missing, empty or
// damaged, a sound copy (passing the check, with tables) becomes the database, and a damaged
// database it replaces is kept beside it as ProjetosDanificado.db.

#include <QSqlDatabase>
#include <QString>

#include <stdexcept>
#include <string>

namespace aerolavra {

// A statement or post that failed: the engine's own text, for the platform's error report.
class ErroBanco : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The fixed sentences of the two notices start-up's caller shows; aviso() adds a line break and
// the folder or the file.
inline constexpr auto textoBancoEmUso = "O Aerolavra já está aberto nesta pasta.";
inline constexpr auto textoBancoDanificado = "O banco de dados está danificado e não foi alterado.";

// Another program holds the base folder's database: nothing was opened or changed.
class ErroBancoEmUso : public ErroBanco {
public:
    explicit ErroBancoEmUso(const QString& pastaBase);
    // "O Aerolavra já está aberto nesta pasta." and the base folder on the next line.
    QString aviso() const;

private:
    QString pastaBase_;
};

// The database failed SQLite's quick check: it was neither compacted nor changed.
class ErroBancoDanificado : public ErroBanco {
public:
    ErroBancoDanificado(const QString& caminho, const QString& problemas);
    // "O banco de dados está danificado e não foi alterado." and the file on the next line.
    QString aviso() const;
    const QString& caminho() const { return caminho_; }
    // What the check found, one problem a line.
    const QString& problemas() const { return problemas_; }

private:
    QString caminho_;
    QString problemas_;
};

QString pastaBanco(const QString& pastaBase);
QString caminhoBanco(const QString& pastaBase);
QString caminhoBancoTemporario(const QString& pastaBase);

// Before anything opens the database: creates the folder and settles a compacted copy left
// beside the database (see above). Throws ErroBancoEmUso when another program holds the folder.
void prepararPastaBanco(const QString& pastaBase);

// Checks the database with SQLite's quick check, then compacts it. Compaction is best effort:
// a failure leaves the database as it was and returns false; true when the database was
// replaced by its compacted copy. Throws ErroBancoDanificado when the check fails and
// ErroBancoEmUso when another program holds the folder, changing nothing in either case.
bool compactarBanco(const QString& pastaBase);

// Opens the database under the given connection name, creating the file, the tables, the views
// and the seed rows when they are missing. Throws ErroBanco when it cannot be opened.
QSqlDatabase conectarBanco(const QString& pastaBase, const QString& nomeConexao);

// Opens an existing database for reading only: nothing is created or changed, and the program
// holding the folder may go on writing meanwhile. Throws ErroBanco when it cannot be opened.
QSqlDatabase conectarBancoSomenteLeitura(const QString& pastaBase, const QString& nomeConexao);

// Runs a script of several statements (triggers included) on an open connection.
void executarScript(QSqlDatabase& banco, const QString& script);

// SQLite's integrity check: "ok", or the problems it found, one per line.
QString verificarIntegridade(QSqlDatabase& banco);

} // namespace aerolavra
