// Test helper: posts clients, jobs and phases into the database of a base folder, as the screens
// post them (one post each), and reports every post on standard output once it has returned.
// The crash test kills it at a random moment and then looks for every reported row.

#include <QCoreApplication>
#include <QDateTime>

#include <cstdio>

#include "records/dm_tabelas.h"

using namespace aerolavra;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "uso: gravador_banco PASTA_BASE\n");
        return 2;
    }
    QCoreApplication aplicacao(argc, argv);
    TdmTabelas dm;
    dm.iniciar(QString::fromLocal8Bit(argv[1]));
    std::printf("aberto\n");
    std::fflush(stdout);
    for (;;) {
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
}
