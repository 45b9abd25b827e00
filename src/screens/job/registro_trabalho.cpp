/*
 * Turns the current database rows into the track file's header and phase fields, and writes a
 * job's completion back. Every field passes through textoExibicao, so the file shows values the
 * way the screens do, and is then converted from UTF-8 to Windows-1252. gravarConclusao reuses the
 * shared DML query object, closing and clearing it before each statement, and reports how many
 * rows each update changed.
 */
#include "screens/job/registro_trabalho.h"

#include "util/cp1252.h"
#include "util/pastas.h"
#include "util/sistema.h"
#include "util/texto.h"

namespace aerolavra {

namespace {

// Reads the named column of the table's current row, formats it as textoExibicao does and converts
// it to Windows-1252. The column name is passed as Latin-1.
std::string campo(const TConjuntoDados& tabela, const char* nome) {
    return utf8ParaCp1252(textoExibicao(tabela.campo(QString::fromLatin1(nome))).toStdString());
}

} // namespace

QString textoExibicao(const QVariant& valor) {
    // A null variant and an invalid variant both give an empty string, so a missing field writes
    // an empty line.
    if (valor.isNull() || !valor.isValid()) {
        return {};
    }
    switch (valor.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return QString::fromStdString(realParaTexto(valor.toDouble()));
    case QMetaType::QDateTime: {
        const QDateTime data = valor.toDateTime();
        // Only a time of exactly 00:00:00 drops the time part; one second past midnight already
        // gives the full form with hh:mm:ss.
        return data.time() == QTime(0, 0) ? data.toString(QStringLiteral("dd/MM/yyyy"))
                                          : data.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    }
    default:
        return valor.toString();
    }
}

// The ten values are positional, so their order here must match CabecalhoTrabalho's members.
// Swapping two entries would swap those header lines in the file.
CabecalhoTrabalho cabecalhoDoBanco(TdmTabelas& dm) {
    return {campo(dm.tbCliente, "Nome"),         campo(dm.tbArea, "Descricao"), campo(dm.tbPiloto, "Nome"),
            campo(dm.tbPiloto, "DAC"),           campo(dm.tbAviao, "Aviao"),    campo(dm.tbAviao, "Prefixo"),
            campo(dm.tbTrabalho, "Produto"),     campo(dm.tbTrabalho, "Vasao"), campo(dm.tbTrabalho, "IdTipoVasao"),
            campo(dm.tbTrabalho, "LarguraFaixa")};
}

DadosFase faseDoBanco(TdmTabelas& dm, int atraso) {
    DadosFase fase;
    // An invalid QDateTime, such as one read from an empty column, gives an empty phase date
    // instead of being formatted.
    const QDateTime data = dm.tbFaseTrabalho.dataHora(QStringLiteral("Data"));
    fase.data = data.isValid() ? utf8ParaCp1252(textoExibicao(data).toStdString()) : std::string();
    fase.atraso = atraso;
    fase.computador = identificacaoComputador();
    fase.versao = versaoSistema();
    fase.idFaseTrabalho = dm.tbFaseTrabalho.campo(QStringLiteral("IdFaseTrabalho")).toLongLong();
    fase.larguraFaixa = campo(dm.tbTrabalho, "LarguraFaixa");
    return fase;
}

ResultadoConclusao gravarConclusao(TdmTabelas& dm, int percentualOverSpray, const std::optional<QDateTime>& dataGPS) {
    ResultadoConclusao resultado;
    // The shared DML query may still hold an earlier statement and its parameters. Closing and
    // clearing it first keeps them out of this update.
    TConsulta& q = dm.qrDML;
    q.fechar();
    q.limpar();
    q.adicionar(QStringLiteral("update Trabalho"));
    q.adicionar(QStringLiteral("set overspray = :overspray1"));
    // A job's OverSpray is empty until its first completion: it reads as 0, and a comparison
    // with an empty value would never let the first overspray be stored.
    q.adicionar(QStringLiteral("where coalesce(overspray, 0) <> :overspray2"));
    q.adicionar(QStringLiteral("  and idtrabalho = :id"));
    // The same value is bound under two names because the set clause and the where clause each
    // have their own placeholder.
    q.parametro(QStringLiteral("overspray1"), percentualOverSpray);
    q.parametro(QStringLiteral("overspray2"), percentualOverSpray);
    q.parametro(QStringLiteral("id"), dm.tbTrabalho.campo(QStringLiteral("IdTrabalho")));
    // If OverSpray is already 20 and 20 is passed, no row matches and trabalhosAlterados is 0. An
    // empty OverSpray with 0 passed also stays empty, since coalesce makes it 0.
    resultado.trabalhosAlterados = q.executar();

    // With no receiver date, the phase row is left alone and fasesAlteradas stays 0.
    if (dataGPS) {
        q.fechar();
        q.limpar();
        q.adicionar(QStringLiteral("update fasetrabalho"));
        q.adicionar(QStringLiteral("set Data = :data1"));
        // "Data is null" is tested on its own because a comparison with null is never true, so a
        // first date could never be stored without it.
        q.adicionar(QStringLiteral("where (Data is null or Data <> :data2)"));
        q.adicionar(QStringLiteral("  and idFaseTrabalho = :id"));
        q.parametro(QStringLiteral("data1"), *dataGPS);
        q.parametro(QStringLiteral("data2"), *dataGPS);
        q.parametro(QStringLiteral("id"), dm.tbFaseTrabalho.campo(QStringLiteral("IdFaseTrabalho")));
        resultado.fasesAlteradas = q.executar();
    }
    return resultado;
}

} // namespace aerolavra
