/*
 * Imports track files from a pen-drive as new jobs. For each file, lerArquivo reads the ten header
 * lines and the date of the first valid "$GPZDA" record. The file is then copied under a temporary
 * name into the jobs folder, and the job and its first phase are written in one database
 * transaction. The copy takes the job's file name just before commit. Any failure rolls back,
 * removes the copy and reopens the job and phase tables, and importarArquivos turns each exception
 * into that file's result so the remaining files still go on.
 */
#include "transfer/importacao.h"

#include <QDate>
#include <QDateTime>
#include <QSqlError>

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <sys/stat.h>

#include "gps/sentencas.h"
#include "track/arquivo_trabalho.h"
#include "track/cifra.h"
#include "transfer/avisos.h"
#include "transfer/copia.h"
#include "util/cp1252.h"
#include "util/data_hora.h"
#include "util/linhas.h"
#include "util/texto.h"

namespace aerolavra {

namespace {

// Header lines hold a record's text of 50 characters; anything much longer is no track file.
constexpr std::size_t limiteLinhaCabecalho = 4096;
// Header lines in order: cliente, area, piloto, dac, aviao, prefixo, produto, vasao, tipoVasao,
// largura, as lerArquivo maps them.
constexpr std::size_t linhasCabecalho = 10;

// A file that cannot be imported, with the reason the operator reads.
class ErroImportacao : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct TArquivoLido {
    QString cliente, area, piloto, dac, aviao, prefixo, produto;
    QVariant vasao, tipoVasao, largura; // null when the line is empty
    std::optional<TDataHora> data;      // of the first valid date record
};

// Header text is CP-1252 and is converted to UTF-8 before it becomes a QString.
QString texto(const std::string& linha) {
    return QString::fromStdString(cp1252ParaUtf8(linha));
}

// A number of the header, written with a point or a comma; an empty line is no value.
QVariant numero(const std::string& linha, bool inteiro, const char* nome) {
    // Example: " 12,5 " for vazão is trimmed and read with its comma as the decimal separator,
    // giving 12.5. "abc" throws, naming the field and quoting the value.
    const std::string_view valor = aparar(linha);
    if (valor.empty()) {
        return {};
    }
    if (inteiro) {
        if (const auto n = textoParaInteiro(valor)) {
            return *n;
        }
    } else if (const auto n = textoParaReal(ajustarSeparadorDecimal(valor))) {
        return *n;
    }
    throw ErroImportacao(std::string("cabeçalho inválido: ") + nome + " \"" + cp1252ParaUtf8(valor) + "\"");
}

TArquivoLido lerArquivo(const std::string& caminho, const std::function<void()>& aCadaBloco) {
    // The reader counts the lines it drops for passing the limit. The file is refused when that
    // happens before the ten header lines are in.
    TLeitorLinhas leitor(caminho, limiteLinhaCabecalho);
    if (!leitor.aberto()) {
        throw ErroImportacao("não foi possível abrir: " + textoErroSistema(leitor.erro()));
    }
    std::vector<std::string> cabecalho;
    TArquivoLido lido;
    std::string linha;
    std::size_t lidas = 0;
    while (leitor.proxima(linha)) {
        if (cabecalho.size() < linhasCabecalho) {
            if (leitor.longasDescartadas() > 0) {
                throw ErroImportacao("não é um arquivo de trabalho: linha longa demais no cabeçalho");
            }
            cabecalho.push_back(linha);
        }
        // Header lines decrypt to empty text, so only record lines can match "$GPZDA".
        if (!lido.data) {
            const std::string registro = descriptografar(linha);
            if (identificadorSentenca(registro) == "$GPZDA") {
                const TZDA zda(registro, true, "");
                // A date that is no day of the calendar is no date: the scan goes on.
                if (zda.isValida()) {
                    lido.data = lerData(zda.data());
                }
            }
        }
        // Scanning stops once both the header and a date are in. With no valid date, the whole
        // file is read.
        if (lido.data && cabecalho.size() == linhasCabecalho) {
            break;
        }
        // Every 4096 lines the callback lets the screen run during a long scan.
        if (++lidas % 4096 == 0 && aCadaBloco) {
            aCadaBloco();
        }
    }
    // Checked after the loop, so a read error is not taken for the end of the file.
    if (leitor.falhou()) {
        throw ErroImportacao("não foi possível ler: " + textoErroSistema(leitor.erro()));
    }
    if (cabecalho.size() < linhasCabecalho) {
        throw ErroImportacao(leitor.longasDescartadas() > 0
                                 ? "não é um arquivo de trabalho: linha longa demais no cabeçalho"
                                 : "não é um arquivo de trabalho: menos de 10 linhas de cabeçalho");
    }
    lido.cliente = texto(cabecalho[0]);
    lido.area = texto(cabecalho[1]);
    lido.piloto = texto(cabecalho[2]);
    lido.dac = texto(cabecalho[3]);
    lido.aviao = texto(cabecalho[4]);
    lido.prefixo = texto(cabecalho[5]);
    lido.produto = texto(cabecalho[6]);
    lido.vasao = numero(cabecalho[7], false, "vazão");
    lido.tipoVasao = numero(cabecalho[8], true, "tipo de vazão");
    lido.largura = numero(cabecalho[9], false, "largura da faixa");
    return lido;
}

// The lookups return a key as text. One that is not a whole number aborts the import and names the
// record.
int chave(const QString& texto, const char* registro) {
    bool ok = false;
    const int valor = texto.toInt(&ok);
    if (!ok) {
        throw ErroImportacao(std::string("não foi possível criar ") + registro);
    }
    return valor;
}

QString erroBanco(const QSqlDatabase& banco) {
    return banco.lastError().text();
}

// One file, whole or not at all; the new job's number.
std::int64_t importarArquivo(TdmTabelas& dm, const std::string& caminho, const std::function<void()>& aCadaBloco) {
    const TArquivoLido lido = lerArquivo(caminho, aCadaBloco);
    // The phase is dated at midnight of the record's day, or now when no date record was found.
    const QDateTime data = lido.data ? QDateTime(QDate(lido.data->ano, lido.data->mes, lido.data->dia), QTime(0, 0))
                                     : QDateTime::currentDateTime();

    const std::string pasta = pastaTrabalhos();
    if (!garantirPasta(pasta)) {
        throw ErroImportacao("não foi possível criar a pasta " + pasta);
    }
    TCopiaTemporaria copia;
    // The copy is made before the transaction opens. A failed copy throws with its temporary
    // already gone.
    if (!copia.copiar(caminho, pasta, aCadaBloco)) {
        throw ErroImportacao(copia.erro());
    }

    QSqlDatabase banco = dm.adoConexao();
    if (!banco.transaction()) {
        throw ErroImportacao("banco de dados: " + erroBanco(banco).toStdString());
    }
    try {
        const int idTrabalho = dm.proximaChave(QStringLiteral("TRABALHO"), QStringLiteral("IDTRABALHO"));
        const int idAviao = chave(dm.obterIdAviao(lido.aviao, lido.prefixo), "o avião");
        const int idPiloto = chave(dm.obterIdPiloto(lido.piloto, lido.dac), "o piloto");
        const int idArea = chave(dm.obterIdArea(lido.cliente, lido.area), "a área");

        TTabela& trabalho = dm.tbTrabalho;
        // The job row comes first and then its phase row, each appended and saved. The phase
        // repeats the job's plane and pilot.
        trabalho.acrescentar();
        trabalho.definirCampo(QStringLiteral("IdTrabalho"), idTrabalho);
        trabalho.definirCampo(QStringLiteral("Produto"), lido.produto);
        trabalho.definirCampo(QStringLiteral("IdTipoVasao"), lido.tipoVasao);
        trabalho.definirCampo(QStringLiteral("Vasao"), lido.vasao);
        trabalho.definirCampo(QStringLiteral("IdAviao"), idAviao);
        trabalho.definirCampo(QStringLiteral("IdPiloto"), idPiloto);
        trabalho.definirCampo(QStringLiteral("LarguraFaixa"), lido.largura);
        trabalho.definirCampo(QStringLiteral("IdArea"), idArea);
        trabalho.gravar();

        TTabela& fase = dm.tbFaseTrabalho;
        fase.acrescentar();
        fase.definirCampo(QStringLiteral("IdFaseTrabalho"),
                          dm.proximaChave(QStringLiteral("FaseTrabalho"), QStringLiteral("IdFaseTrabalho")));
        fase.definirCampo(QStringLiteral("IdTrabalho"), idTrabalho);
        fase.definirCampo(QStringLiteral("Idaviao"), idAviao);
        fase.definirCampo(QStringLiteral("IdPiloto"), idPiloto);
        fase.definirCampo(QStringLiteral("Data"), data);
        fase.gravar();

        // The file is in place before the job is: a crash in between leaves a file that no job
        // names, never a job without its file.
        if (!copia.colocar(caminhoArquivoTrabalho(idTrabalho))) {
            throw ErroImportacao(copia.erro());
        }
        // A failed commit also reaches the catch, and there descartar deletes the file already
        // placed.
        if (!banco.commit()) {
            throw ErroImportacao("banco de dados: " + erroBanco(banco).toStdString());
        }
        return idTrabalho;
    } catch (...) {
        // descartar removes the temporary or the placed file, whichever the copy still holds.
        banco.rollback();
        copia.descartar();
        // The table objects read the rows that were rolled back: read them again.
        dm.tbFaseTrabalho.fechar();
        dm.tbTrabalho.fechar();
        dm.tbTrabalho.abrir();
        dm.tbFaseTrabalho.abrir();
        // Rethrown so that importarArquivos records the reason against this file.
        throw;
    }
}

} // namespace

std::vector<std::string> listarArquivosImportacao(const std::string& pasta,
                                                  const ProcessarMensagens& processarMensagens) {
    std::vector<std::string> encontrados;
    listarArquivos("*.RTV", pasta, true, encontrados, processarMensagens);
    // Entries that cannot be stat'ed or are not regular files are dropped. stat follows links, so
    // a link to a regular file stays.
    std::erase_if(encontrados, [](const std::string& caminho) {
        struct stat info {};
        return ::stat(caminho.c_str(), &info) != 0 || !S_ISREG(info.st_mode);
    });
    return encontrados;
}

bool TRelatorioImportacao::sucesso() const {
    // An empty list counts as success.
    for (const TResultadoImportacao& r : arquivos) {
        if (!r.importado()) {
            return false;
        }
    }
    return true;
}

TRelatorioImportacao importarArquivos(TdmTabelas& dm, const std::vector<std::string>& arquivos,
                                      const TProgresso& progresso) {
    TRelatorioImportacao relatorio;
    const auto avancar = [&](std::size_t feitos) {
        if (progresso) {
            progresso(feitos, arquivos.size());
        }
    };
    // Progress follows the export's pattern: 0 at the start, i during file i, and i + 1 after it.
    avancar(0);
    // Fresh rows of the jobs and their phases, as the screens would see them.
    dm.tbFaseTrabalho.fechar();
    dm.tbTrabalho.fechar();
    dm.tbTrabalho.abrir();
    dm.tbFaseTrabalho.abrir();
    for (std::size_t i = 0; i < arquivos.size(); ++i) {
        TResultadoImportacao resultado{arquivos[i], 0, {}};
        try {
            resultado.idTrabalho = importarArquivo(dm, arquivos[i], [&] { avancar(i); });
        } catch (const std::exception& erro) {
            // An exception with no text still leaves a reason to show.
            resultado.erro = erro.what();
            if (resultado.erro.empty()) {
                resultado.erro = "falha desconhecida";
            }
        }
        relatorio.arquivos.push_back(std::move(resultado));
        avancar(i + 1);
    }
    return relatorio;
}

QString avisoFalhaImportacao(const TResultadoImportacao& resultado) {
    return QString::fromUtf8(avisoFalhaPenDrive) + QLatin1Char('\n') +
           QString::fromStdString(std::filesystem::path(resultado.arquivo).filename().string());
}

} // namespace aerolavra
