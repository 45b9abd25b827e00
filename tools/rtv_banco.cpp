// aerolavra-rtv banco: opens the job database of a base folder the way the program does at
// start-up (creating it with the seed rows when missing, checking and compacting it), counts the
// rows of every table and view and runs the engine's integrity check.
//
// While a program holds the folder (it is running there), the tool takes nothing from it: it
// neither compacts nor creates, and reads the database through a read-only connection while the
// program goes on posting. A database that fails the check, or a folder where the lock cannot be
// taken (read-only), is read the same way, unchanged.

#include <QSqlError>
#include <QSqlQuery>

#include <cstdio>

#include "aplicacao_rtv.h"
#include "comandos.h"
#include "records/banco.h"
#include "records/dm_tabelas.h"
#include "records/trava_banco.h"
#include "util/pastas.h"

namespace aerolavra::rtv {

namespace {

const QString conexaoLeitura = QStringLiteral("aerolavra-rtv-leitura");

// The counts of every table and view and the integrity check: 0 when all is well.
int relatar(QSqlDatabase& banco) {
    QSqlQuery objetos(banco);
    if (!objetos.exec(QStringLiteral("SELECT type, name FROM sqlite_master "
                                     "WHERE type IN ('table', 'view') AND name NOT LIKE 'sqlite_%' ORDER BY rowid"))) {
        throw ErroBanco(objetos.lastError().text().toStdString());
    }
    std::vector<std::pair<QString, QString>> nomes;
    while (objetos.next()) {
        nomes.emplace_back(objetos.value(0).toString(), objetos.value(1).toString());
    }
    // A table or view that cannot be read is a failure too, whatever the integrity check says.
    bool contagensLidas = true;
    for (const auto& [tipo, nomeObjeto] : nomes) {
        const char* tipoTexto = tipo == QLatin1String("view") ? "visao" : "tabela";
        QSqlQuery contagem(banco);
        if (contagem.exec(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(nomeObjeto)) && contagem.next()) {
            std::printf("%s\t%s\t%lld\n", tipoTexto, qPrintable(nomeObjeto), contagem.value(0).toLongLong());
        } else {
            std::printf("%s\t%s\terro\n", tipoTexto, qPrintable(nomeObjeto));
            contagensLidas = false;
        }
    }
    const QString integridade = verificarIntegridade(banco);
    if (integridade == QLatin1String("ok")) {
        std::printf("integridade: ok\n");
        return contagensLidas ? 0 : saidaFalha;
    }
    std::printf("integridade: falha\n");
    for (const QString& problema : integridade.split(QLatin1Char('\n'))) {
        std::printf("  %s\n", qPrintable(problema));
    }
    return saidaFalha;
}

// Reads the database without the folder's lock, through a connection that cannot write. The
// counts and the check read one state of the file in one read transaction: the program's posts
// wait for it once instead of between every two statements.
int relatarSomenteLeitura(const QString& base) {
    int resultado = saidaFalha;
    {
        QSqlDatabase banco = conectarBancoSomenteLeitura(base, conexaoLeitura);
        banco.transaction();
        resultado = relatar(banco);
        banco.rollback();
        banco.close();
    }
    QSqlDatabase::removeDatabase(conexaoLeitura);
    return resultado;
}

} // namespace

int comandoBanco(const std::vector<std::string>& args) {
    std::string pasta = pastaBase();
    if (const int status = lerArgumentos(args, {opcaoTexto("--base", pasta)})) {
        return status;
    }
    const QString base = QString::fromStdString(pasta);
    const auto aplicacao = criarAplicacao(Tela::nenhuma);

    try {
        std::printf("banco: %s\n", qPrintable(caminhoBanco(base)));
        const TTravaBanco trava(base);
        if (trava.emUso()) {
            std::printf("em uso por outro programa: somente leitura, sem compactar\n");
            return relatarSomenteLeitura(base);
        }
        if (!trava.obtida()) {
            std::printf("sem trava (%s): somente leitura, sem compactar\n", qPrintable(trava.erro()));
            return relatarSomenteLeitura(base);
        }
        TdmTabelas dm;
        try {
            dm.iniciar(base);
        } catch (const ErroBancoDanificado& erro) {
            std::fflush(stdout);
            std::fprintf(stderr, "aerolavra-rtv: banco %s: danificado, não compactado nem alterado:\n%s\n",
                         qPrintable(erro.caminho()), qPrintable(erro.problemas()));
            std::printf("danificado: somente leitura, sem compactar\n");
            relatarSomenteLeitura(base);
            return saidaFalha;
        }
        QSqlDatabase banco = dm.adoConexao();
        return relatar(banco);
    } catch (const ErroBanco& erro) {
        std::fflush(stdout);
        std::fprintf(stderr, "aerolavra-rtv: banco %s: %s\n", qPrintable(caminhoBanco(base)), erro.what());
        return saidaFalha;
    }
}

} // namespace aerolavra::rtv
