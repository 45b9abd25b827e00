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

#include "records/colacao.h"
#include "records/trava_banco.h"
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

void executar(QSqlDatabase& banco, const QString& comando) {
    QSqlQuery consulta(banco);
    if (!consulta.exec(comando)) {
        throw ErroBanco(consulta.lastError().text().toStdString());
    }
}

QString nomeConexaoPrivada() {
    static std::atomic<int> contador{0};
    return QStringLiteral("aerolavra-exame-%1").arg(++contador);
}

// Journal and synchronous settings that make every commit durable before it returns.
void configurarConexao(QSqlDatabase& banco) {
    executar(banco, QStringLiteral("PRAGMA journal_mode = DELETE"));
    executar(banco, QStringLiteral("PRAGMA synchronous = FULL"));
}

int compararNomesSqlite(void*, int tamanhoA, const void* a, int tamanhoB, const void* b) {
    return compararNomes(QByteArrayView(static_cast<const char*>(a), tamanhoA),
                         QByteArrayView(static_cast<const char*>(b), tamanhoB));
}

// dobrar(texto): NULL stays NULL; any other value is read as text.
void dobrarSqlite(sqlite3_context* contexto, int, sqlite3_value** argumentos) {
    if (sqlite3_value_type(argumentos[0]) == SQLITE_NULL) {
        sqlite3_result_null(contexto);
        return;
    }
    const auto* texto = reinterpret_cast<const char*>(sqlite3_value_text(argumentos[0]));
    if (texto == nullptr) {
        sqlite3_result_error_nomem(contexto);
        return;
    }
    const QByteArray dobrado = dobrarTexto(QString::fromUtf8(texto, sqlite3_value_bytes(argumentos[0]))).toUtf8();
    sqlite3_result_text(contexto, dobrado.constData(), static_cast<int>(dobrado.size()), SQLITE_TRANSIENT);
}

// The names' comparison and its folding, known on the program's own connections only (colacao.h).
void registrarColacao(QSqlDatabase& banco) {
    sqlite3* sqlite = manipulador(banco);
    if (sqlite == nullptr ||
        sqlite3_create_collation_v2(sqlite, colacaoNomes, SQLITE_UTF8, nullptr, compararNomesSqlite, nullptr) !=
            SQLITE_OK ||
        sqlite3_create_function_v2(sqlite, funcaoDobrar, 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, dobrarSqlite,
                                   nullptr, nullptr, nullptr) != SQLITE_OK) {
        throw ErroBanco("a comparação de nomes não pôde ser registrada");
    }
}

// A reader beside a busy writer: the writer holds the file between its posts for most of the
// time (each commit waits for the disk), so the reader looks for a gap every millisecond
// rather than at SQLite's growing intervals, which can miss every gap for seconds.
int esperarVez(void*, int tentativas) {
    constexpr int limite = 30000; // about 30 s
    if (tentativas >= limite) {
        return 0;
    }
    sqlite3_sleep(1);
    return 1;
}

// What SQLite's quick check and the schema say of a file.
struct TExame {
    bool integro = false;
    bool temTabelas = false;
    QString problemas;
    bool serve() const { return integro && temTabelas; }
};

TExame examinar(QSqlDatabase& conexao) {
    TExame exame;
    QSqlQuery verificacao(conexao);
    if (!verificacao.exec(QStringLiteral("PRAGMA quick_check"))) {
        exame.problemas = verificacao.lastError().text();
        return exame;
    }
    QStringList problemas;
    while (verificacao.next()) {
        problemas << verificacao.value(0).toString();
    }
    if (verificacao.lastError().isValid()) {
        problemas << verificacao.lastError().text();
    }
    exame.problemas = problemas.join(QLatin1Char('\n'));
    exame.integro = exame.problemas == QLatin1String("ok");
    QSqlQuery tabelas(conexao);
    exame.temTabelas = exame.integro &&
                       tabelas.exec(QStringLiteral("SELECT count(*) FROM sqlite_master "
                                                   "WHERE type = 'table'")) &&
                       tabelas.next() && tabelas.value(0).toInt() > 0;
    return exame;
}

// Runs `corpo` on a connection of its own to the file, closed and removed afterwards. A file that
// does not open gives a connection that is not open.
template <typename Corpo> auto comConexao(const QString& caminho, Corpo corpo) {
    const QString nome = nomeConexaoPrivada();
    struct Remocao {
        const QString& nome;
        ~Remocao() { QSqlDatabase::removeDatabase(nome); }
    } remocao{nome};
    QSqlDatabase conexao = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nome);
    conexao.setDatabaseName(caminho);
    conexao.open();
    struct Fechamento {
        QSqlDatabase& conexao;
        ~Fechamento() { conexao.close(); }
    } fechamento{conexao};
    return corpo(conexao);
}

