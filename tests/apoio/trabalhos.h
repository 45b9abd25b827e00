#pragma once
// Test, benchmark and picture support: jobs in the database of a base folder, with their client,
// area, pilot, aircraft and phases, and their track files; and a small demonstration flight.

#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

#include <cmath>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "apoio/trilhas.h"
#include "records/dm_tabelas.h"
#include "track/arquivo_trabalho.h"
#include "track/cifra.h"

namespace aerolavra::teste {

struct TrabalhoExemplo {
    int id = 1;
    QString cliente = QStringLiteral("Fazenda São José");
    QString area = QStringLiteral("Talhão 3");
    QString produto = QStringLiteral("Fungicida");
    QStringList fases = {QStringLiteral("2026-03-05 07:12:00")}; // the dates of its phases
    QString piloto = QStringLiteral("Carlos Andrade");
    QString dac = QStringLiteral("123456");
    QString aviao = QStringLiteral("Ipanema EMB-202");
    QString prefixo = QStringLiteral("PT-GZA");
    double larguraFaixa = 18;
    double overSpray = 10;
    double vasao = 20;
    int idTipoVasao = 1; // L/ha
};

inline TrabalhoExemplo trabalhoExemplo(int id, const char* cliente, const char* area, const char* produto,
                                       QStringList fases, const char* piloto = "Carlos Andrade") {
    TrabalhoExemplo t;
    t.id = id;
    t.cliente = QString::fromUtf8(cliente);
    t.area = QString::fromUtf8(area);
    t.produto = QString::fromUtf8(produto);
    t.fases = std::move(fases);
    t.piloto = QString::fromUtf8(piloto);
    return t;
}

inline void executarSql(TdmTabelas& dm, const QString& comando, const QVariantList& valores = {}) {
    QSqlQuery consulta(dm.adoConexao());
    consulta.prepare(comando);
    for (const QVariant& valor : valores) {
        consulta.addBindValue(valor);
    }
    if (!consulta.exec()) {
        throw std::runtime_error((comando + QStringLiteral(": ") + consulta.lastError().text()).toStdString());
    }
}

// The job, its client, area, pilot and aircraft (found by name or created) and one phase per date.
inline void inserirTrabalho(TdmTabelas& dm, const TrabalhoExemplo& t) {
    const int idArea = dm.obterIdArea(t.cliente, t.area).toInt();
    const int idPiloto = dm.obterIdPiloto(t.piloto, t.dac).toInt();
    const int idAviao = dm.obterIdAviao(t.aviao, t.prefixo).toInt();
    executarSql(dm,
                QStringLiteral("INSERT INTO Trabalho (IdTrabalho, IdArea, IdAviao, IdPiloto, Produto, IdTipoVasao, "
                               "Vasao, LarguraFaixa, OverSpray) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {t.id, idArea, idAviao, idPiloto, t.produto, t.idTipoVasao, t.vasao, t.larguraFaixa, t.overSpray});
    for (const QString& data : t.fases) {
        executarSql(dm,
                    QStringLiteral("INSERT INTO FaseTrabalho (IdFaseTrabalho, IdTrabalho, IdPiloto, Idaviao, Data, "
                                   "LarguraFaixa) VALUES (?, ?, ?, ?, ?, ?)"),
                    {dm.proximaChave(QStringLiteral("FaseTrabalho"), QStringLiteral("IdFaseTrabalho")), t.id, idPiloto,
                     idAviao, data, t.larguraFaixa});
    }
}

// A track file as the job screen leaves it: ten header lines, a phase line, one scrambled line per
// plain record, every line ended by CR LF.
inline void gravarTrilha(const std::string& caminho, const std::vector<std::string>& registros) {
    std::string texto = "Cliente\r\nArea\r\nPiloto\r\n123456\r\nAviao\r\nPT-GZA\r\nProduto\r\n20\r\n1\r\n18\r\n"
                        "$GDGPS,05/03/2026 07:12:00,0,teste,2026.03.05,2026.03.05,1,18\r\n";
    for (const std::string& registro : registros) {
        texto += criptografar(registro) + "\r\n";
    }
    std::ofstream(caminho, std::ios::binary | std::ios::trunc) << texto;
}

// A morning's flight over a field of 540 m x 340 m: passes 18 m apart, one fix every 12 m with the
// valve open, turns outside the field with it closed; on the eighth pass the valve was shut at
// 300 m, which leaves a strip unsprayed.
inline std::vector<std::string> vooDemonstracao() {
    std::vector<std::string> registros;
    for (int passada = 0; passada < 19; ++passada) {
        const double norte = passada * 18.0;
        const bool paraLeste = passada % 2 == 0;
        for (int i = 0; i <= 45; ++i) {
            const double ao = i * 12.0;
            const double leste = paraLeste ? ao : 540 - ao;
            registros.push_back(registroEm(leste, norte, !(passada == 7 && ao > 300)));
        }
        for (int i = 1; i <= 9; ++i) {
            const double angulo = M_PI * i / 10;
            const double fora = 70 * std::sin(angulo);
            registros.push_back(registroEm(paraLeste ? 540 + fora : -fora, norte + 9 - 9 * std::cos(angulo), false));
        }
    }
    return registros;
}

} // namespace aerolavra::teste
