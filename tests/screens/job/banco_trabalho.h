#pragma once
// A job ready to fly, as the wizard leaves it: a fresh database in a temporary base folder
// (which is also $AEROLAVRA_HOME, so track files land there) with a client, an area, a pilot, an
// aircraft, the job and its first phase, each the current row of its table.

#include <QVariant>

#include <cstdlib>
#include <string>

#include "records/banco_teste.h"

namespace aerolavra::teste {

class BancoTrabalho : public BancoTeste {
protected:
    static constexpr int idTrabalho = 57;
    static constexpr int idFase = 81;

    void SetUp() override {
        ::setenv("AEROLAVRA_HOME", pasta.caminho().c_str(), 1);
        BancoTeste::SetUp();
    }
    void TearDown() override { ::unsetenv("AEROLAVRA_HOME"); }

    // `overSpray` may be an empty value: the wizard leaves it unset.
    void criarTrabalho(double largura = 20, const QVariant& overSpray = QVariant(),
                       const QString& data = QStringLiteral("2026-07-02 00:00:00")) {
        executar(QString::fromUtf8("INSERT INTO Cliente (IdCliente, Nome) VALUES (1, 'Fazenda São José')"));
        executar(QString::fromUtf8("INSERT INTO Area (IdArea, IdCliente, Descricao) VALUES (1, 1, 'Talhão 3')"));
        executar(QStringLiteral("INSERT INTO Piloto (IdPiloto, Nome, DAC) VALUES (1, 'Carlos Lima', '112233')"));
        executar(QStringLiteral("INSERT INTO Aviao (IdAviao, Aviao, Prefixo) VALUES (1, 'Ipanema', 'PT-GXA')"));
        const QString over = overSpray.isNull() ? QStringLiteral("NULL") : overSpray.toString();
        executar(QStringLiteral("INSERT INTO Trabalho (IdTrabalho, IdArea, IdAviao, IdPiloto, Produto, IdTipoVasao, "
                                "Vasao, LarguraFaixa, OverSpray) VALUES (%1, 1, 1, 1, 'Fungicida', 1, 30, %2, %3)")
                     .arg(idTrabalho)
                     .arg(largura)
                     .arg(over));
        executar(QStringLiteral("INSERT INTO FaseTrabalho (IdFaseTrabalho, IdTrabalho, IdPiloto, Idaviao, Data, "
                                "LarguraFaixa) VALUES (%1, %2, 1, 1, '%3', %4)")
                     .arg(idFase)
                     .arg(idTrabalho)
                     .arg(data)
                     .arg(largura));
        dm.abrirTabelas();
        ASSERT_TRUE(dm.tbCliente.localizar(QStringLiteral("IdCliente"), 1));
        ASSERT_TRUE(dm.tbArea.localizar(QStringLiteral("IdArea"), 1));
        ASSERT_TRUE(dm.tbPiloto.localizar(QStringLiteral("IdPiloto"), 1));
        ASSERT_TRUE(dm.tbAviao.localizar(QStringLiteral("IdAviao"), 1));
        ASSERT_TRUE(dm.tbTrabalho.localizar(QStringLiteral("IdTrabalho"), idTrabalho));
        ASSERT_TRUE(dm.tbFaseTrabalho.localizar(QStringLiteral("IdFaseTrabalho"), idFase));
    }

    void definirConfiguracao(const QString& coluna, const QVariant& valor) {
        dm.tbHardware.editar();
        dm.tbHardware.definirCampo(coluna, valor);
        dm.tbHardware.gravar();
    }

    std::string caminhoTrilha() const { return (pasta.caminho() / "trabalhos" / "trabalho57.rtv").string(); }
};

} // namespace aerolavra::teste
