#pragma once
// For the start-up benchmarks: a database of a busy operator, 10,000 jobs (one in fifty deleted),
// 20,000 phases, 2,000 clients and 5,000 areas, 30 aircraft and 60 pilots.

#include <QString>

#include <algorithm>
#include <vector>

#include "records/banco.h"
#include "records/dm_tabelas.h"

namespace aerolavra::bench {

inline void preencher(const QString& base) {
    TdmTabelas dm;
    dm.conectar(base);
    QSqlDatabase banco = dm.adoConexao();
    executarScript(banco, QStringLiteral(R"(
        BEGIN;
        WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000)
            INSERT INTO Cliente (IdCliente, Nome) SELECT i, 'Cliente ' || i FROM n;
        WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000)
            INSERT INTO Area (IdArea, IdCliente, Descricao) SELECT i, 1 + i % 2000, 'Talhão ' || i FROM n;
        WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 30)
            INSERT INTO Aviao (IdAviao, Prefixo, Aviao) SELECT i, 'PT-' || i, 'Ipanema' FROM n;
        WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 60)
            INSERT INTO Piloto (IdPiloto, Nome, DAC) SELECT i, 'Piloto ' || i, 100000 + i FROM n;
        WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000)
            INSERT INTO Trabalho (IdTrabalho, IdArea, IdAviao, IdPiloto, Produto, IdTipoVasao, Vasao, LarguraFaixa,
                                  OverSpray)
            SELECT i, 1 + i % 5000, 1 + i % 30, 1 + i % 60, 'Produto ' || (i % 40), 1 + i % 6, 30, 18.5, 10 FROM n;
        WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000)
            INSERT INTO FaseTrabalho (IdFaseTrabalho, IdTrabalho, IdPiloto, Idaviao, Data, LarguraFaixa)
            SELECT i, 1 + (i - 1) / 2, 1 + i % 60, 1 + i % 30,
                   datetime('2020-01-01 06:00:00', '+' || (i * 3) || ' hours'), 18.5 FROM n;
        UPDATE Trabalho SET Deletado = 'S' WHERE IdTrabalho % 50 = 0;
        COMMIT;
    )"));
}

// The middle one of several measures: one slow run (another program on the machine) does not
// move it.
inline double mediana(std::vector<double> valores) {
    std::sort(valores.begin(), valores.end());
    return valores[valores.size() / 2];
}

} // namespace aerolavra::bench
