#pragma once
// The transfer screens on a real database in a temporary base folder, with a folder of it
// standing for the pen-drive, and the operator's touches on list rows.

#include <QAbstractItemView>
#include <QTest>

#include <cstdlib>

#include "apoio/dialogos_roteiro.h"
#include "apoio/navegacao_falsa.h"
#include "apoio/telas.h"
#include "transfer/transferencia_teste.h"

namespace aerolavra::teste {

class PenDriveTeste : public TransferenciaTeste {
protected:
    void SetUp() override {
        TransferenciaTeste::SetUp();
        fs::create_directories(penDrive());
        ::setenv("AEROLAVRA_PENDRIVE", penDrive().c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv("AEROLAVRA_PENDRIVE");
        TransferenciaTeste::TearDown();
    }

    fs::path penDrive() const { return pasta / "pendrive"; }

    TDialogosRoteiro dialogos;
    TNavegacaoFalsa navegacao;
};

// A touch on a row of a list, where the operator sees it.
inline void tocarLinha(QAbstractItemView* lista, int linha) {
    const QModelIndex indice = lista->model()->index(linha, lista->model()->columnCount() - 1);
    ASSERT_TRUE(indice.isValid()) << "row " << linha;
    lista->scrollTo(indice);
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, lista->visualRect(indice).center());
}

} // namespace aerolavra::teste
