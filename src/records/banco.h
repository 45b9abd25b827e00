#pragma once
// The job database file: where it lives, how it is made, compacted and opened.
//
// It is banco/Projetos.db under the base folder, SQLite in rollback-journal mode with full
// synchronous writes, so a committed row survives a crash or a power cut at any point.
// Compaction writes a compacted copy beside it (banco/ProjetosTemp.db) and renames the copy over
// the database in one step; the database file is never missing, and a start that finds only the
// copy (left by an older program that deleted first) takes the copy as the database.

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

QString pastaBanco(const QString& pastaBase);
QString caminhoBanco(const QString& pastaBase);
QString caminhoBancoTemporario(const QString& pastaBase);

// Before anything opens the database: creates the folder and, when the database is missing but
// a finished compacted copy is there, takes the copy as the database.
void prepararPastaBanco(const QString& pastaBase);

// Best effort: every failure leaves the database as it was and is otherwise ignored.
// Returns whether the database was replaced by its compacted copy.
bool compactarBanco(const QString& pastaBase);

// Opens the database under the given connection name, creating the file, the tables, the views
// and the seed rows when they are missing. Throws ErroBanco when it cannot be opened.
QSqlDatabase conectarBanco(const QString& pastaBase, const QString& nomeConexao);

// Runs a script of several statements (triggers included) on an open connection.
void executarScript(QSqlDatabase& banco, const QString& script);

// SQLite's integrity check: "ok", or the problems it found, one per line.
QString verificarIntegridade(QSqlDatabase& banco);

} // namespace aerolavra
