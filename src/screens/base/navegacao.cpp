/*
 * Copies the seven job choices from the data set's current row, by column name, into the values
 * the new-job wizard offers first. Ids are read as int; width and rate are read as double.
 */
#include "screens/base/navegacao.h"

#include "records/conjunto_dados.h"

namespace aerolavra {

TValoresIniciais lerValoresIniciais(const TConjuntoDados& trabalho) {
    TValoresIniciais v;
    v.produtoInicial = trabalho.texto(QStringLiteral("Produto"));
    v.idAreaInicial = trabalho.campo(QStringLiteral("IdArea")).toInt();
    v.idAviaoInicial = trabalho.campo(QStringLiteral("IdAviao")).toInt();
    v.idPilotoInicial = trabalho.campo(QStringLiteral("IdPiloto")).toInt();
    v.idTipoVasaoInicial = trabalho.campo(QStringLiteral("IdTipoVasao")).toInt();
    v.larguraFaixaInicial = trabalho.campo(QStringLiteral("LarguraFaixa")).toDouble();
    v.vasaoInicial = trabalho.campo(QStringLiteral("Vasao")).toDouble();
    return v;
}

} // namespace aerolavra
