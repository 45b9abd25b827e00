// Test helper: posts clients, jobs and phases into the database of a base folder, as the screens
// post them (one post each), and reports every post on standard output once it has returned.
// The crash test kills it at a random moment and then looks for every reported row; the
// concurrency tests run it beside the database tool and beside a second copy of itself.
//
//     gravador_banco PASTA_BASE [RODADAS]
//
// Without RODADAS it posts until it is killed; with it, it posts that many rounds and ends.
// When another program holds the folder it prints "recusado" and the notice, and ends with 3.

#include <QCoreApplication>
#include <QDateTime>

#include <cstdio>
#include <cstdlib>

#include "records/dm_tabelas.h"

using namespace aerolavra;

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "uso: gravador_banco PASTA_BASE [RODADAS]\n");
        return 2;
    }
    const long rodadas = argc == 3 ? std::atol(argv[2]) : -1;
    QCoreApplication aplicacao(argc, argv);
    TdmTabelas dm;
    try {
        dm.iniciar(QString::fromLocal8Bit(argv[1]));
    } catch (const ErroBancoEmUso& erro) {
        std::printf("recusado\n%s\n", qPrintable(erro.aviso()));
        return 3;
    }
    std::printf("aberto\n");
    std::fflush(stdout);
    for (long rodada = 0; rodadas < 0 || rodada < rodadas; ++rodada) {
        const int cliente = dm.proximaChave(QStringLiteral("CLIENTE"), QStringLiteral("IDCLIENTE"));
        dm.tbCliente.acrescentar();
        dm.tbCliente.definirCampo(QStringLiteral("IdCliente"), cliente);
        dm.tbCliente.definirCampo(QStringLiteral("Nome"), QStringLiteral("Cliente %1").arg(cliente));
        dm.tbCliente.gravar();
        std::printf("Cliente %d\n", cliente);
        std::fflush(stdout);

        const int trabalho = dm.proximaChave(QStringLiteral("TRABALHO"), QStringLiteral("IDTRABALHO"));
        dm.tbTrabalho.acrescentar();
        dm.tbTrabalho.definirCampo(QStringLiteral("IdTrabalho"), trabalho);
        dm.tbTrabalho.definirCampo(QStringLiteral("Produto"), QStringLiteral("Produto %1").arg(trabalho));
        dm.tbTrabalho.definirCampo(QStringLiteral("LarguraFaixa"), 24.5);
        dm.tbTrabalho.gravar();
        std::printf("Trabalho %d\n", trabalho);
        std::fflush(stdout);

        const int fase = dm.proximaChave(QStringLiteral("FaseTrabalho"), QStringLiteral("IdFaseTrabalho"));
        dm.tbFaseTrabalho.acrescentar();
        dm.tbFaseTrabalho.definirCampo(QStringLiteral("IdFaseTrabalho"), fase);
        dm.tbFaseTrabalho.definirCampo(QStringLiteral("Data"), QDateTime::currentDateTime());
        dm.tbFaseTrabalho.gravar();
        std::printf("FaseTrabalho %d\n", fase);
        std::fflush(stdout);
    }
    return 0;
}