TExame examinarArquivo(const QString& caminho) {
    return comConexao(caminho, [](QSqlDatabase& conexao) {
        if (!conexao.isOpen()) {
            TExame exame;
            exame.problemas = conexao.lastError().text();
            return exame;
        }
        return examinar(conexao);
    });
}

// A free name beside the database for a damaged one that a sound copy replaces.
QString caminhoDanificado(const QString& pastaBase) {
    const QDir pasta(pastaBanco(pastaBase));
    QString caminho = pasta.filePath(QStringLiteral("ProjetosDanificado.db"));
    for (int n = 2; QFileInfo::exists(caminho); ++n) {
        caminho = pasta.filePath(QStringLiteral("ProjetosDanificado%1.db").arg(n));
    }
    return caminho;
}

} // namespace

ErroBancoEmUso::ErroBancoEmUso(const QString& pastaBase)
    : ErroBanco(std::string(textoBancoEmUso) + " " + pastaBase.toStdString()), pastaBase_(pastaBase) {}

QString ErroBancoEmUso::aviso() const {
    return QString::fromUtf8(textoBancoEmUso) + QLatin1Char('\n') + QDir::toNativeSeparators(pastaBase_);
}

ErroBancoDanificado::ErroBancoDanificado(const QString& caminho, const QString& problemas)
    : ErroBanco(std::string(textoBancoDanificado) + " " + caminho.toStdString() + ": " + problemas.toStdString()),
      caminho_(caminho), problemas_(problemas) {}

QString ErroBancoDanificado::aviso() const {
    return QString::fromUtf8(textoBancoDanificado) + QLatin1Char('\n') + QDir::toNativeSeparators(caminho_);
}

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
    const TTravaBanco trava(pastaBase);
    trava.exigir();
    const QString banco = caminhoBanco(pastaBase);
    const QString temporario = caminhoBancoTemporario(pastaBase);
    if (!QFileInfo(temporario).isFile()) {
        return;
    }
    if (!QFileInfo::exists(banco)) {
        if (examinarArquivo(temporario).serve()) {
            substituirArquivo(temporario.toStdString(), banco.toStdString());
        }
        return;
    }
    const TExame exameBanco = examinarArquivo(banco);
    if (exameBanco.serve()) {
        QFile::remove(temporario); // an unfinished compaction of this database
        return;
    }
    if (!examinarArquivo(temporario).serve()) {
        return; // nothing sound to take: both stay as they are
    }
    // A damaged database is kept, byte for byte, under another name; an empty one has nothing.
    if (!exameBanco.integro && !QFile::rename(banco, caminhoDanificado(pastaBase))) {
        return;
    }
    substituirArquivo(temporario.toStdString(), banco.toStdString());
}

bool compactarBanco(const QString& pastaBase) {
    const TTravaBanco trava(pastaBase);
    trava.exigir();
    const QString banco = caminhoBanco(pastaBase);
    const QString temporario = caminhoBancoTemporario(pastaBase);
    if (!QFileInfo::exists(banco)) {
        return false;
    }
    const bool copiado = comConexao(banco, [&](QSqlDatabase& conexao) {
        if (!conexao.isOpen()) {
            return false; // compaction is best effort; opening reports this again
        }
        // The pages the check reads stay in the connection's cache for the copy to read again.
        QSqlQuery(conexao).exec(QStringLiteral("PRAGMA cache_size = -32768"));
        const TExame exame = examinar(conexao);
        if (!exame.integro) {
            throw ErroBancoDanificado(banco, exame.problemas);
        }
        // A copy still here is one that start-up's recovery kept: it is never written over.
        if (QFileInfo::exists(temporario)) {
            return false;
        }
        try {
            configurarConexao(conexao);
            QSqlQuery vacuo(conexao);
            vacuo.prepare(QStringLiteral("VACUUM INTO :destino"));
            vacuo.bindValue(QStringLiteral(":destino"), temporario);
            if (vacuo.exec()) {
                return true;
            }
        } catch (const ErroBanco&) {
            // compaction is best effort
        }
        QFile::remove(temporario); // the database stays as it was, uncompacted
        return false;
    });
    if (copiado && substituirArquivo(temporario.toStdString(), banco.toStdString())) {
        return true;
    }
    if (copiado) {
        QFile::remove(temporario);
    }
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
    registrarColacao(banco);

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

QSqlDatabase conectarBancoSomenteLeitura(const QString& pastaBase, const QString& nomeConexao) {
    const QString caminho = caminhoBanco(pastaBase);
    if (!QFileInfo(caminho).isFile()) {
        throw ErroBanco(QStringLiteral("%1 não existe").arg(caminho).toStdString());
    }
    QSqlDatabase banco = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nomeConexao);
    banco.setDatabaseName(caminho);
    banco.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    if (!banco.open()) {
        throw ErroBanco(banco.lastError().text().toStdString());
    }
    registrarColacao(banco);
    sqlite3_busy_handler(manipulador(banco), esperarVez, nullptr);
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
