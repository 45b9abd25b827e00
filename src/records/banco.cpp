#include "records/banco.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <atomic>
#include <sqlite3.h>

#include "util/pastas.h"

namespace aerolavra {

namespace {

// Bumped when the schema changes, so a later program can tell what it opened.
constexpr int versaoEsquema = 1;

sqlite3* manipulador(QSqlDatabase& banco) {
    const QVariant v = banco.driver()->handle();
    if (v.isValid() && qstrcmp(v.typeName(), "sqlite3*") == 0) {
        return *static_cast<sqlite3* const*>(v.constData());
    }
    return nullptr;
}

QString lerRecurso(const QString& nome) {
    QFile arquivo(nome);
    if (!arquivo.open(QIODevice::ReadOnly)) {
        throw ErroBanco(("recurso ausente: " + nome).toStdString());
    }
    return QString::fromUtf8(arquivo.readAll());
}

// A file that begins like a database; the rest is for SQLite to judge.
bool pareceBanco(const QString& caminho) {
    QFile arquivo(caminho);
    return arquivo.open(QIODevice::ReadOnly) && arquivo.read(16) == QByteArray("SQLite format 3\0", 16);
}

void executar(QSqlDatabase& banco, const QString& comando) {
    QSqlQuery consulta(banco);
    if (!consulta.exec(comando)) {
        throw ErroBanco(consulta.lastError().text().toStdString());
    }
}

QString nomeConexaoPrivada() {
    static std::atomic<int> contador{0};
    return QStringLiteral("aerolavra-compactacao-%1").arg(++contador);
}

// Journal and synchronous settings that make every commit durable before it returns.
void configurarConexao(QSqlDatabase& banco) {
    executar(banco, QStringLiteral("PRAGMA journal_mode = DELETE"));
    executar(banco, QStringLiteral("PRAGMA synchronous = FULL"));
}

} // namespace

QString pastaBanco(const QString& pastaBase) {
    return QDir(pastaBase).filePath(QStringLiteral("banco"));
}

QString caminhoBanco(const QString& pastaBase) {
    return QDir(pastaBanco(pastaBase)).filePath(QStringLiteral("Projetos.db"));
}

QString caminhoBancoTemporario(const QString& pastaBase) {
    return QDir(pastaBanco(pastaBase)).filePath(QStringLiteral("ProjetosTemp.db"));
}

void prepararPastaBanco(const QString& pastaBase) {
    QDir().mkpath(pastaBanco(pastaBase));
    const QString banco = caminhoBanco(pastaBase);
    const QString temporario = caminhoBancoTemporario(pastaBase);
    if (!QFileInfo::exists(banco) && QFileInfo::exists(temporario) && pareceBanco(temporario)) {
        substituirArquivo(temporario.toStdString(), banco.toStdString());
    }
}

bool compactarBanco(const QString& pastaBase) {
    const QString banco = caminhoBanco(pastaBase);
    const QString temporario = caminhoBancoTemporario(pastaBase);
    if (!QFileInfo::exists(banco)) {
        return false;
    }
    // With the database in place, a copy beside it is an unfinished compaction: start afresh.
    QFile::remove(temporario);

    bool copiado = false;
    const QString nome = nomeConexaoPrivada();
    {
        QSqlDatabase conexao = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nome);
        conexao.setDatabaseName(banco);
        if (conexao.open()) {
            try {
                configurarConexao(conexao);
                QSqlQuery vacuo(conexao);
                vacuo.prepare(QStringLiteral("VACUUM INTO :destino"));
                vacuo.bindValue(QStringLiteral(":destino"), temporario);
                copiado = vacuo.exec();
            } catch (const ErroBanco&) {
                copiado = false; // compaction is best effort
            }
            conexao.close();
        }
    }
    QSqlDatabase::removeDatabase(nome);

    if (copiado && substituirArquivo(temporario.toStdString(), banco.toStdString())) {
        return true;
    }
    QFile::remove(temporario); // the database stays as it was, uncompacted
    return false;
}

void executarScript(QSqlDatabase& banco, const QString& script) {
    sqlite3* sqlite = manipulador(banco);
    if (sqlite == nullptr) {
        throw ErroBanco("a conexão não é SQLite");
    }
    char* erro = nullptr;
    const QByteArray texto = script.toUtf8();
    if (sqlite3_exec(sqlite, texto.constData(), nullptr, nullptr, &erro) != SQLITE_OK) {
        const std::string mensagem = erro != nullptr ? erro : "erro desconhecido";
        sqlite3_free(erro);
        if (sqlite3_get_autocommit(sqlite) == 0) {
            sqlite3_exec(sqlite, "ROLLBACK", nullptr, nullptr, nullptr); // leave no half-made schema
        }
        throw ErroBanco(mensagem);
    }
}

QSqlDatabase conectarBanco(const QString& pastaBase, const QString& nomeConexao) {
    QDir().mkpath(pastaBanco(pastaBase));
    QSqlDatabase banco = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nomeConexao);
    banco.setDatabaseName(caminhoBanco(pastaBase));
    if (!banco.open()) {
        throw ErroBanco(banco.lastError().text().toStdString());
    }
    configurarConexao(banco);

    // The schema and the seed rows go in one transaction: a crash while the file is being made
    // leaves a file without tables, which the next start fills again.
    QSqlQuery existe(banco);
    if (!existe.exec(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'Hardware'")) ||
        !existe.next()) {
        throw ErroBanco(existe.lastError().text().toStdString());
    }
    if (existe.value(0).toInt() == 0) {
        executarScript(banco, QStringLiteral("BEGIN;\n") + lerRecurso(QStringLiteral(":/banco/esquema.sql")) +
                                  lerRecurso(QStringLiteral(":/banco/sementes.sql")) +
                                  QStringLiteral("PRAGMA user_version = %1;\nCOMMIT;\n").arg(versaoEsquema));
    }
    return banco;
}

QString verificarIntegridade(QSqlDatabase& banco) {
    QSqlQuery consulta(banco);
    if (!consulta.exec(QStringLiteral("PRAGMA integrity_check"))) {
        return consulta.lastError().text();
    }
    QStringList problemas;
    while (consulta.next()) {
        problemas << consulta.value(0).toString();
    }
    return problemas.join(QLatin1Char('\n'));
}

} // namespace aerolavra
