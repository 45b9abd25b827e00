/*
 * TTabela reads a table or view into memory, limited to the master's current key when it is a
 * detail, and sorted by an ORDER BY whose text columns compare as names do. Appends and edits go
 * into a buffer that campo() shows until gravar() writes only the changed columns, keyed on the
 * key the row had (or on rowid), reads the rows again and stands on the posted row. Any move first
 * posts a changed buffer or drops an unchanged one, through antesDeMover. Lookup fields are read
 * and written through another data set, and TFonteDados decides whether a screen may write a
 * field.
 */
#include "records/tabela.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

#include "records/colacao.h"

namespace aerolavra {

namespace {

QString aspas(const QString& nome) {
    // Quotes an identifier and doubles any inner quote: a"b becomes "a""b".
    return QLatin1Char('"') + QString(nome).replace('"', "\"\"") + QLatin1Char('"');
}

[[noreturn]] void falhar(const QSqlQuery& consulta) {
    throw ErroBanco(consulta.lastError().text().toStdString());
}

// The ORDER BY list with the names' comparison on every term that is a text column of its own
// (a term that names its comparison keeps it).
QString ordemComColacao(const QString& ordem, const std::map<QString, TColuna>& colunas) {
    // Group 1 is the term's leading name, bare or quoted with doubled quotes; group 3 is the rest.
    // For example, "Descricao, IdTipoVasao" becomes "Descricao COLLATE <names>, IdTipoVasao" when
    // only Descricao is text.
    static const QRegularExpression coluna(QStringLiteral(R"(^\s*("([^"]|"")+"|\w+)(.*)$)"),
                                           QRegularExpression::DotMatchesEverythingOption);
    QStringList termos;
    for (const QString& termo : ordem.split(QLatin1Char(','))) {
        const auto achado = coluna.match(termo);
        // A term that already names its comparison is kept, so it never gets a second COLLATE.
        if (!achado.hasMatch() || termo.contains(QLatin1String("COLLATE"), Qt::CaseInsensitive)) {
            termos << termo.trimmed();
            continue;
        }
        QString nome = achado.captured(1);
        if (nome.startsWith(QLatin1Char('"'))) {
            // The quotes are removed and doubled quotes undone, so the name matches the lower-case
            // keys of the column map.
            nome = nome.mid(1, nome.size() - 2).replace(QLatin1String("\"\""), QLatin1String("\""));
        }
        const auto tipo = colunas.find(nome.toLower());
        if (tipo != colunas.end() && tipo->second.tipo == TColuna::Tipo::texto) {
            // "Nome DESC" becomes "Nome COLLATE <names> DESC": the direction must follow the
            // collation.
            const QString resto = achado.captured(3).trimmed(); // ASC or DESC
            termos << achado.captured(1) + QStringLiteral(" COLLATE ") + QLatin1String(colacaoNomes) +
                          (resto.isEmpty() ? QString() : QLatin1Char(' ') + resto);
        } else {
            termos << termo.trimmed();
        }
    }
    return termos.join(QStringLiteral(", "));
}

} // namespace

TTabela::TTabela(QString nomeConexao, QString origem, QString colunaChave, QString ordem)
    : TConjuntoDados(std::move(nomeConexao)), origem_(std::move(origem)), colunaChave_(std::move(colunaChave)),
      ordem_(std::move(ordem)) {}

QString TTabela::nomeChave() const {
    // A table with no key column is keyed by the engine's rowid.
    return colunaChave_.isEmpty() ? QStringLiteral("rowid") : colunaChave_;
}

void TTabela::ler() {
    QString comando = QStringLiteral("SELECT %1* FROM %2")
                          .arg(colunaChave_.isEmpty() ? QStringLiteral("rowid, ") : QString(), aspas(origem_));
    const bool detalhe = mestre_ != nullptr;
    QVariant valorMestre;
    if (detalhe) {
        // A detail of a closed or empty master holds no row: "WHERE x = NULL" finds none, and the
        // columns stay known even when the connection is already going away.
        valorMestre = mestre_->ativo() && !mestre_->vazio() ? mestre_->campo(campoMestre_) : QVariant();
        if (valorMestre.isNull() && !nomes_.empty()) {
            // The columns from an earlier read are kept; only the rows are emptied, and the
            // visible list is rebuilt from them.
            linhas_.clear();
            aplicarFiltro();
            return;
        }
        comando += QStringLiteral(" WHERE %1 = :mestre").arg(aspas(campoDetalhe_));
    }
    if (!ordemSql_.isEmpty()) {
        comando += QStringLiteral(" ORDER BY ") + ordemSql_;
    }
    QSqlQuery consulta(banco());
    // carregar() copies every row into memory, so a forward-only pass is enough.
    consulta.setForwardOnly(true);
    if (!consulta.prepare(comando)) {
        falhar(consulta);
    }
    if (detalhe) {
        consulta.bindValue(QStringLiteral(":mestre"), valorMestre);
    }
    if (!consulta.exec()) {
        falhar(consulta);
    }
    carregar(consulta);
}

void TTabela::abrir() {
    // Column types and the collated order are read once, on the first open, and are kept across
    // close.
    if (colunas_.empty()) {
        colunas_ = lerColunas(banco(), origem_);
        ordemSql_ = ordemComColacao(ordem_, colunas_);
    }
    // Reopening drops a pending buffer without writing it.
    estado_ = Estado::navegacao;
    buffer_.clear();
    modificado_ = false;
    ler();
    avisar();
}

void TTabela::fechar() {
    // Closing drops a pending append or edit without writing it.
    estado_ = Estado::inativa;
    buffer_.clear();
    modificado_ = false;
    TConjuntoDados::fechar();
}

void TTabela::acrescentar() {
    // A pending row is posted or dropped first. Every flag starts false, so the INSERT names only
    // the fields set afterward.
    antesDeMover();
    if (!ativo()) {
        throw ErroBanco(QStringLiteral("A tabela '%1' está fechada").arg(origem_).toStdString());
    }
    buffer_.assign(nomes_.size(), QVariant());
    alterados_.assign(nomes_.size(), false);
    chaveOriginal_ = QVariant();
    estado_ = Estado::insercao;
    modificado_ = false;
    // A detail's link field is filled from the master's current row.
    if (mestre_ != nullptr && mestre_->ativo() && !mestre_->vazio()) {
        definirCampo(campoDetalhe_, mestre_->campo(campoMestre_));
    }
    avisar();
}

void TTabela::editar() {
    // Already pending: the buffer and its changes are kept.
    if (estado_ == Estado::insercao || estado_ == Estado::edicao) {
        return;
    }
    if (!ativo()) {
        throw ErroBanco(QStringLiteral("A tabela '%1' está fechada").arg(origem_).toStdString());
    }
    if (vazio()) {
        // An empty table has no row to edit, so a new one is appended instead.
        acrescentar();
        return;
    }
    buffer_ = *linhaAtual();
    alterados_.assign(nomes_.size(), false);
    // The key is kept as it was read, so the UPDATE still finds the row if the key field is
    // changed in the buffer.
    chaveOriginal_ = buffer_[static_cast<std::size_t>(indiceCampoObrigatorio(nomeChave()))];
    estado_ = Estado::edicao;
    modificado_ = false;
    avisar();
}

QVariant TTabela::normalizar(const QString& nome, const QVariant& valor) const {
    const auto coluna = colunas_.find(nome.toLower());
    // A name with no known column type gets only the general conversion.
    return coluna == colunas_.end() ? valorParaBanco(valor) : valorParaColuna(coluna->second, nome, valor);
}

const TTabela::CampoConsulta* TTabela::campoConsulta(const QString& nome) const {
    for (const auto& campo : camposConsulta_) {
        if (campo.nome.compare(nome, Qt::CaseInsensitive) == 0) {
            return &campo;
        }
    }
    return nullptr;
}

void TTabela::definirCampo(const QString& nome, const QVariant& valor) {
    if (estado_ != Estado::insercao && estado_ != Estado::edicao) {
        throw ErroBanco(
            QStringLiteral("A tabela '%1' não está em modo de inclusão ou edição").arg(origem_).toStdString());
    }
    // Writing a lookup field searches the lookup's result field for the value and writes the found
    // key: "X" for DescricaoTipoVasao becomes the IdTipoVasao of the row whose Descricao is "X".
    // If no row matches, an empty value is written.
    if (const auto* consulta = campoConsulta(nome)) {
        definirCampo(consulta->campoChave,
                     consulta->consulta->procurar(consulta->campoResultado, valor, consulta->chaveConsulta));
        return;
    }
    const auto indice = static_cast<std::size_t>(indiceCampoObrigatorio(nome));
    buffer_[indice] = normalizar(nomes_[indice], valor);
    alterados_[indice] = true;
    modificado_ = true;
    avisar();
}

void TTabela::gravar() {
    if (estado_ != Estado::insercao && estado_ != Estado::edicao) {
        throw ErroBanco(
            QStringLiteral("A tabela '%1' não está em modo de inclusão ou edição").arg(origem_).toStdString());
    }
    QStringList colunas;
    std::vector<QVariant> valores;
    for (std::size_t i = 0; i < nomes_.size(); ++i) {
        if (alterados_[i]) {
            colunas << aspas(nomes_[i]);
            valores.push_back(buffer_[i]);
        }
    }
    const auto indiceChave = static_cast<std::size_t>(indiceCampoObrigatorio(nomeChave()));
    QVariant chave = buffer_[indiceChave];
    // With nothing changed, no statement runs; the table just goes back to browsing and reads its
    // rows again.
    if (!colunas.isEmpty()) {
        QStringList marcas;
        for (std::size_t i = 0; i < valores.size(); ++i) {
            // Values are bound to numbered marks (:v0, :v1, …), never placed in the text.
            marcas << QStringLiteral(":v%1").arg(i);
        }
        QString comando;
        if (estado_ == Estado::insercao) {
            comando = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                          .arg(aspas(origem_), colunas.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", ")));
        } else {
            QStringList atribuicoes;
            for (qsizetype i = 0; i < colunas.size(); ++i) {
                atribuicoes << colunas[i] + QStringLiteral(" = ") + marcas[i];
            }
            comando = QStringLiteral("UPDATE %1 SET %2 WHERE %3 = :chave")
                          .arg(aspas(origem_), atribuicoes.join(QStringLiteral(", ")), aspas(nomeChave()));
        }
        QSqlQuery consulta(banco());
        if (!consulta.prepare(comando)) {
            falhar(consulta);
        }
        for (std::size_t i = 0; i < valores.size(); ++i) {
            consulta.bindValue(marcas[static_cast<qsizetype>(i)], valores[i]);
        }
        if (estado_ == Estado::edicao) {
            consulta.bindValue(QStringLiteral(":chave"), chaveOriginal_);
        }
        if (!consulta.exec()) {
            falhar(consulta); // the row stays pending, as typed
        }
        if (estado_ == Estado::insercao && colunaChave_.isEmpty()) {
            // For a rowid table, the new row's key is known only from the engine; otherwise it is
            // taken from the buffer, and stays empty if it was never set.
            chave = consulta.lastInsertId();
        }
    }
    // The position from before the read is the fallback when the posted row cannot be found.
    const int posicao = atual_;
    estado_ = Estado::navegacao;
    buffer_.clear();
    modificado_ = false;
    ler();
    // Stand on the row posted; one that left the view (marked deleted) leaves the cursor where
    // it was.
    bool achado = false;
    if (!chave.isNull()) {
        const auto indice = static_cast<std::size_t>(indiceCampoObrigatorio(nomeChave()));
        // A linear scan of the visible rows, comparing keys with valoresIguais.
        for (int i = 0; i < quantidade() && !achado; ++i) {
            if (valoresIguais(linhas_[static_cast<std::size_t>(visiveis_[static_cast<std::size_t>(i)])][indice],
                              chave)) {
                irPara(i);
                achado = true;
            }
        }
    }
    if (!achado) {
        irPara(posicao);
    }
    avisar();
}

