/*
 * Holds a query's result in memory and moves a cursor over it. TConsulta joins its SQL lines,
 * binds named parameters and runs them; carregar copies every row into linhas_ and maps each
 * field's lower-case name to its index. A filter picks the rows shown, held in visiveis_ as
 * indices into linhas_. atual_ is a position in visiveis_, and inicio_ and fim_ mark the ends.
 * Each move calls antesDeMover before changing position and avisar after, which runs every
 * observer. Values match through valoresIguais.
 */
#include "records/conjunto_dados.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include "records/colacao.h"
#include "records/colunas.h"

namespace aerolavra {

// The row given to a filter, read through the set's name map; an unknown name throws.
QVariant TLinha::campo(const QString& nome) const {
    return valores_[static_cast<std::size_t>(conjunto_.indiceCampoObrigatorio(nome))];
}

// Dates and times become text in formatoDataHora. A date alone takes its start of day, so date and
// date-time columns share one text form. Bools become 1 or 0.
QVariant valorParaBanco(const QVariant& valor) {
    switch (valor.typeId()) {
    case QMetaType::QDateTime:
        return valor.toDateTime().toString(QString::fromLatin1(formatoDataHora));
    case QMetaType::QDate:
        return valor.toDate().startOfDay().toString(QString::fromLatin1(formatoDataHora));
    case QMetaType::Bool:
        return valor.toBool() ? 1 : 0;
    default:
        return valor;
    }
}

// Both null are equal, and one null is not. Two values that both read as numbers compare as
// numbers, so "18,5" and 18.5 match. Otherwise the comparison ignores case and accents, so "joão"
// matches "JOAO".
bool valoresIguais(const QVariant& a, const QVariant& b) {
    if (a.isNull() || b.isNull()) {
        return a.isNull() && b.isNull();
    }
    const std::optional<double> x = lerNumero(a);
    const std::optional<double> y = lerNumero(b);
    if (x && y) {
        return *x == *y;
    }
    return compararNomes(a.toString(), b.toString()) == 0;
}

QSqlDatabase TConjuntoDados::banco() const {
    // false returns the connection registered under nomeConexao_ without opening it.
    return QSqlDatabase::database(nomeConexao_, false);
}

void TConjuntoDados::fechar() {
    nomes_.clear();
    indices_.clear();
    linhas_.clear();
    visiveis_.clear();
    atual_ = -1;
    // Both ends are marked, as for an empty set, and observers learn that it closed.
    inicio_ = fim_ = true;
    ativo_ = false;
    avisar();
}

void TConjuntoDados::carregar(QSqlQuery& consulta) {
    const QSqlRecord registro = consulta.record();
    const int colunas = registro.count();
    nomes_.clear();
    indices_.clear();
    for (int i = 0; i < colunas; ++i) {
        nomes_.push_back(registro.fieldName(i));
        indices_.emplace(registro.fieldName(i).toLower(), i); // the first of equal names wins
    }
    linhas_.clear();
    while (consulta.next()) {
        std::vector<QVariant> linha;
        linha.reserve(static_cast<std::size_t>(colunas));
        for (int i = 0; i < colunas; ++i) {
            // Values are copied, so the rows stay readable after the query is gone.
            linha.push_back(consulta.value(i));
        }
        linhas_.push_back(std::move(linha));
    }
    ativo_ = true;
    // The cursor goes to the first visible row; carregar does not notify, and abrir does that
    // after it.
    aplicarFiltro();
}

void TConjuntoDados::aplicarFiltro() {
    visiveis_.clear();
    visiveis_.reserve(linhas_.size());
    for (std::size_t i = 0; i < linhas_.size(); ++i) {
        if (!filtro_ || filtro_(TLinha(*this, linhas_[i]))) {
            visiveis_.push_back(static_cast<int>(i));
        }
    }
    // Three visible rows give atual_ 0, inicio_ true and fim_ false; no visible rows give -1 with
    // both flags true.
    atual_ = visiveis_.empty() ? -1 : 0;
    inicio_ = true;
    fim_ = visiveis_.empty();
}

void TConjuntoDados::irPara(int posicao) {
    // Kept within 0 to quantidade()-1; -1 when nothing is visible.
    atual_ = visiveis_.empty() ? -1 : std::clamp(posicao, 0, quantidade() - 1);
}

void TConjuntoDados::primeiro() {
    antesDeMover();
    irPara(0);
    inicio_ = true;
    fim_ = vazio();
    avisar();
}

void TConjuntoDados::ultimo() {
    antesDeMover();
    irPara(quantidade() - 1);
    fim_ = true;
    inicio_ = vazio();
    avisar();
}

void TConjuntoDados::proximo() {
    antesDeMover();
    // With 3 rows and atual_ 2, the cursor stays on row 2 and only fim_ is set.
    if (atual_ + 1 < quantidade()) {
        ++atual_;
        inicio_ = fim_ = false;
    } else {
        fim_ = true;
    }
    avisar();
}

void TConjuntoDados::anterior() {
    antesDeMover();
    if (atual_ > 0) {
        --atual_;
        inicio_ = fim_ = false;
    } else {
        inicio_ = true;
    }
    avisar();
}

const std::vector<QVariant>* TConjuntoDados::linhaAtual() const {
    if (atual_ < 0 || atual_ >= quantidade()) {
        return nullptr;
    }
    // Two steps: atual_ indexes visiveis_, whose entry indexes linhas_.
    return &linhas_[static_cast<std::size_t>(visiveis_[static_cast<std::size_t>(atual_)])];
}

const std::vector<QVariant>* TConjuntoDados::valoresAtuais() const {
    return linhaAtual();
}

int TConjuntoDados::indiceCampo(const QString& nome) const {
    const auto achado = indices_.find(nome.toLower());
    return achado == indices_.end() ? -1 : achado->second;
}

int TConjuntoDados::indiceCampoObrigatorio(const QString& nome) const {
    const int indice = indiceCampo(nome);
    if (indice < 0) {
        throw ErroBanco(QStringLiteral("Campo '%1' não encontrado").arg(nome).toStdString());
    }
    return indice;
}

QVariant TConjuntoDados::campo(const QString& nome) const {
    // A closed set throws, but an open one with no current row gives a null value.
    if (!ativo_) {
        throw ErroBanco(QStringLiteral("Campo '%1' lido com a tabela fechada").arg(nome).toStdString());
    }
    const int indice = indiceCampoObrigatorio(nome);
    const auto* valores = valoresAtuais();
    return valores == nullptr ? QVariant() : (*valores)[static_cast<std::size_t>(indice)];
}

QString TConjuntoDados::texto(const QString& nome) const {
    return textoDoValor(campo(nome));
}

QDateTime TConjuntoDados::dataHora(const QString& nome) const {
    const QVariant valor = campo(nome);
    if (valor.typeId() == QMetaType::QDateTime) {
        return valor.toDateTime();
    }
    // Stored as text; a text that does not fit formatoDataHora gives an invalid QDateTime.
    return QDateTime::fromString(valor.toString(), QString::fromLatin1(formatoDataHora));
}

bool TConjuntoDados::localizar(const QString& nome, const QVariant& valor) {
    const auto indice = static_cast<std::size_t>(indiceCampoObrigatorio(nome));
    // Only visible rows are searched, in order, and the first match wins. When nothing matches,
    // the cursor stays and no one is notified.
    for (int i = 0; i < quantidade(); ++i) {
        if (valoresIguais(linhas_[static_cast<std::size_t>(visiveis_[static_cast<std::size_t>(i)])][indice], valor)) {
            antesDeMover();
            atual_ = i;
            inicio_ = fim_ = false;
            avisar();
            return true;
        }
    }
    return false;
}

QVariant TConjuntoDados::procurar(const QString& campoBusca, const QVariant& valor,
                                  const QString& campoResultado) const {
    if (!ativo_) {
        return {};
    }
    const auto busca = static_cast<std::size_t>(indiceCampoObrigatorio(campoBusca));
    const auto resultado = static_cast<std::size_t>(indiceCampoObrigatorio(campoResultado));
    // Every loaded row is searched, whatever the filter, and the cursor is not moved.
    for (const auto& linha : linhas_) {
        if (valoresIguais(linha[busca], valor)) {
            return linha[resultado];
        }
    }
    return {};
}

void TConjuntoDados::definirFiltro(TFiltro filtro) {
    antesDeMover();
    filtro_ = std::move(filtro);
    aplicarFiltro();
    avisar();
}

int TConjuntoDados::observar(std::function<void()> observador) {
    observadores_.emplace(proximoObservador_, std::move(observador));
    // Numbers only grow and are never reused; the one returned is what deixarDeObservar takes.
    return proximoObservador_++;
}

void TConjuntoDados::deixarDeObservar(int numero) {
    observadores_.erase(numero);
}

void TConjuntoDados::avisar() {
    // A copy: an observer may add or remove observers.
    const auto observadores = observadores_;
    for (const auto& [numero, observador] : observadores) {
        observador();
    }
}

void TConsulta::limpar() {
    linhasSql_.clear();
    parametros_.clear();
}

void TConsulta::parametro(const QString& nome, const QVariant& valor) {
    for (auto& [existente, atual] : parametros_) {
        // A name given again, in any case, replaces the earlier value and keeps its place.
        if (existente.compare(nome, Qt::CaseInsensitive) == 0) {
            atual = valor;
            return;
        }
    }
    parametros_.emplace_back(nome, valor);
}

void TConsulta::preparar(QSqlQuery& consulta) const {
    // Forward only: carregar reads each row once.
    consulta.setForwardOnly(true);
    if (!consulta.prepare(linhasSql_.join(QLatin1Char('\n')))) {
        throw ErroBanco(consulta.lastError().text().toStdString());
    }
    for (const auto& [nome, valor] : parametros_) {
        consulta.bindValue(QLatin1Char(':') + nome, valorParaBanco(valor));
    }
    if (!consulta.exec()) {
        throw ErroBanco(consulta.lastError().text().toStdString());
    }
}

void TConsulta::abrir() {
    QSqlQuery consulta(banco());
    preparar(consulta);
    carregar(consulta);
    avisar();
}

int TConsulta::executar() {
    QSqlQuery consulta(banco());
    preparar(consulta);
    // Rows are not loaded; the count comes from the engine.
    return consulta.numRowsAffected();
}

} // namespace aerolavra
