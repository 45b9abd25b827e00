/*
 * Runs the three-page new-job wizard over the data module's table objects. abrir opens the job and
 * phase tables, appends an unsaved job row with its key, and puts the aircraft, pilot, client and
 * area tables on the initial choices. proximo and anterior move between pages, and mover, novo and
 * excluir change the current rows the job will take. While the job table is in insertion state,
 * pendente, tipoVasao, escolherTipoVasao and confirmar act on that row. confirmar checks the third
 * page's texts, then gravarTrabalho copies the current rows' keys and the typed values into the
 * row and stores it with its first phase in one transaction.
 */
#include "screens/wizard/novo_trabalho.h"

#include <QLocale>
#include <QSqlError>

#include <cmath>

namespace aerolavra {

namespace {

// Field that excluir sets to "S" to mark a record as deleted.
const QString campoDeletado = QStringLiteral("Deletado");

// The process's number format, without thousands separators either way: the operator types
// digits and one decimal separator.
QLocale formatoNumero() {
    QLocale formato;
    // Rejecting group separators makes text that contains the locale's group separator fail to
    // parse, rather than be read as a larger number.
    formato.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    return formato;
}

// Parses in that format and gives nullopt for unparsable text and for any non-finite result, so
// later checks and stores see only finite values.
std::optional<double> lerNumero(const QString& texto) {
    bool ok = false;
    const double valor = formatoNumero().toDouble(texto, &ok);
    if (!ok || !std::isfinite(valor)) {
        return std::nullopt;
    }
    return valor;
}

// Built from the GPS date and time fields. An invalid part, such as month 0 before any fix, makes
// the whole value invalid, and the system's current time is used instead.
QDateTime dataHora(const TDataHora& data) {
    const QDateTime valor(QDate(data.ano, data.mes, data.dia), QTime(data.hora, data.minuto, data.segundo));
    // A phase is never stored without its date.
    return valor.isValid() ? valor : QDateTime::currentDateTime();
}

} // namespace

TNovoTrabalho::TNovoTrabalho(TdmTabelas& dm, TEstadoTelas& telas, TEstadoGravacao& gravacao, TDialogos& dialogos,
                             TNavegacao& navegacao)
    : dm_(dm), telas_(telas), gravacao_(gravacao), dialogos_(dialogos), navegacao_(navegacao) {}

// Examples: "abc" gives nullopt and is invalid; "0" and "-3" are invalid; "12,5" in a comma locale
// gives 12.5 and passes.
bool TNovoTrabalho::valorInvalido(const QString& texto) {
    const std::optional<double> valor = lerNumero(texto);
    return !valor || *valor <= 0;
}

QString TNovoTrabalho::textoNumero(double valor) {
    // FloatingPointShortest writes the fewest digits that read back as the same double: 12.5 gives
    // "12,5" and 3.0 gives "3" in a comma locale.
    return formatoNumero().toString(valor, 'f', QLocale::FloatingPointShortest);
}

void TNovoTrabalho::localizarPorId(TTabela& tabela, const QString& campoChave, const QVariant& chave) {
    // Reopening re-reads the table, so a row stored since it was last opened can be found by
    // localizar.
    tabela.fechar();
    tabela.abrir();
    if (!tabela.localizar(campoChave, chave)) {
        tabela.ultimo();
    }
}

void TNovoTrabalho::abrir() {
    pagina_ = 1;
    TTabela& trabalho = dm_.tbTrabalho;
    dm_.tbFaseTrabalho.fechar();
    trabalho.fechar(); // a row left behind by an earlier showing goes with it
    trabalho.abrir();
    dm_.tbFaseTrabalho.abrir();

    TValoresIniciais& iniciais = telas_.valoresIniciais;
    // In "Go to" mode the values already in telas_.valoresIniciais are kept. With no stored job,
    // whatever those values hold is used as well.
    if (!trabalho.vazio() && !telas_.modoNavegacao) {
        trabalho.ultimo(); // the newest job
        iniciais = lerValoresIniciais(trabalho);
    }
    // The row is appended only after the newest job was read, so the read sees a stored row rather
    // than the blank new one.
    acrescentarTrabalho(iniciais.idTipoVasaoInicial);
    localizarPorId(dm_.tbAviao, QStringLiteral("IdAviao"), iniciais.idAviaoInicial);
    localizarPorId(dm_.tbPiloto, QStringLiteral("IdPiloto"), iniciais.idPilotoInicial);
    localizarAreaInicial();
    produto_ = iniciais.produtoInicial;
    // The numbers become texts for the keyboard boxes. confirmar parses them back with the same
    // format.
    larguraFaixa_ = textoNumero(iniciais.larguraFaixaInicial);
    vasao_ = textoNumero(iniciais.vasaoInicial);
}

void TNovoTrabalho::acrescentarTrabalho(const QVariant& idTipoVasao) {
    TTabela& trabalho = dm_.tbTrabalho;
    // acrescentar leaves the job table in insertion state, which is the state pendente() tests.
    trabalho.acrescentar();
    // The key is fixed now: the first phase, the job screen and the track file's name use it.
    trabalho.definirCampo(QStringLiteral("IdTrabalho"),
                          dm_.proximaChave(QStringLiteral("TRABALHO"), QStringLiteral("IDTRABALHO")));
    trabalho.definirCampo(QStringLiteral("IdTipoVasao"), idTipoVasao);
}

// The client that owns the area of the initial choices, with that area; the last client with its
// first area when no live client's areas hold it.
void TNovoTrabalho::localizarAreaInicial() {
    TTabela& clientes = dm_.tbCliente;
    TTabela& areas = dm_.tbArea;
    const int idArea = telas_.valoresIniciais.idAreaInicial;
    // A query on the area table's connection finds the area's client. No row, such as for an area
    // absent from AreaAtivo, leaves idCliente null and leads to the fallback.
    TConsulta dono(dm_.tbArea.nomeConexao());
    dono.adicionar(QStringLiteral("SELECT IdCliente FROM AreaAtivo WHERE IdArea = :idArea"));
    dono.parametro(QStringLiteral("idArea"), idArea);
    dono.abrir();
    const QVariant idCliente = dono.vazio() ? QVariant() : dono.campo(QStringLiteral("IdCliente"));
    dono.fechar();

    clientes.fechar();
    clientes.abrir();
    areas.fechar();
    areas.abrir();
    if (!idCliente.isNull() && clientes.localizar(QStringLiteral("IdCliente"), idCliente)) {
        // The result is not checked. If the area is not found, the area table stays on the row its
        // reopening left it on.
        areas.localizar(QStringLiteral("IdArea"), idArea);
        return;
    }
    clientes.ultimo();
    areas.primeiro();
}

QString TNovoTrabalho::titulo() const {
    // Any page other than 1 or 2, including 3, gets "Trabalho".
    switch (pagina_) {
    case 1:
        return QStringLiteral("Avi\u00e3o / Piloto");
    case 2:
        return QStringLiteral("Cliente / \u00c1rea");
    default:
        return QStringLiteral("Trabalho");
    }
}

void TNovoTrabalho::anterior() {
    // From page 3 back to 2; from page 2, or page 1, to 1.
    pagina_ = pagina_ == 3 ? 2 : 1;
}

void TNovoTrabalho::proximo() {
    // On page 3 nothing happens, because there is no next page there.
    if (pagina_ == 1) {
        if (dm_.tbAviao.vazio() || dm_.tbPiloto.vazio()) {
            dialogos_.aviso(QStringLiteral("Efetue o cadastro do Avi\u00e3o e/ou Piloto"));
            return;
        }
        pagina_ = 2;
    } else if (pagina_ == 2) {
        if (dm_.tbCliente.vazio() || dm_.tbArea.vazio()) {
            dialogos_.aviso(QStringLiteral("Efetue o cadastro do Cliente e/ou \u00c1rea"));
            return;
        }
        pagina_ = 3;
    }
}

TTabela& TNovoTrabalho::tabela(TRegistro registro) const {
    switch (registro) {
    case TRegistro::aviao:
        return dm_.tbAviao;
    case TRegistro::piloto:
        return dm_.tbPiloto;
    case TRegistro::cliente:
        return dm_.tbCliente;
    case TRegistro::area:
        // Area shares the return after the switch, which also covers any value outside the four.
        break;
    }
    return dm_.tbArea;
}

void TNovoTrabalho::mover(TRegistro registro, bool adiante) {
    TTabela& lista = tabela(registro);
    if (adiante) {
        lista.proximo();
    } else {
        lista.anterior();
    }
    if (registro == TRegistro::cliente) {
        // The area table is reopened so it is read again once the current client has changed.
        dm_.tbArea.fechar();
        dm_.tbArea.abrir();
    }
}

// A pointer to a TNavegacao member lets the four record forms share one path. The form answers the
// stored key, or 0.
int TNovoTrabalho::cadastrarNovo(int (TNavegacao::*formulario)(), TTabela& lista, const QString& campoChave) {
    const int chave = (navegacao_.*formulario)();
    // 0 leaves the list on its current row.
    if (chave != 0) {
        localizarPorId(lista, campoChave, chave);
    }
    return chave;
}

int TNovoTrabalho::novo(TRegistro registro) {
    switch (registro) {
    case TRegistro::aviao:
        return cadastrarNovo(&TNavegacao::cadastrarAviao, dm_.tbAviao, QStringLiteral("IdAviao"));
    case TRegistro::piloto:
        return cadastrarNovo(&TNavegacao::cadastrarPiloto, dm_.tbPiloto, QStringLiteral("IdPiloto"));
    case TRegistro::cliente: {
        // The area key is taken before the client form runs. If the form is cancelled, the area
        // table is reopened on that area, or on its last row when the area is gone.
        const QVariant areaAtual = dm_.tbArea.campo(QStringLiteral("IdArea"));
        const int chave = cadastrarNovo(&TNavegacao::cadastrarCliente, dm_.tbCliente, QStringLiteral("IdCliente"));
        if (chave == 0) {
            localizarPorId(dm_.tbArea, QStringLiteral("IdArea"), areaAtual);
        }
        return chave;
    }
    case TRegistro::area:
        break;
    }
    // An area belongs to a client, so with no clients the form is not shown and 0 is returned.
    if (dm_.tbCliente.vazio()) {
        dialogos_.aviso(QStringLiteral("Efetue primeiro o cadastro do Cliente"));
        return 0;
    }
    return cadastrarNovo(&TNavegacao::cadastrarArea, dm_.tbArea, QStringLiteral("IdArea"));
}

QString TNovoTrabalho::perguntaExclusao(TRegistro registro) const {
    const TTabela& lista = tabela(registro);
    QString detalhe;
    switch (registro) {
    case TRegistro::aviao:
        detalhe = QStringLiteral("Avi\u00e3o: ") + lista.texto(QStringLiteral("Aviao")) + QStringLiteral(" ( ") +
                  lista.texto(QStringLiteral("Prefixo")) + QStringLiteral(" )");
        break;
    case TRegistro::piloto:
        detalhe = QStringLiteral("Piloto: ") + lista.texto(QStringLiteral("Nome")) + QStringLiteral(" ( ") +
                  lista.texto(QStringLiteral("DAC")) + QStringLiteral(" )");
        break;
    case TRegistro::cliente:
        detalhe = QStringLiteral("Cliente: ") + lista.texto(QStringLiteral("Nome"));
        break;
    case TRegistro::area:
        detalhe = QStringLiteral("\u00c1rea: ") + lista.texto(QStringLiteral("Descricao"));
        break;
    }
    // The two CRs put the record's detail two line breaks below the question.
    return QStringLiteral("Tem certeza que deseja excluir ?\r\r") + detalhe;
}

void TNovoTrabalho::excluir(TRegistro registro) {
    TTabela& lista = tabela(registro);
    // An empty list, or any answer other than confirmado, leaves the table untouched.
    if (lista.vazio() || dialogos_.confirmar(perguntaExclusao(registro)) != TDialogos::confirmado) {
        return;
    }
    // Only marked: the row stays in its table, and a client's areas and jobs stay as they are.
    lista.editar();
    lista.definirCampo(campoDeletado, QStringLiteral("S"));
    lista.gravar();
    lista.fechar();
    lista.abrir();
    lista.primeiro();
}

void TNovoTrabalho::digitarProduto() {
    // The last two arguments ask for the alphanumeric keyboard without a decimal point. A
    // cancelled keyboard answers nullopt and keeps the old text.
    if (auto texto = dialogos_.teclado(titulo(), QStringLiteral("Produto"), produto_, true, false)) {
        produto_ = *texto;
    }
}

void TNovoTrabalho::digitarLarguraFaixa() {
    // Numeric keyboard with a decimal point. The same holds for the flow rate below.
    if (auto texto = dialogos_.teclado(titulo(), QStringLiteral("Largura da Faixa"), larguraFaixa_, false, true)) {
        larguraFaixa_ = *texto;
    }
}

void TNovoTrabalho::digitarVasao() {
    if (auto texto = dialogos_.teclado(titulo(), QStringLiteral("Vaz\u00e3o"), vasao_, false, true)) {
        vasao_ = *texto;
    }
}

QStringList TNovoTrabalho::tiposVasao() const {
    QStringList descricoes;
    TTabela& tipos = dm_.tbTipoVasao;
    // Walks every row, which moves the table's cursor even though the method is const.
    for (tipos.primeiro(); !tipos.fim(); tipos.proximo()) {
        descricoes << tipos.texto(QStringLiteral("Descricao"));
    }
    // Put back on the first row so the table is not left past its end.
    tipos.primeiro();
    return descricoes;
}

QString TNovoTrabalho::tipoVasao() const {
    // Empty with no pending row, so the check in confirmar cannot pass.
    return pendente() ? dm_.tbTrabalho.texto(QStringLiteral("DescricaoTipoVasao")) : QString();
}

void TNovoTrabalho::escolherTipoVasao(const QString& descricao) {
    if (pendente()) {
        // Ignored unless the new row is pending.
        dm_.tbTrabalho.definirCampo(QStringLiteral("DescricaoTipoVasao"), descricao);
    }
}

std::optional<TAberturaTrabalho> TNovoTrabalho::confirmar() {
    if (!pendente()) {
        return std::nullopt; // the showing could not start its row; that was reported then
    }
    // The lambda returns std::nullopt_t, which converts to the function's empty optional.
    const auto recusar = [this](const QString& aviso) {
        dialogos_.aviso(aviso);
        return std::nullopt;
    };
    // Checks run in order and only the first failure's notice is shown: a product of "  " trims to
    // empty and stops here.
    if (produto_.trimmed().isEmpty()) {
        return recusar(QStringLiteral("Informe o produto que ser\u00e1 aplicado"));
    }
    if (valorInvalido(larguraFaixa_)) {
        return recusar(QStringLiteral("Informe a largura da faixa"));
    }
    if (valorInvalido(vasao_)) {
        return recusar(QStringLiteral("Informe o valor da vaz\u00e3o do produto"));
    }
    if (tipoVasao().trimmed().isEmpty()) {
        return recusar(QStringLiteral("Escolha o tipo de vaz\u00e3o"));
    }
    // If gravarTrabalho throws, the exception leaves confirmar, and the recording state below is
    // not reset.
    gravarTrabalho();

    const TTabela& trabalho = dm_.tbTrabalho;
    TAberturaTrabalho abertura;
    abertura.cliente = dm_.tbCliente.texto(QStringLiteral("Nome"));
    abertura.area = dm_.tbArea.texto(QStringLiteral("Descricao"));
    // Read back from the stored row and shown like the boxes: 12.5 gives "12,5".
    abertura.larguraFaixa = textoNumero(trabalho.campo(QStringLiteral("LarguraFaixa")).toDouble());
    // trunc drops the fraction: 2.7 gives 2.
    abertura.overSpray = std::trunc(trabalho.campo(QStringLiteral("OverSpray")).toDouble()); // empty reads 0
    abertura.modoAbertura = 1;
    abertura.idTrabalho = trabalho.campo(QStringLiteral("IdTrabalho")).toLongLong();

    // A new job starts on an empty map; from "Go to" the earlier job's track and its points stay
    // for the job screen to guide by.
    if (!telas_.modoNavegacao) {
        gravacao_.liberarTrilha();
        gravacao_.extensao = TExtensao{};
        telas_.pontosGoto.clear();
    }
    return abertura;
}

// The job and its first phase are stored together or not at all: a job without its phase would
// have no date in the job list. On a failure the tables are read again as the database holds
// them and a new row waits for the operator to confirm again.
void TNovoTrabalho::gravarTrabalho() {
    TTabela& trabalho = dm_.tbTrabalho;
    TTabela& fase = dm_.tbFaseTrabalho;
    const QVariant idTipoVasao = trabalho.campo(QStringLiteral("IdTipoVasao"));
    QSqlDatabase banco = dm_.adoConexao();
    // A failed start throws before any field is set, so the pending row stays as it was.
    if (!banco.transaction()) {
        throw ErroBanco(banco.lastError().text().toStdString());
    }
    try {
        // The keys of the tables' current rows at the moment of confirming.
        trabalho.definirCampo(QStringLiteral("IdArea"), dm_.tbArea.campo(QStringLiteral("IdArea")));
        trabalho.definirCampo(QStringLiteral("IdAviao"), dm_.tbAviao.campo(QStringLiteral("IdAviao")));
        trabalho.definirCampo(QStringLiteral("IdPiloto"), dm_.tbPiloto.campo(QStringLiteral("IdPiloto")));
        trabalho.definirCampo(QStringLiteral("Produto"), produto_);
        // The dereferences hold because confirmar checked these texts just before calling.
        trabalho.definirCampo(QStringLiteral("LarguraFaixa"), *lerNumero(larguraFaixa_));
        trabalho.definirCampo(QStringLiteral("Vasao"), *lerNumero(vasao_));
        trabalho.gravar();

        fase.acrescentar();
        fase.definirCampo(QStringLiteral("IdFaseTrabalho"),
                          dm_.proximaChave(QStringLiteral("FaseTrabalho"), QStringLiteral("IdFaseTrabalho")));
        fase.definirCampo(QStringLiteral("IdTrabalho"), trabalho.campo(QStringLiteral("IdTrabalho")));
        fase.definirCampo(QStringLiteral("IdPiloto"), dm_.tbPiloto.campo(QStringLiteral("IdPiloto")));
        fase.definirCampo(QStringLiteral("Idaviao"), dm_.tbAviao.campo(QStringLiteral("IdAviao")));
        // The GPS date; dataHora substitutes the current time when it is invalid.
        fase.definirCampo(QStringLiteral("Data"), dataHora(gravacao_.dataGPS));
        fase.definirCampo(QStringLiteral("LarguraFaixa"), trabalho.campo(QStringLiteral("LarguraFaixa")));
        fase.gravar();
        if (!banco.commit()) {
            throw ErroBanco(banco.lastError().text().toStdString());
        }
    } catch (...) {
        // After the rollback the phase table is closed before the job table and reopened after it,
        // as in abrir. The fresh row then takes the same flow-rate type and a newly drawn key, so
        // pendente() is true again and confirmar can be retried.
        banco.rollback();
        fase.fechar();
        trabalho.fechar();
        trabalho.abrir();
        fase.abrir();
        acrescentarTrabalho(idTipoVasao);
        throw;
    }
}

void TNovoTrabalho::cancelar() {
    dm_.tbTrabalho.cancelar();
}

bool TNovoTrabalho::pendente() const {
    // True from acrescentarTrabalho until the row leaves insertion state.
    return dm_.tbTrabalho.estado() == TTabela::Estado::insercao;
}

} // namespace aerolavra
