/*
 * Lists the jobs that can be exported, names each file, and copies the track files to one folder,
 * using one TCopiaTemporaria per job and collecting a result for each job. The report feeds
 * avisoExportacao. A folder error stops before any copy, while a failed job is recorded and the
 * loop goes on to the next.
 */
#include "transfer/exportacao.h"

#include <QStringList>

#include "records/nome_trabalho.h"
#include "track/arquivo_trabalho.h"
#include "transfer/avisos.h"
#include "transfer/copia.h"
#include "util/nome_arquivo.h"
#include "util/sistema.h"

namespace aerolavra {

QString nomeExportacao(const TConjuntoDados& lista) {
    // The job number at the end keeps two jobs with the same day, client, area and product from
    // sharing a file name.
    return nomeBaseTrabalho(lista.dataHora(QStringLiteral("Primeiro")), lista.texto(QStringLiteral("Nome")),
                            lista.texto(QStringLiteral("A.Descricao")), lista.texto(QStringLiteral("Produto"))) +
           QLatin1Char('_') + lista.texto(QStringLiteral("T.IdTrabalho"));
}

std::vector<TTrabalhoExportacao> trabalhosExportaveis(TdmTabelas& dm) {
    // The query runs on the tables' own connection, found by its name.
    TConsulta lista(dm.adoConexao().connectionName());
    lista.adicionar(QStringLiteral("select * from ListaUltimoTrabalho"));
    lista.adicionar(QStringLiteral("order by \"T.IdTrabalho\""));
    lista.abrir();
    std::vector<TTrabalhoExportacao> trabalhos;
    for (lista.primeiro(); !lista.fim(); lista.proximo()) {
        // Only the number and name are kept, and the query is closed before returning.
        trabalhos.push_back({lista.campo(QStringLiteral("T.IdTrabalho")).toLongLong(), nomeExportacao(lista)});
    }
    lista.fechar();
    return trabalhos;
}

std::string arquivoExportacao(const std::string& pastaDestino, const QString& nome) {
    return pastaDestino + "/" + nomeArquivoSeguro(nome.toStdString()) + ".rtv";
}

bool TRelatorioExportacao::sucesso() const {
    return erroPasta.empty() && naoCopiados().empty();
}

std::vector<std::int64_t> TRelatorioExportacao::naoCopiados() const {
    std::vector<std::int64_t> ids;
    for (const TResultadoExportacao& t : trabalhos) {
        if (!t.copiado()) {
            ids.push_back(t.idTrabalho);
        }
    }
    return ids;
}

TRelatorioExportacao exportarTrabalhos(const std::vector<TTrabalhoExportacao>& trabalhos,
                                       const std::string& pastaDestino, const TProgresso& progresso) {
    TRelatorioExportacao relatorio;
    // Progress is (done, total): 0 at the start, i while job i copies so a screen can keep
    // running, and i + 1 after it. Example: three jobs report 0, then 0 repeatedly during the
    // first copy, then 1, 2 and 3.
    const auto avancar = [&](std::size_t feitos) {
        if (progresso) {
            progresso(feitos, trabalhos.size());
        }
    };
    avancar(0);
    // An empty folder name is refused before garantirPasta is asked, and the report then holds no
    // jobs.
    if (pastaDestino.empty() || !garantirPasta(pastaDestino)) {
        relatorio.erroPasta = "não foi possível criar a pasta " + pastaDestino;
        return relatorio;
    }
    for (std::size_t i = 0; i < trabalhos.size(); ++i) {
        const TTrabalhoExportacao& trabalho = trabalhos[i];
        TResultadoExportacao resultado{trabalho.idTrabalho, arquivoExportacao(pastaDestino, trabalho.nome), {}};
        const std::string origem = caminhoArquivoTrabalho(trabalho.idTrabalho);
        TCopiaTemporaria copia;
        // A failed copy or placement is kept as this job's reason, and the loop goes on.
        if (!copia.copiar(origem, pastaDestino, [&] { avancar(i); })) {
            resultado.erro = copia.erro();
        } else if (!copia.colocar(resultado.arquivo)) {
            resultado.erro = copia.erro();
        }
        relatorio.trabalhos.push_back(std::move(resultado));
        avancar(i + 1);
    }
    return relatorio;
}

QString avisoExportacao(const TRelatorioExportacao& relatorio) {
    if (relatorio.sucesso()) {
        return QString::fromUtf8(avisoExportacaoConcluida);
    }
    QString aviso = QString::fromUtf8(avisoFalhaPenDrive);
    // With a folder error the job list is empty, so only the failure line is shown.
    if (!relatorio.erroPasta.empty()) {
        return aviso;
    }
    QStringList ids;
    // Example: if jobs 3 and 7 failed, the second line reads "Trabalhos não exportados: 3, 7".
    for (const std::int64_t id : relatorio.naoCopiados()) {
        ids << QString::number(id);
    }
    return aviso + QLatin1Char('\n') + QString::fromUtf8(avisoTrabalhosNaoExportados) + ids.join(QStringLiteral(", "));
}

} // namespace aerolavra
