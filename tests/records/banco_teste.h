#pragma once
// A fresh database in a temporary base folder for every test, opened as start-up opens it.

#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <gtest/gtest.h>

#include "apoio/arquivos.h"
#include "records/dm_tabelas.h"

namespace aerolavra::teste {

class BancoTeste : public ::testing::Test {
protected:
    void SetUp() override { dm.iniciar(base()); }

    QString base() const { return QString::fromStdString(pasta.caminho().string()); }

    // Runs statements straight on the connection, as another program would.
    void executar(const QString& comando) {
        QSqlQuery consulta(dm.adoConexao());
        ASSERT_TRUE(consulta.exec(comando))
            << comando.toStdString() << ": " << consulta.lastError().text().toStdString();
    }

    // The first column of the first row of a query, empty when there is none.
    QVariant valor(const QString& comando) {
        QSqlQuery consulta(dm.adoConexao());
        EXPECT_TRUE(consulta.exec(comando)) << comando.toStdString();
        return consulta.next() ? consulta.value(0) : QVariant();
    }

    qlonglong contar(const QString& origem, const QString& condicao = QStringLiteral("1")) {
        return valor(QStringLiteral("SELECT count(*) FROM %1 WHERE %2").arg(origem, condicao)).toLongLong();
    }

    PastaTemporaria pasta;
    TdmTabelas dm;
};

} // namespace aerolavra::teste