void TTabela::cancelar() {
    if (estado_ != Estado::insercao && estado_ != Estado::edicao) {
        return;
    }
    // Nothing is written; the stored row shows again.
    estado_ = Estado::navegacao;
    buffer_.clear();
    modificado_ = false;
    avisar();
}

void TTabela::antesDeMover() {
    if (estado_ != Estado::insercao && estado_ != Estado::edicao) {
        return;
    }
    // A changed buffer is written; an unchanged one is dropped, so a bare acrescentar() leaves no
    // empty row.
    if (modificado_) {
        gravar();
    } else {
        cancelar();
    }
}

const std::vector<QVariant>* TTabela::valoresAtuais() const {
    // While an append or edit is pending, fields read from the buffer, not the stored row.
    if (estado_ == Estado::insercao || estado_ == Estado::edicao) {
        return &buffer_;
    }
    return linhaAtual();
}

QVariant TTabela::campo(const QString& nome) const {
    // A lookup field's key is read from the current row (the buffer while pending) and searched in
    // the lookup set: IdTipoVasao 3 gives the Descricao of the row whose IdTipoVasao is 3.
    if (const auto* consulta = campoConsulta(nome)) {
        return consulta->consulta->procurar(consulta->chaveConsulta, TConjuntoDados::campo(consulta->campoChave),
                                            consulta->campoResultado);
    }
    return TConjuntoDados::campo(nome);
}

