/*
 * Builds and runs the job browser's four queries on ListaUltimoTrabalho and drives step navigation
 * over them. abrir resets everything, and sequenciaNavegacao maps the chosen order onto abas and
 * querys. aplicarFiltros writes each statement and makes querys[i-1] the master of querys[i], and
 * ativarQuerys runs them. Each query is observed: when a master's active state, run count or
 * current row changes, aoMudar re-runs its details. Those details bind their parameters from
 * same-named fields of the master's row, so a move on one step propagates toward the jobs step.
 * atualizarNavegacao turns passo into what the screen shows.
 */
#include "screens/browser/busca_trabalhos.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <algorithm>

#include "platform/localizar_trabalho.h"
#include "records/colacao.h"

namespace aerolavra {

namespace {

// The statements on the job list. Its columns keep the dotted names of the joined sources
// ("T.IdArea"), quoted; date() takes the day of a stored date and time.
const QString F = QStringLiteral("FROM ListaUltimoTrabalho");
const QString OC = QStringLiteral("order by ListaUltimoTrabalho.Nome");
const QString OA = QStringLiteral("order by ListaUltimoTrabalho.\"A.Descricao\"");
const QString OD = QStringLiteral("order by date(ListaUltimoTrabalho.Primeiro), date(ListaUltimoTrabalho.Ultimo)");
// :Primeiro and :Ultimo are bound from the master's Primeiro and Ultimo columns. Every selection
// below aliases date() of the stored values to those names, so the comparison is day to day.
const QString WP = QStringLiteral("where date(ListaUltimoTrabalho.Primeiro) = :Primeiro");
const QString AU = QStringLiteral("  and date(ListaUltimoTrabalho.Ultimo) = :Ultimo");
const QString AC = QStringLiteral("  and ListaUltimoTrabalho.\"C.IdCliente\" =  :idcliente");
// Used for the area step when it comes third (searches 2 and 3). It also returns Primeiro and
// Ultimo so the jobs step can bind them from this row.
const QString A23 = QStringLiteral(
    "SELECT distinct  ListaUltimoTrabalho.\"T.IdArea\"  as idarea , ListaUltimoTrabalho.\"A.Descricao\" as Descricao, "
    "date(ListaUltimoTrabalho.Primeiro) as Primeiro, date(ListaUltimoTrabalho.Ultimo) as Ultimo");

// The idcliente alias is what later steps bind :idcliente from.
const QString selecaoClientes =
    QStringLiteral("SELECT distinct  ListaUltimoTrabalho.Nome as nmcliente, ListaUltimoTrabalho.\"C.IdCliente\" as  "
                   "idcliente");
// Used in search 3, where the client step follows the dates step. Client rows also carry the day
// pair, which the area step after them needs.
const QString selecaoClientesDatas =
    selecaoClientes + QStringLiteral(", date(ListaUltimoTrabalho.Primeiro) as Primeiro, "
                                     "date(ListaUltimoTrabalho.Ultimo) as Ultimo");

// The typed text is a parameter, never part of the statement; instr() takes it as it is, so
// quotes, "%" and "_" are plain characters. Both sides are folded as names compare, so "sao jose"
// finds "Fazenda São José" and "ç" finds "Ç".
const QString parametroFiltro = QStringLiteral("filtroCliente");
const QString condicaoFiltro =
    QStringLiteral("instr(%1(ListaUltimoTrabalho.Nome), %1(:filtroCliente)) > 0").arg(QLatin1String(funcaoDobrar));

// The jobs step joins each job to its pilot's name. It is keyed by area and day pair, which its
// master provides in every order: the dates step in search 1, the area step otherwise.
const QStringList linhasTrabalhos = {
    QStringLiteral("SELECT ListaUltimoTrabalho.Produto as Produto, Piloto.Nome as Nome, "
                   "ListaUltimoTrabalho.\"T.IdTrabalho\" as IdTrabalho, "),
    QStringLiteral("       ListaUltimoTrabalho.LarguraFaixa as LarguraFaixa, ListaUltimoTrabalho.OverSpray as "
                   "OverSpray, ListaUltimoTrabalho.\"T.IdTipoVasao\" as IdTipoVasao, "),
    QStringLiteral("       ListaUltimoTrabalho.IdPiloto as IdPiloto, ListaUltimoTrabalho.Vasao as Vasao, "
                   "ListaUltimoTrabalho.\"T.IdArea\" as IdArea, ListaUltimoTrabalho.\"T.IdAviao\" as IdAviao"),
    QStringLiteral("FROM ListaUltimoTrabalho, Piloto"),
    QStringLiteral("where ListaUltimoTrabalho.IdPiloto = Piloto.IdPiloto"),
    QStringLiteral("  and ListaUltimoTrabalho.\"T.IdArea\" = :idarea"),
    QStringLiteral("  and date(ListaUltimoTrabalho.Primeiro) = :Primeiro"),
    QStringLiteral("  and date(ListaUltimoTrabalho.Ultimo) = :Ultimo"),
};

// In search 1 the area step directly follows the client step, so it filters by client only. As the
// third step it filters by day pair and client.
QStringList linhasAreas(int tipoBusca) {
    if (tipoBusca == 1) {
        return {QStringLiteral("SELECT distinct  ListaUltimoTrabalho.\"T.IdArea\"  as idarea , "
                               "ListaUltimoTrabalho.\"A.Descricao\" as Descricao"),
                F, QStringLiteral("where ListaUltimoTrabalho.\"C.IdCliente\" =  :idcliente"), OA};
    }
    return {A23, F, WP, AU, AC, OA};
}

// Case 1 (search 1) filters the dates by area. Case 2 filters them by client. Any other value
// (search 3) lists every distinct day pair unfiltered as the first step.
QStringList linhasDatas(int tipoBusca) {
    switch (tipoBusca) {
    case 1:
        return {QStringLiteral("SELECT distinct ListaUltimoTrabalho.\"T.IdArea\" as idarea, "
                               "date(ListaUltimoTrabalho.Primeiro) as Primeiro, date(ListaUltimoTrabalho.Ultimo) as "
                               "Ultimo, ListaUltimoTrabalho.\"C.IdCliente\" as idcliente"),
                F, QStringLiteral("where ListaUltimoTrabalho.\"T.IdArea\" = :idarea"), OD};
    case 2:
        return {QStringLiteral("SELECT distinct date(ListaUltimoTrabalho.Primeiro) as Primeiro, "
                               "date(ListaUltimoTrabalho.Ultimo) as Ultimo, ListaUltimoTrabalho.\"C.IdCliente\" as "
                               "idcliente"),
                F, QStringLiteral("where ListaUltimoTrabalho.\"C.IdCliente\" = :idcliente"), OD};
    default:
        return {QStringLiteral("SELECT distinct date(ListaUltimoTrabalho.Primeiro) as Primeiro, "
                               "date(ListaUltimoTrabalho.Ultimo) as Ultimo"),
                F, OD};
    }
}

// Collects distinct :name placeholders in first-seen order, compared case-insensitively. For
// example, lines using :idarea, :Primeiro and :idarea again give [idarea, Primeiro].
QStringList parametrosDe(const QStringList& linhas) {
    static const QRegularExpression nome(QStringLiteral(":([A-Za-z_][A-Za-z0-9_]*)"));
    QStringList nomes;
    for (auto achado = nome.globalMatch(linhas.join(QLatin1Char('\n'))); achado.hasNext();) {
        const QString n = achado.next().captured(1);
        if (!nomes.contains(n, Qt::CaseInsensitive)) {
            nomes << n;
        }
    }
    return nomes;
}

void definirLinhas(TConsulta& consulta, const QStringList& linhas) {
    consulta.limpar();
    for (const QString& linha : linhas) {
        consulta.adicionar(linha);
    }
}

} // namespace

void TConsultaPasso::irParaPosicao(int posicao) {
    // Out-of-range positions and the current row are ignored. Otherwise antesDeMover and avisar
    // bracket the move.
    if (posicao < 0 || posicao >= quantidade() || posicao == atual_) {
        return;
    }
    antesDeMover();
    irPara(posicao);
    avisar();
}

QVariant TConsultaPasso::valor(int linha, const QString& campo) const {
    // linha counts visible rows and is mapped through visiveis_ to the stored row. An unknown
    // field or an out-of-range row gives an empty QVariant.
    const int coluna = indiceCampo(campo);
    if (linha < 0 || linha >= quantidade() || coluna < 0) {
        return {};
    }
    return linhas_[static_cast<std::size_t>(visiveis_[static_cast<std::size_t>(linha)])]
                  [static_cast<std::size_t>(coluna)];
}

void TConsultaPasso::reabrir() {
    // The counter rises even when the rows come back identical, so aoMudar treats the rerun as a
    // change and refreshes the details.
    ++geracao_;
    abrir();
}

TBuscaTrabalhos::TBuscaTrabalhos(const QString& nomeConexao)
    : qrListaClientes(nomeConexao), qrListaArea(nomeConexao), qrListaData(nomeConexao), qrListaTrabalho(nomeConexao),
      processarEventos_([] { QCoreApplication::processEvents(); }) {
    for (TConsultaPasso* consulta : {&qrListaClientes, &qrListaArea, &qrListaData, &qrListaTrabalho}) {
        // Each observer id is kept in the query's Vinculo so the destructor can remove it.
        vinculo(*consulta).observador = consulta->observar([this, consulta] { aoMudar(*consulta); });
    }
    // Starts in search-1 order until sequenciaNavegacao rewrites it.
    querys = {&qrListaClientes, &qrListaArea, &qrListaData, &qrListaTrabalho};
    queryAtual = &qrListaClientes;
}

TBuscaTrabalhos::~TBuscaTrabalhos() {
    for (TConsultaPasso* consulta : {&qrListaClientes, &qrListaArea, &qrListaData, &qrListaTrabalho}) {
        // The callbacks capture this, so they are removed before the queries are destroyed.
        consulta->deixarDeObservar(vinculo(*consulta).observador);
    }
}

TConsultaPasso& TBuscaTrabalhos::consulta(TipoPasso tipo) {
    switch (tipo) {
    case TipoPasso::cliente:
        return qrListaClientes;
    case TipoPasso::area:
        return qrListaArea;
    case TipoPasso::data:
        return qrListaData;
    case TipoPasso::trabalho:
        break;
    }
    return qrListaTrabalho;
}

TBuscaTrabalhos::Vinculo& TBuscaTrabalhos::vinculo(const TConsultaPasso& c) {
    // Matched by address. Any object other than the first three maps to the jobs slot.
    if (&c == &qrListaClientes) {
        return vinculos_[0];
    }
    if (&c == &qrListaArea) {
        return vinculos_[1];
    }
    if (&c == &qrListaData) {
        return vinculos_[2];
    }
    return vinculos_[3];
}

void TBuscaTrabalhos::eventos() {
    if (processarEventos_) {
        processarEventos_();
    }
}

QString TBuscaTrabalhos::tituloPagina(TipoPasso tipo) {
    switch (tipo) {
    case TipoPasso::cliente:
        return QStringLiteral("Selecionar Cliente");
    case TipoPasso::area:
        return QString::fromUtf8("Selecionar Área");
    case TipoPasso::data:
        return QString::fromUtf8("Selecionar Data ( Início / Fim )");
    case TipoPasso::trabalho:
        break;
    }
    return QStringLiteral("Selecionar Trabalho");
}

// A detail is run again whenever its master stands on another row, is read again or closes.
void TBuscaTrabalhos::aoMudar(TConsultaPasso& mestre) {
    Vinculo& v = vinculo(mestre);
    // The Vinculo sentinels (-1 run count, -2 row) guarantee the first notice differs. Later
    // notices with nothing new skip re-running the details.
    if (v.ativo == mestre.ativo() && v.geracao == mestre.geracao() && v.posicao == mestre.posicao()) {
        return;
    }
    v.ativo = mestre.ativo();
    v.geracao = mestre.geracao();
    v.posicao = mestre.posicao();
    // After aplicarFiltros only the next step has this master. Steps further on are reached
    // through that step's own observer.
    for (TConsultaPasso* detalhe : querys) {
        if (detalhe->mestre == &mestre) {
            executar(*detalhe);
        }
    }
}

// The detail's parameters take the fields of the same name of its master's current row (none
// when the master has no row, which leaves the detail empty).
void TBuscaTrabalhos::executar(TConsultaPasso& consulta) {
    // A query with no statement, as after desativarQuerys(true), is left untouched.
    if (consulta.sql().isEmpty()) {
        return;
    }
    if (consulta.mestre != nullptr) {
        // A closed master closes the detail instead of running it, so the detail never runs on
        // missing keys.
        if (!consulta.mestre->ativo()) {
            consulta.fechar();
            return;
        }
        for (const QString& nome : parametrosDe(consulta.sql())) {
            // The filter placeholder is bound from the typed text by aplicarFiltros and
            // definirFiltro. Every other placeholder takes the master's field of that name, or a
            // null value when the master lacks it; for example :idcliente comes from the client
            // row's idcliente alias.
            if (nome.compare(parametroFiltro, Qt::CaseInsensitive) == 0) {
                continue;
            }
            consulta.parametro(nome, consulta.mestre->possuiCampo(nome) ? consulta.mestre->campo(nome) : QVariant());
        }
    }
    consulta.reabrir();
}

void TBuscaTrabalhos::abrir(int tipoBusca) {
    // Queries are closed and reset from the last step to the first, and events run, before the
    // statements are rebuilt.
    desativarQuerys(true);
    eventos();
    sequenciaNavegacao(tipoBusca);
    aplicarFiltros();
    ativarQuerys();
    passo = 1;
}

void TBuscaTrabalhos::sequenciaNavegacao(int tipoBusca) {
    // Values outside 1 to 3 fall back to search 1. Example: search 3 gives data 1, cliente 2, area
    // 3, so abas becomes data, cliente, area, trabalho and querys follows it.
    tipoBusca_ = tipoBusca < 1 || tipoBusca > 3 ? 1 : tipoBusca;
    switch (tipoBusca_) {
    case 1:
        posicaoCliente = 1, posicaoArea = 2, posicaoData = 3;
        break;
    case 2:
        posicaoCliente = 1, posicaoData = 2, posicaoArea = 3;
        break;
    default:
        posicaoData = 1, posicaoCliente = 2, posicaoArea = 3;
        break;
    }
    abas[posicaoCliente - 1] = TipoPasso::cliente;
    abas[posicaoArea - 1] = TipoPasso::area;
    abas[posicaoData - 1] = TipoPasso::data;
    abas[3] = TipoPasso::trabalho;
    for (int i = 0; i < 4; ++i) {
        querys[static_cast<std::size_t>(i)] = &consulta(abas[static_cast<std::size_t>(i)]);
    }
    // With the filter cleared, the next aplicarFiltros builds the client statement without it.
    filtroCliente.clear();
}

QStringList TBuscaTrabalhos::linhasClientes() const {
    QStringList linhas;
    if (tipoBusca_ == 3) {
        linhas = {selecaoClientesDatas, F, WP, AU};
    } else {
        linhas = {selecaoClientes, F};
    }
    if (!filtroCliente.isEmpty()) {
        // In search 3 the statement already has its where and and lines (four lines), so the
        // filter joins with and. Otherwise only two lines exist and the filter starts the where.
        linhas << (linhas.size() > 2 ? QStringLiteral("  and ") : QStringLiteral("where ")) + condicaoFiltro;
    }
    linhas << OC;
    return linhas;
}

void TBuscaTrabalhos::aplicarFiltros() {
    definirLinhas(qrListaClientes, linhasClientes());
    if (!filtroCliente.isEmpty()) {
        // Bound trimmed and only when a filter exists, since otherwise the statement has no such
        // placeholder.
        qrListaClientes.parametro(parametroFiltro, filtroCliente.trimmed());
    }
    definirLinhas(qrListaArea, linhasAreas(tipoBusca_));
    definirLinhas(qrListaData, linhasDatas(tipoBusca_));
    definirLinhas(qrListaTrabalho, linhasTrabalhos);
    // The chain follows the current querys order, so the master links match the step order.
    querys[0]->mestre = nullptr;
    for (std::size_t i = 1; i < querys.size(); ++i) {
        querys[i]->mestre = querys[i - 1];
    }
}

void TBuscaTrabalhos::ativarQuerys() {
    // The queries are closed without reset, then each still-closed one is run in step order. The
    // ativo check skips any step already opened by its master's run.
    desativarQuerys(false);
    // Opening a step runs the steps after it.
    for (TConsultaPasso* consulta : querys) {
        if (!consulta->ativo()) {
            executar(*consulta);
        }
    }
}

void TBuscaTrabalhos::desativarQuerys(bool reset) {
    // Runs in reverse, so the jobs step is closed first and the first step last.
    for (auto consulta = querys.rbegin(); consulta != querys.rend(); ++consulta) {
        (*consulta)->fechar();
        if (reset) {
            (*consulta)->mestre = nullptr;
            (*consulta)->limpar();
        }
    }
}

QString TBuscaTrabalhos::descricao(TipoPasso tipo) const {
    switch (tipo) {
    case TipoPasso::cliente:
        return qrListaClientes.ativo() ? qrListaClientes.texto(QStringLiteral("nmcliente")) : QString();
    case TipoPasso::area:
        return qrListaArea.ativo() ? qrListaArea.texto(QStringLiteral("descricao")) : QString();
    case TipoPasso::data:
        if (!qrListaData.ativo()) {
            return {};
        }
        return textoPeriodo(qrListaData.campo(QStringLiteral("Primeiro")), qrListaData.campo(QStringLiteral("Ultimo")));
    case TipoPasso::trabalho:
        break;
    }
    return {};
}

TVisaoBusca TBuscaTrabalhos::atualizarNavegacao() {
    eventos();
    TVisaoBusca visao;
    // Clamping keeps extra proximo or anterior calls from indexing abas out of range.
    passo = std::clamp(passo, 1, 4);
    visao.trabalho = passo == 4;
    visao.pagina = abas[static_cast<std::size_t>(passo - 1)];
    visao.anterior = passo > 1;
    QStringList filtros;
    // Example: on step 3 of search 1 this gives the client name and the area description, one per
    // line.
    for (int i = 0; i < passo - 1; ++i) {
        filtros << descricao(abas[static_cast<std::size_t>(i)]);
    }
    visao.filtros = filtros.join(QStringLiteral("\r\n"));
    visao.titulo = tituloPagina(visao.pagina);
    queryAtual = &consulta(visao.pagina);
    if (visao.pagina == TipoPasso::cliente) {
        visao.filtrar = true;
        if (!filtroCliente.isEmpty()) {
            visao.titulo += QStringLiteral("   Filtro:  ") + filtroCliente + QLatin1Char(' ');
        }
    }
    // Next is offered only while the step's query is open and has rows.
    visao.proximo = passo < 4 && queryAtual->ativo() && !queryAtual->vazio();
    eventos();
    return visao;
}

void TBuscaTrabalhos::subir() {
    // Each pass is a single row move, preceded by letting events run.
    for (int i = 0; i < 5; ++i) {
        eventos();
        queryAtual->anterior();
    }
}

void TBuscaTrabalhos::descer() {
    for (int i = 0; i < 4; ++i) {
        eventos();
        queryAtual->proximo();
    }
}

void TBuscaTrabalhos::definirFiltro(const QString& texto) {
    filtroCliente = texto;
    // Only the client statement is rebuilt and run. executar still binds its master's keys when
    // client is not the first step (search 3).
    definirLinhas(qrListaClientes, linhasClientes());
    if (!filtroCliente.isEmpty()) {
        qrListaClientes.parametro(parametroFiltro, filtroCliente.trimmed());
    }
    executar(qrListaClientes);
}

QString TBuscaTrabalhos::getIdTrabalho() const {
    return qrListaTrabalho.ativo() ? qrListaTrabalho.texto(QStringLiteral("idtrabalho")) : QString();
}

QString TBuscaTrabalhos::perguntaExclusao() const {
    return perguntaExclusaoTrabalho(descricao(TipoPasso::cliente), descricao(TipoPasso::area),
                                    qrListaTrabalho.ativo() ? qrListaTrabalho.texto(QStringLiteral("produto"))
                                                            : QString(),
                                    descricao(TipoPasso::data));
}

bool TBuscaTrabalhos::recuarAposExclusao() {
    // Works from the jobs step down: each step is closed and re-run from its master. An empty or
    // closed result sets passo to the step before, and the first step still holding rows stops the
    // loop. Example: deleting a day pair's last job empties step 4 while step 3 keeps rows, so
    // passo becomes 3. If step 1 is also empty, passo ends at 0 and the answer is false.
    for (int p = 4; p >= 1; --p) {
        TConsultaPasso& consulta = *querys[static_cast<std::size_t>(p - 1)];
        consulta.fechar();
        executar(consulta);
        if (!consulta.ativo() || consulta.vazio()) {
            passo = p - 1;
        } else {
            break;
        }
    }
    return passo >= 1;
}

TValoresIniciais TBuscaTrabalhos::valoresGoto() const {
    if (!qrListaTrabalho.ativo() || qrListaTrabalho.vazio()) {
        return {};
    }
    return lerValoresIniciais(qrListaTrabalho);
}

} // namespace aerolavra
