/*
 * Builds the single data module: the constructor gives eight table objects one connection name,
 * links details to masters and adds a lookup field, and the open and close methods take the
 * folder's lock, connect and open or close the tables in that order. Four static Registro
 * descriptions drive one find-or-create path. Texts are first cut to their columns, then
 * qrDadosAviao runs the search; when nothing is found, the insert runs with a key that qrDML
 * computes, and the search runs again. qrDadosAviao is reused by every such call, so its statement
 * and rows last only until the next one.
 */
#include "records/dm_tabelas.h"

#include <atomic>
#include <cmath>

#include "records/colacao.h"

namespace aerolavra {

namespace {

// Each data module gets its own name for the registered connection, so two instances never share
// or remove each other's QSqlDatabase. The atomic counter gives "aerolavra-1", "aerolavra-2" and
// so on, even when modules are built on several threads.
QString novoNomeConexao() {
    static std::atomic<int> contador{0};
    return QStringLiteral("aerolavra-%1").arg(++contador);
}

} // namespace

// Members are built in the order the header declares them, and nomeConexao_ comes before the table
// objects, so it is already set when they receive it. tbHardware has no key column, so its rows
// are keyed by rowid. The true flags let dsHardware and dsTipoVasao start an edit on their own.
// tabelas_ puts each master (tbCliente, tbTrabalho) before its detail, so abrirTabelas opens the
// master first.
TdmTabelas::TdmTabelas()
    : nomeConexao_(novoNomeConexao()),
      tbAviao(nomeConexao_, QStringLiteral("AviaoAtivo"), QStringLiteral("IdAviao"), QStringLiteral("Prefixo")),
      tbCliente(nomeConexao_, QStringLiteral("ClienteAtivo"), QStringLiteral("IdCliente"), QStringLiteral("Nome")),
      tbArea(nomeConexao_, QStringLiteral("AreaAtivo"), QStringLiteral("IdArea"),
             QStringLiteral("IdCliente, Descricao")),
      tbHardware(nomeConexao_, QStringLiteral("Hardware"), QString(), QString()),
      tbPiloto(nomeConexao_, QStringLiteral("PilotoAtivo"), QStringLiteral("IdPiloto"), QStringLiteral("Nome")),
      tbTrabalho(nomeConexao_, QStringLiteral("TrabalhoAtivo"), QStringLiteral("IdTrabalho"),
                 QStringLiteral("IdTrabalho")),
      // The order of the index PrefixoIdx.
      tbTipoVasao(nomeConexao_, QStringLiteral("TipoVasao"), QStringLiteral("IdTipoVasao"),
                  QStringLiteral("Descricao, IdTipoVasao")),
      tbFaseTrabalho(nomeConexao_, QStringLiteral("FaseTrabalhoAtivo"), QStringLiteral("IdFaseTrabalho"),
                     QStringLiteral("IdFaseTrabalho")),
      qrDadosAviao(nomeConexao_), qrDML(nomeConexao_), dsAviao(tbAviao, false), dsCliente(tbCliente, false),
      dsArea(tbArea, false), dsHardware(tbHardware, true), dsPiloto(tbPiloto, false), dsTrabalho(tbTrabalho, false),
      dsTipoVasao(tbTipoVasao, true),
      dsFaseTrabalho(tbFaseTrabalho, false), tabelas_{&tbAviao,  &tbCliente,  &tbArea,      &tbHardware,
                                                      &tbPiloto, &tbTrabalho, &tbTipoVasao, &tbFaseTrabalho} {
    // Areas follow the current client and phases follow the current job: each posted move of the
    // master makes the detail read its rows again.
    tbArea.definirMestre(tbCliente, QStringLiteral("IdCliente"), QStringLiteral("IdCliente"));
    tbFaseTrabalho.definirMestre(tbTrabalho, QStringLiteral("IdTrabalho"), QStringLiteral("IdTrabalho"));
    // DescricaoTipoVasao is not stored. Reading it looks up the row's IdTipoVasao in tbTipoVasao
    // and returns that row's Descricao; writing it finds the Descricao and stores the matching
    // IdTipoVasao.
    tbTrabalho.adicionarCampoConsulta(QStringLiteral("DescricaoTipoVasao"), QStringLiteral("IdTipoVasao"), tbTipoVasao,
                                      QStringLiteral("IdTipoVasao"), QStringLiteral("Descricao"));
}

TdmTabelas::~TdmTabelas() {
    // An exception escaping a destructor would end the program, so close errors are swallowed
    // here.
    try {
        desconectar();
    } catch (const ErroBanco&) {
        // the connection goes away with its owner: nothing is left to tell
    }
}

void TdmTabelas::iniciar(const QString& pastaBase) {
    // Only start-up checks and compacts the database; conectar() skips both.
    abrirBanco(pastaBase, true);
    abrirTabelas();
}

void TdmTabelas::conectar(const QString& pastaBase) {
    abrirBanco(pastaBase, false);
}

void TdmTabelas::abrirBanco(const QString& pastaBase, bool compactar) {
    // A second call first drops the connection and lock held from the previous one.
    desconectar();
    // The lock stays local until the connection succeeds: if any step below throws, it is released
    // on the way out and trava_ stays empty.
    auto trava = std::make_unique<TTravaBanco>(pastaBase);
    trava->exigir();
    prepararPastaBanco(pastaBase);
    if (compactar) {
        compactarBanco(pastaBase); // best effort, but a damaged database stops here, unchanged
    }
    conectarBanco(pastaBase, nomeConexao_);
    trava_ = std::move(trava);
}

void TdmTabelas::abrirTabelas() {
    for (TTabela* tabela : tabelas_) {
        tabela->abrir();
    }
}

void TdmTabelas::fecharTabelas() {
    for (TTabela* tabela : tabelas_) {
        tabela->fechar();
    }
    // The query objects use the same connection, so they are closed along with the tables.
    qrDadosAviao.fechar();
    qrDML.fechar();
}

void TdmTabelas::desconectar() {
    // Result sets are closed before the connection is removed. database() with false does not
    // reopen it, and the contains() check lets this run twice, as in the destructor after an
    // explicit call.
    fecharTabelas();
    if (QSqlDatabase::contains(nomeConexao_)) {
        QSqlDatabase::database(nomeConexao_, false).close();
        QSqlDatabase::removeDatabase(nomeConexao_);
    }
    trava_.reset();
}

QSqlDatabase TdmTabelas::adoConexao() const {
    return QSqlDatabase::database(nomeConexao_, false);
}

int TdmTabelas::proximaChave(const QString& tabela, const QString& colunaChave) {
    // qrDML may still hold a previous statement or result, so it is closed and cleared before the
    // new text is set.
    qrDML.fechar();
    qrDML.limpar();
    // The table and column names go into the text itself, not into parameters. On an empty table
    // max() yields one row holding NULL, which toInt() reads as 0, so the key is 1; for keys 1, 2
    // and 7 the key is 8.
    qrDML.adicionar(QStringLiteral("SELECT  max(") + colunaChave + QStringLiteral(") as Chave"));
    qrDML.adicionar(QStringLiteral("FROM ") + tabela);
    qrDML.abrir();
    // campo() compares names without regard to case, so "chave" finds the alias "Chave".
    const int chave = qrDML.vazio() ? 1 : qrDML.campo(QStringLiteral("chave")).toInt() + 1;
    qrDML.fechar();
    return chave;
}

QString TdmTabelas::textoRumoMagnetico() {
    // Appends U+00B0, the degree sign, to the stored text.
    return tbHardware.campo(QStringLiteral("RumoMagnetico")).toString() + QChar(0x00B0);
}

int TdmTabelas::rumoMagneticoInteiro() {
    // lround rounds halves away from zero, so -21.5 gives -22 and 21.5 gives 22. With no settings
    // row the field is empty and reads as 0.
    return static_cast<int>(std::lround(tbHardware.campo(QStringLiteral("RumoMagnetico")).toDouble()));
}

int TdmTabelas::configuracaoInteira(const QString& coluna) const {
    // trunc drops the fraction toward zero: -2.7 gives -2, and 2.7 gives 2.
    return static_cast<int>(std::trunc(tbHardware.campo(coluna).toDouble()));
}

void TdmTabelas::prepararDadosAviao(const QStringList& linhas, const Parametros& parametros) {
    // Any open result is dropped before the statement lines and parameters are replaced.
    qrDadosAviao.fechar();
    qrDadosAviao.limpar();
    for (const QString& linha : linhas) {
        qrDadosAviao.adicionar(linha);
    }
    for (const auto& [nome, valor] : parametros) {
        qrDadosAviao.parametro(nome, valor);
    }
}

// The four kinds of record that the wizard and the import find by their texts, or create: the
// statements of each, the parameter that takes the new key, and the column each text parameter
// is written to. Both statements name the same parameters, so one set of values serves the
// search and the insert; the search compares names as the operator reads them.
struct TdmTabelas::Registro {
    // Base table: lerColunas reads its column types, and proximaChave takes its highest key.
    QString tabela;
    QString colunaChave;
    // Bound by inserir to the key computed for the new row; the search does not use it.
    QString parametroChave;
    QStringList insercao;
    QStringList busca;
    // Only the text parameters are listed. Area's idcliente is not, so it reaches the statement
    // unchanged.
    std::vector<std::pair<QString, QString>> colunas; // parameter -> column
};

namespace {

// "coluna = :parametro" comparing as names do.
QString comoNome(const char* comparacao) {
    // Appends the names' collation to a comparison: "nome = :nome" becomes "nome = :nome COLLATE "
    // followed by colacaoNomes.
    return QString::fromLatin1(comparacao) + QStringLiteral(" COLLATE ") + QLatin1String(colacaoNomes);
}

} // namespace

const TdmTabelas::Registro TdmTabelas::registroCliente{
    QStringLiteral("CLIENTE"),
    QStringLiteral("IDCLIENTE"),
    QStringLiteral("idCliente"),
    {QStringLiteral(" insert into cliente "), QStringLiteral("         (  nome, idCliente) "),
     QStringLiteral("   values( :nome,:idCliente) ")},
    {QStringLiteral("SELECT idCliente "), QStringLiteral("FROM cliente"), "WHERE " + comoNome("nome = :nome") + " "},
    {{QStringLiteral("nome"), QStringLiteral("Nome")}}};

const TdmTabelas::Registro TdmTabelas::registroArea{
    QStringLiteral("AREA"),
    QStringLiteral("IDAREA"),
    QStringLiteral("idArea"),
    {QStringLiteral(" insert into area "), QStringLiteral("         (  idcliente,  descricao, idArea) "),
     QStringLiteral("   values( :idcliente, :descricao,:idArea) ")},
    {QStringLiteral("SELECT IdArea "), QStringLiteral("FROM area"),
     "WHERE idCliente = :idcliente and " + comoNome("descricao = :descricao") + " "},
    {{QStringLiteral("descricao"), QStringLiteral("Descricao")}}};

const TdmTabelas::Registro TdmTabelas::registroAviao{
    QStringLiteral("AVIAO"),
    QStringLiteral("IDAVIAO"),
    QStringLiteral("idaviao"),
    {QStringLiteral(" insert into aviao "), QStringLiteral("         ( idaviao,  Prefixo,  Aviao) "),
     QStringLiteral("   values(:idaviao, :Prefixo, :Aviao) ")},
    {QStringLiteral("SELECT IdAviao "), QStringLiteral("FROM Aviao"),
     "WHERE " + comoNome("Prefixo = :Prefixo") + " and  " + comoNome("Aviao=:Aviao") + " "},
    {{QStringLiteral("Prefixo"), QStringLiteral("Prefixo")}, {QStringLiteral("Aviao"), QStringLiteral("Aviao")}}};

// The parameter :piloto is written to column nome, so its entry maps "piloto" to "Nome" for the
// length cut.
const TdmTabelas::Registro TdmTabelas::registroPiloto{
    QStringLiteral("PILOTO"),
    QStringLiteral("IDPILOTO"),
    QStringLiteral("idPiloto"),
    {QStringLiteral(" insert into piloto "), QStringLiteral("         (    nome,  dac, idPiloto) "),
     QStringLiteral("   values( :piloto, :dac,:idPiloto) ")},
    {QStringLiteral("SELECT IdPiloto "), QStringLiteral("FROM Piloto"),
     "WHERE " + comoNome("nome = :piloto") + " and  " + comoNome("dac=:dac") + " "},
    {{QStringLiteral("piloto"), QStringLiteral("Nome")}, {QStringLiteral("dac"), QStringLiteral("DAC")}}};

TdmTabelas::Parametros TdmTabelas::ajustarParametros(const Registro& registro, const Parametros& parametros) const {
    // Column types are read again on each call rather than cached.
    const std::map<QString, TColuna> colunas = lerColunas(adoConexao(), registro.tabela);
    Parametros ajustados = parametros;
    // A parameter changes only when its Registro entry names a column that exists; the lookup uses
    // the lower-case name, as column types are keyed. The converted value is stored back as text,
    // because Parametros holds strings.
    for (auto& [nome, valor] : ajustados) {
        for (const auto& [parametro, coluna] : registro.colunas) {
            const auto tipo = colunas.find(coluna.toLower());
            if (parametro == nome && tipo != colunas.end()) {
                valor = valorParaColuna(tipo->second, coluna, valor).toString();
            }
        }
    }
    return ajustados;
}

void TdmTabelas::inserir(const Registro& registro, const Parametros& parametros) {
    // Parameters are cut here as in buscarId, so the row inserted holds the same text that the
    // later search compares.
    prepararDadosAviao(registro.insercao, ajustarParametros(registro, parametros));
    // The key comes from the other query object, so this statement stays as it was set.
    qrDadosAviao.parametro(registro.parametroChave, proximaChave(registro.tabela, registro.colunaChave));
    qrDadosAviao.executar();
}

QString TdmTabelas::buscarId(const Registro& registro, const Parametros& parametros) {
    // The search compares the same cut texts that inserir stores; a name longer than its column
    // would otherwise never match the row written for it, and every call would insert again.
    prepararDadosAviao(registro.busca, ajustarParametros(registro, parametros));
    qrDadosAviao.abrir();
    // The key is the only column; when several rows match, the first the engine returns.
    const QString chave =
        qrDadosAviao.vazio() ? QString() : qrDadosAviao.campo(qrDadosAviao.nomesCampos()[0]).toString();
    qrDadosAviao.fechar();
    return chave;
}

// If nothing matches, the row is inserted and the same search then finds it. An insert that fails
// throws ErroBanco, and no key is returned.
QString TdmTabelas::obterId(const Registro& registro, const Parametros& parametros) {
    QString chave = buscarId(registro, parametros);
    if (chave.isEmpty()) {
        inserir(registro, parametros);
        chave = buscarId(registro, parametros);
    }
    return chave;
}

namespace {

using Parametros = std::vector<std::pair<QString, QString>>;

// These parameter names must match the :names in the Registro statements exactly; they are the
// same in search and insert.
Parametros parametrosCliente(const QString& nome) {
    return {{QStringLiteral("nome"), nome}};
}

Parametros parametrosArea(const QString& idCliente, const QString& descricao) {
    return {{QStringLiteral("idcliente"), idCliente}, {QStringLiteral("descricao"), descricao}};
}

Parametros parametrosAviao(const QString& aviao, const QString& prefixo) {
    return {{QStringLiteral("Prefixo"), prefixo}, {QStringLiteral("Aviao"), aviao}};
}

Parametros parametrosPiloto(const QString& nome, const QString& dac) {
    return {{QStringLiteral("piloto"), nome}, {QStringLiteral("dac"), dac}};
}

} // namespace

void TdmTabelas::inserirCliente(const QString& nome) {
    inserir(registroCliente, parametrosCliente(nome));
}

void TdmTabelas::inserirArea(const QString& idCliente, const QString& descricao) {
    inserir(registroArea, parametrosArea(idCliente, descricao));
}

void TdmTabelas::inserirAviao(const QString& aviao, const QString& prefixo) {
    inserir(registroAviao, parametrosAviao(aviao, prefixo));
}

void TdmTabelas::inserirPiloto(const QString& nome, const QString& dac) {
    inserir(registroPiloto, parametrosPiloto(nome, dac));
}

QString TdmTabelas::buscarIdCliente(const QString& nome) {
    return buscarId(registroCliente, parametrosCliente(nome));
}

QString TdmTabelas::buscarIdArea(const QString& idCliente, const QString& descricao) {
    return buscarId(registroArea, parametrosArea(idCliente, descricao));
}

QString TdmTabelas::buscarIdAviao(const QString& aviao, const QString& prefixo) {
    return buscarId(registroAviao, parametrosAviao(aviao, prefixo));
}

QString TdmTabelas::buscarIdPiloto(const QString& nome, const QString& dac) {
    return buscarId(registroPiloto, parametrosPiloto(nome, dac));
}

QString TdmTabelas::obterIdCliente(const QString& nome) {
    return obterId(registroCliente, parametrosCliente(nome));
}

QString TdmTabelas::obterIdArea(const QString& nomeCliente, const QString& descricao) {
    // The client is resolved by name first, created if needed, and its key becomes the area's
    // idcliente.
    return obterId(registroArea, parametrosArea(obterIdCliente(nomeCliente), descricao));
}

QString TdmTabelas::obterIdAviao(const QString& aviao, const QString& prefixo) {
    return obterId(registroAviao, parametrosAviao(aviao, prefixo));
}

QString TdmTabelas::obterIdPiloto(const QString& nome, const QString& dac) {
    return obterId(registroPiloto, parametrosPiloto(nome, dac));
}

} // namespace aerolavra