void TTabela::definirMestre(TTabela& mestre, QString campoMestre, QString campoDetalhe) {
    mestre_ = &mestre;
    campoMestre_ = std::move(campoMestre);
    campoDetalhe_ = std::move(campoDetalhe);
    // The returned observer number is not kept, so this link is never removed.
    mestre.observar([this] {
        // A pending append or edit of the master does not move the detail: only posted rows do.
        if (ativo() && mestre_->estado() != Estado::insercao && mestre_->estado() != Estado::edicao) {
            // Before reading the new master's rows, the detail posts or drops its own pending row.
            antesDeMover();
            ler();
            avisar();
        }
    });
}

void TTabela::adicionarCampoConsulta(QString nome, QString campoChave, const TConjuntoDados& consulta,
                                     QString chaveConsulta, QString campoResultado) {
    camposConsulta_.push_back(
        {std::move(nome), std::move(campoChave), &consulta, std::move(chaveConsulta), std::move(campoResultado)});
}

bool TFonteDados::podeEditar() const {
    // Automatic editing lets a write start an edit; otherwise a field is writable only while the
    // program keeps a row pending.
    return tabela_.ativo() && (edicaoAutomatica_ || tabela_.estado() == TTabela::Estado::insercao ||
                               tabela_.estado() == TTabela::Estado::edicao);
}

bool TFonteDados::definirCampo(const QString& nome, const QVariant& valor) {
    // Refused writes change nothing and report false.
    if (!podeEditar()) {
        return false;
    }
    // editar() keeps an edit that is already pending, and appends when the table is empty.
    tabela_.editar();
    tabela_.definirCampo(nome, valor);
    return true;
}

} // namespace aerolavra
