/*
 * Formats the texts shown about a job, marks a job deleted, reopens and reads the shared job list,
 * and loads a job's track file for viewing. TLocalizarTrabalho builds its list query on dm.qrDML's
 * connection, so the list and the delete statement share one database connection. lerArquivo first
 * frees any track already held, then fills leiturasVisualizacao and extensaoCarregada from
 * carregarTrilha, running events through processarEventos_ while it reads.
 * excluirTrabalhoAtualQueryTrabalhos works on the list's current row, so the list must already
 * stand on the job, for instance through localizarNaLista.
 */
#include "platform/localizar_trabalho.h"

#include <QCoreApplication>

#include "platform/dialogos.h"
#include "records/colunas.h"
#include "track/arquivo_trabalho.h"
#include "track/carregamento.h"
#include "util/texto.h"

namespace aerolavra {

namespace {

// The constructor and every reopen give the list this same statement, so the two always agree.
constexpr auto selecaoListaTrabalhos = "select * from ListaUltimoTrabalho";

} // namespace

QString textoData(const QVariant& valor) {
    if (valor.isNull()) {
        return {};
    }
    // A date-time value keeps only its date; the time is dropped.
    if (valor.typeId() == QMetaType::QDateTime || valor.typeId() == QMetaType::QDate) {
        return valor.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    }
    const QString texto = valor.toString().trimmed();
    // Text is tried on its first ten characters: "2012-03-05 14:20:00" gives "2012-03-05", then
    // "05/03/2012". Text that does not parse comes back trimmed but otherwise unchanged.
    QDate data = QDate::fromString(texto.left(10), QStringLiteral("yyyy-MM-dd"));
    return data.isValid() ? data.toString(QStringLiteral("dd/MM/yyyy")) : texto;
}

QString textoPeriodo(const QVariant& primeiro, const QVariant& ultimo) {
    return QString::fromUtf8("Data início: ") + textoData(primeiro) + QStringLiteral(" Data fim: ") + textoData(ultimo);
}

QString perguntaExclusaoTrabalho(const QString& cliente, const QString& area, const QString& produto,
                                 const QString& periodo) {
    return QStringLiteral("Tem certeza que deseja excluir ?\r\rCliente: ") + cliente + QString::fromUtf8("\rÁrea:") +
           area + QStringLiteral("\rProduto: ") + produto + QLatin1Char('\r') + periodo;
}

void excluirTrabalho(TdmTabelas& dm, const QString& idTrabalho) {
    // Closing and clearing first drops whatever statement qrDML held before.
    dm.qrDML.fechar();
    dm.qrDML.limpar();
    dm.qrDML.adicionar(QStringLiteral(" update trabalho "));
    dm.qrDML.adicionar(QStringLiteral(" set deletado = :sim "));
    dm.qrDML.adicionar(QStringLiteral(" where idtrabalho = :id "));
    // The row is updated, never removed. Both values are bound as parameters, so the id text
    // reaches the database as data and is never part of the statement.
    dm.qrDML.parametro(QStringLiteral("sim"), QStringLiteral("S"));
    dm.qrDML.parametro(QStringLiteral("id"), idTrabalho);
    dm.qrDML.executar();
}

void reabrirListaTrabalhos(TConsulta& lista) {
    lista.fechar();
    lista.limpar();
    lista.adicionar(QString::fromLatin1(selecaoListaTrabalhos));
    lista.abrir();
}

TTrabalhoLista lerTrabalhoLista(const TConjuntoDados& lista) {
    TTrabalhoLista t;
    // A default record has every text empty and both numbers 0, so callers need no separate check
    // for a closed or empty list.
    if (!lista.ativo() || lista.vazio()) {
        return t;
    }
    // Fields are looked up by the names the list's statement gives them, table prefix included, as
    // in "T.IdTrabalho".
    const auto texto = [&](const char* campo) { return lista.texto(QString::fromUtf8(campo)); };
    t.idTrabalho = texto("T.IdTrabalho");
    t.larguraFaixa = lista.campo(QStringLiteral("LarguraFaixa")).toDouble();
    t.overSpray = lista.campo(QStringLiteral("OverSpray")).toDouble();
    t.cliente = texto("Nome");
    t.descricaoArea = texto("A.Descricao");
    t.produto = texto("Produto");
    t.vasao = textoNumero(lista.campo(QStringLiteral("Vasao"))) + QLatin1Char(' ') + texto("Tv.Descricao");
    t.aviao = texto("Prefixo") + QStringLiteral(" (  ") + texto("Aviao") + QStringLiteral(" ) ");
    t.inicio = lista.dataHora(QStringLiteral("Primeiro"));
    return t;
}

TLocalizarTrabalho::TLocalizarTrabalho(TdmTabelas& dm, TDialogos& dialogos)
    : qrListaTrabalhos(dm.qrDML.nomeConexao()), dm_(dm), dialogos_(dialogos),
      processarEventos_([] { QCoreApplication::processEvents(); }) {
    // Only the statement is set here; the list stays closed until it is opened.
    qrListaTrabalhos.adicionar(QString::fromLatin1(selecaoListaTrabalhos));
}

void TLocalizarTrabalho::liberarVisualizacao() {
    liberarLeituras(leiturasVisualizacao);
    extensaoCarregada = TExtensao();
}

bool TLocalizarTrabalho::lerArquivo(const QString& idTrabalho) {
    // Freeing first means a failed read leaves no track at all, rather than the previous job's.
    liberarVisualizacao();
    bool numero = false;
    // An id that does not read as a whole number gives an empty path, which goes straight to the
    // notice without touching the disk.
    const qlonglong id = idTrabalho.trimmed().toLongLong(&numero);
    const std::string caminho = numero ? caminhoArquivoTrabalho(id) : std::string();
    // Events run while a long file loads, but not for every record: every few hundred keeps the
    // wait screen moving and costs the load nothing.
    std::size_t contador = 0;
    auto trilha = caminho.empty() ? std::nullopt : carregarTrilha(caminho, idTrabalho.toStdString(), [&] {
        // Events run after records 256, 512 and so on.
        if (++contador % 256 == 0 && processarEventos_) {
            processarEventos_();
        }
    });
    if (!trilha) {
        dialogos_.aviso(QString::fromUtf8(textoArquivoNaoEncontrado));
        return false;
    }
    // The readings are moved, so this object now owns them and trilha is left without them.
    leiturasVisualizacao = std::move(trilha->leituras);
    extensaoCarregada = trilha->extensao;
    return true;
}

void TLocalizarTrabalho::localizarNaLista(const QString& idTrabalho) {
    // The search runs from the last row back. Reaching the first row stops the loop, so when
    // nothing matches the list ends on its first row.
    qrListaTrabalhos.ultimo();
    while (!valoresIguais(qrListaTrabalhos.campo(QStringLiteral("T.IdTrabalho")), idTrabalho) &&
           !qrListaTrabalhos.inicio()) {
        qrListaTrabalhos.anterior();
    }
}

bool TLocalizarTrabalho::excluirTrabalhoAtualQueryTrabalhos() {
    // The question and the delete both read the current row, which does not move between them.
    const TConsulta& l = qrListaTrabalhos;
    const QString pergunta = perguntaExclusaoTrabalho(
        l.texto(QStringLiteral("Nome")), l.texto(QStringLiteral("A.Descricao")), l.texto(QStringLiteral("Produto")),
        textoPeriodo(l.campo(QStringLiteral("Primeiro")), l.campo(QStringLiteral("Ultimo"))));
    if (dialogos_.confirmar(pergunta) != TDialogos::confirmado) {
        return false;
    }
    // The list is not reopened here, so its rows still include the job until the caller reopens
    // it.
    excluirTrabalho(dm_, l.texto(QStringLiteral("T.IdTrabalho")));
    return true;
}

} // namespace aerolavra
