// aerolavra-rtv banco: opens the job database of a base folder the way the program does at
// start-up (creating it with the seed rows when missing, compacting it), counts the rows of every
// table and view and runs the engine's integrity check.

#include <QCoreApplication>
#include <QSqlQuery>

#include <cstdio>

#include "comandos.h"
#include "records/banco.h"
#include "records/dm_tabelas.h"
#include "util/pastas.h"

namespace aerolavra::rtv {

int comandoBanco(const std::vector<std::string>& args) {
    QString base = QString::fromStdString(pastaBase());
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--base" && i + 1 < args.size()) {
            base = QString::fromStdString(args[++i]);
        } else {
            return erroUso("opção desconhecida: " + args[i]);
        }
    }
    int argc = 1;
    char nome[] = "aerolavra-rtv";
    char* argv[] = {nome, nullptr};
    QCoreApplication aplicacao(argc, argv);

    try {
        TdmTabelas dm;
        dm.iniciar(base);
        QSqlDatabase banco = dm.adoConexao();
        std::printf("banco: %s\n", qPrintable(caminhoBanco(base)));

        QSqlQuery objetos(banco);
        objetos.exec(QStringLiteral("SELECT type, name FROM sqlite_master "
                                    "WHERE type IN ('table', 'view') AND name NOT LIKE 'sqlite_%' ORDER BY rowid"));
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
    } catch (const ErroBanco& erro) {
        std::fflush(stdout);
        std::fprintf(stderr, "aerolavra-rtv: banco %s: %s\n", qPrintable(caminhoBanco(base)), erro.what());
        return saidaFalha;
    }
}

} // namespace aerolavra::rtv
