/*
 * Gathers a job's records from the database and then works out when each of its phases was flown
 * from its track file. lerDadosTrabalho runs three queries on the data module's connection: the
 * live job with its pilot, the declination setting, and the job's live phases. It leaves the
 * phases' times empty. preencherHorarios then reads the track file through lerFasesArquivo, pairs
 * the file's phases with the database's, appends file phases that paired with none, and fills the
 * times. It must run after lerDadosTrabalho, because the pairing works on the phases that call put
 * in.
 */
#include "report/dados_trabalho.h"

#include <QFileInfo>
#include <QTimeZone>

#include <fstream>

#include "gps/sentencas.h"
#include "records/colunas.h"
#include "records/conjunto_dados.h"
#include "records/nome_trabalho.h"
#include "track/cifra.h"
#include "util/cp1252.h"

namespace aerolavra {

namespace {

// A null field gives 0.0. It is used for the swath width, the overspray and the declination
// setting.
double numero(const QVariant& valor) {
    return valor.isNull() ? 0.0 : valor.toDouble();
}

// "dd/mm/yyyy hh:mm:ss" or "dd/mm/yyyy" of a phase line.
QDateTime dataLinhaFase(const std::string& texto) {
    const QString t = QString::fromStdString(texto).trimmed();
    // The first format that parses wins. A line with a time of day matches one of the first two
    // formats. A date-only line matches one of the last two and gets midnight, which
    // preencherHorarios reads as "no time known".
    for (const char* formato : {"dd/MM/yyyy HH:mm:ss", "d/M/yyyy H:mm:ss", "dd/MM/yyyy", "d/M/yyyy"}) {
        const QDateTime d = QDateTime::fromString(t, QString::fromLatin1(formato));
        if (d.isValid()) {
            return d;
        }
    }
    // An invalid QDateTime when no format fits; callers test isValid.
    return {};
}

// The date and UTC time of a receiver date record.
QDateTime dataRegistroZDA(const TZDA& zda) {
    // Each part is separate text. A part that is not numeric converts to 0, which makes the date
    // invalid and drops the record.
    const QDate dia(QString::fromStdString(std::string(zda.ano())).toInt(),
                    QString::fromStdString(std::string(zda.mes())).toInt(),
                    QString::fromStdString(std::string(zda.dia())).toInt());
    const QString hora = QString::fromStdString(std::string(zda.hora()));
    // Only the first six characters are read as HHmmss, so a fraction of a second is dropped:
    // "123045.00" gives 12:30:45.
    const QTime tempo = QTime::fromString(hora.left(6), QStringLiteral("HHmmss"));
    if (!dia.isValid() || !tempo.isValid()) {
        return {};
    }
    // The receiver's clock is UTC. preencherHorarios prints these times with the " UTC" suffix.
    return QDateTime(dia, tempo, QTimeZone::utc());
}

QString hora(const QDateTime& d, bool utc) {
    // The time is printed as held, without changing zone; the flag only adds the suffix. For
    // example, 12:30:45 with utc true gives "12:30:45 UTC".
    return d.toString(QStringLiteral("HH:mm:ss")) + (utc ? QStringLiteral(" UTC") : QString());
}

} // namespace

std::optional<TDadosTrabalho> lerDadosTrabalho(TdmTabelas& dm, std::int64_t idTrabalho) {
    const QString conexao = dm.adoConexao().connectionName();
    TConsulta lista(conexao);
    // The left join keeps a job that has no matching pilot row.
    lista.adicionar(QStringLiteral("select L.*, P.Nome as NomePiloto, P.DAC as DacPiloto"));
    lista.adicionar(QStringLiteral("from ListaUltimoTrabalho L left join Piloto P on P.IdPiloto = L.IdPiloto"));
    // The view's column name holds a dot, so it is quoted.
    lista.adicionar(QStringLiteral("where L.\"T.IdTrabalho\" = :id"));
    lista.parametro(QStringLiteral("id"), QVariant::fromValue<qlonglong>(idTrabalho));
    lista.abrir();
    // No row means no live job with that key, so the caller gets nothing rather than empty
    // records.
    if (lista.vazio()) {
        return std::nullopt;
    }
    TDadosTrabalho d;
    d.idTrabalho = idTrabalho;
    d.cliente = lista.texto(QStringLiteral("Nome"));
    d.area = lista.texto(QStringLiteral("A.Descricao"));
    d.produto = lista.texto(QStringLiteral("Produto"));
    d.vasao = textoNumero(lista.campo(QStringLiteral("Vasao")));
    d.tipoVasao = lista.texto(QStringLiteral("Tv.Descricao"));
    d.aviao = lista.texto(QStringLiteral("Aviao"));
    d.prefixo = lista.texto(QStringLiteral("Prefixo"));
    d.piloto = lista.texto(QStringLiteral("NomePiloto"));
    d.dac = lista.texto(QStringLiteral("DacPiloto"));
    d.largura = numero(lista.campo(QStringLiteral("LarguraFaixa")));
    d.overspray = numero(lista.campo(QStringLiteral("OverSpray")));
    d.primeiro = lista.dataHora(QStringLiteral("Primeiro"));
    lista.fechar();

    TConsulta hardware(conexao);
    hardware.adicionar(QStringLiteral("select RumoMagnetico from Hardware"));
    hardware.abrir();
    // Only the first Hardware row is read, and its value is rounded to whole degrees. With no row,
    // the declination is 0.
    d.declinacao = hardware.vazio() ? 0 : qRound(numero(hardware.campo(QStringLiteral("RumoMagnetico"))));
    hardware.fechar();

    TConsulta fases(conexao);
    fases.adicionar(QStringLiteral("select IdFaseTrabalho, Data from FaseTrabalhoAtivo"));
    // Ordered by key. The pairing by position in preencherHorarios takes the phases in this order.
    fases.adicionar(QStringLiteral("where IdTrabalho = :id order by IdFaseTrabalho"));
    fases.parametro(QStringLiteral("id"), QVariant::fromValue<qlonglong>(idTrabalho));
    fases.abrir();
    for (fases.primeiro(); !fases.fim(); fases.proximo()) {
        d.fases.push_back({fases.campo(QStringLiteral("IdFaseTrabalho")).toLongLong(),
                           fases.dataHora(QStringLiteral("Data")),
                           {},
                           {}});
    }
    fases.fechar();
    return d;
}

// Phase lines are plain text and each one opens a new phase, even one whose key repeats. Every
// other line is deciphered and kept only when it gives a valid receiver date record, which widens
// the current phase's span.
std::vector<TFaseArquivo> lerFasesArquivo(const std::string& caminho) {
    std::vector<TFaseArquivo> fases;
    std::ifstream arquivo(caminho, std::ios::binary);
    if (!arquivo) {
        return fases;
    }
    const auto atual = [&]() -> TFaseArquivo& {
        if (fases.empty()) {
            fases.emplace_back(); // records before any phase line
        }
        return fases.back();
    };
    for (std::string linha; std::getline(arquivo, linha);) {
        // Drops a carriage return so files with CRLF line ends read the same.
        if (!linha.empty() && linha.back() == '\r') {
            linha.pop_back();
        }
        // Field 1 is the date, converted from cp1252, and field 6 is the phase key. A short line
        // or an unreadable key leaves the date invalid or the key 0.
        if (linha.starts_with("$GDGPS,")) {
            const TVetorString campos = dividirTexto(linha, ',');
            TFaseArquivo fase;
            if (campos.size() > 1) {
                fase.data = dataLinhaFase(cp1252ParaUtf8(campos[1]));
            }
            if (campos.size() > 6) {
                fase.idFaseTrabalho = textoParaInteiro(campos[6]).value_or(0);
            }
            fases.push_back(fase);
            continue;
        }
        // A line that does not decipher to a receiver date record is skipped.
        const std::string texto = descriptografar(linha);
        if (texto.empty() || identificadorSentenca(texto) != "$GPZDA") {
            continue;
        }
        const TZDA zda(texto, true, "");
        if (!zda.isValida()) {
            continue;
        }
        const QDateTime data = dataRegistroZDA(zda);
        if (!data.isValid()) {
            continue;
        }
        TFaseArquivo& fase = atual();
        // The first record of a stretch sets its start and each later one moves its end. A stretch
        // with a single record starts and ends at the same time.
        if (!fase.primeiraDataReceptor.isValid()) {
            fase.primeiraDataReceptor = data;
        }
        fase.ultimaDataReceptor = data;
    }
    return fases;
}

void preencherHorarios(TDadosTrabalho& dados, const std::string& caminhoTrilha) {
    std::vector<TFaseArquivo> arquivo = lerFasesArquivo(caminhoTrilha);
    const QDateTime gravadoEm = QFileInfo(QString::fromStdString(caminhoTrilha)).lastModified();

    // Which phase of the file each phase of the database is.
    std::vector<int> par(dados.fases.size(), -1);
    std::vector<bool> usada(arquivo.size(), false);
    bool algumaPorChave = false;
    // First pass, by key. Each file phase goes to at most one database phase: the first unused
    // file phase with the same nonzero key.
    for (std::size_t i = 0; i < dados.fases.size(); ++i) {
        for (std::size_t j = 0; j < arquivo.size(); ++j) {
            if (!usada[j] && arquivo[j].idFaseTrabalho != 0 &&
                arquivo[j].idFaseTrabalho == dados.fases[i].idFaseTrabalho) {
                par[i] = static_cast<int>(j);
                usada[j] = true;
                algumaPorChave = true;
                break;
            }
        }
    }
    // By position only when no key matched at all and the counts agree. For example, database keys
    // 10, 11 and 12 against a file with keys 4, 5 and 6 pair 0-0, 1-1 and 2-2. A file with records
    // before its first phase line has one more phase, so it never pairs this way.
    if (!algumaPorChave && arquivo.size() == dados.fases.size()) {
        // An imported job: its phases were numbered on another panel.
        for (std::size_t i = 0; i < par.size(); ++i) {
            par[i] = static_cast<int>(i);
            usada[i] = true;
        }
    }
    // par grows in step with dados.fases, so index i keeps naming the same phase in both.
    for (std::size_t j = 0; j < arquivo.size(); ++j) {
        if (!usada[j]) {
            dados.fases.push_back({0, arquivo[j].data, {}, {}});
            par.push_back(static_cast<int>(j));
        }
    }

    for (std::size_t i = 0; i < dados.fases.size(); ++i) {
        TFaseTrabalho& fase = dados.fases[i];
        // A database phase with no file phase keeps empty times.
        if (par[i] < 0) {
            continue;
        }
        const TFaseArquivo& a = arquivo[static_cast<std::size_t>(par[i])];
        // Whether the paired phase is the file's last, not whether it is the database's last.
        const bool ultima = static_cast<std::size_t>(par[i]) + 1 == arquivo.size();
        if (a.primeiraDataReceptor.isValid()) {
            fase.inicio = hora(a.primeiraDataReceptor, true);
            fase.fim = hora(a.ultimaDataReceptor, true);
            continue;
        }
        // A phase line dated at midnight carries the receiver's date without a time of day.
        if (a.data.isValid() && a.data.time() != QTime(0, 0)) {
            fase.inicio = hora(a.data, false);
        }
        // The file's last write is the last phase's end only while it is plainly that flight's: a
        // file copied from a pen-drive carries the day of the copy.
        if (ultima && gravadoEm.isValid() && a.data.isValid() && gravadoEm >= a.data &&
            gravadoEm <= a.data.addDays(1)) {
            fase.fim = hora(gravadoEm, false);
        }
    }
}

// The date and the names are put together by nomeBaseTrabalho.
QString nomeBaseCopia(const TDadosTrabalho& dados) {
    return nomeBaseTrabalho(dados.primeiro, dados.cliente, dados.area, dados.produto);
}

} // namespace aerolavra
