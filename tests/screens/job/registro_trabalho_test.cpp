// What the job screen reads from the database for the track file and writes at completion.

#include <gtest/gtest.h>

#include "screens/job/banco_trabalho.h"
#include "screens/job/registro_trabalho.h"
#include "util/cp1252.h"

namespace aerolavra::teste {
namespace {

// Adds two readers of the single columns the completion step writes, for the job and phase rows
// the base fixture created (idTrabalho, idFase).
class RegistroTrabalho : public BancoTrabalho {
protected:
    // Returns the raw QVariant, not an int, so a NULL column stays distinguishable from 0; the
    // empty-overspray test depends on that.
    QVariant overSpray() {
        return valor(QStringLiteral("SELECT OverSpray FROM Trabalho WHERE IdTrabalho = %1").arg(idTrabalho));
    }
    QString dataFase() {
        return valor(QStringLiteral("SELECT Data FROM FaseTrabalho WHERE IdFaseTrabalho = %1").arg(idFase)).toString();
    }
};

// trabalhosAlterados counts rows actually changed: writing the stored 15 again yields 0 and 22
// yields 1. Row 58 is inserted with that same 15 to show that the update is limited to the
// fixture's job.
TEST_F(RegistroTrabalho, overSprayIsWrittenOnlyWhenItChanged) {
    criarTrabalho(20, 15);
    executar(QStringLiteral("INSERT INTO Trabalho (IdTrabalho, OverSpray) VALUES (58, 15)"));
    EXPECT_EQ(gravarConclusao(dm, 15, std::nullopt).trabalhosAlterados, 0);
    EXPECT_EQ(overSpray().toInt(), 15);
    EXPECT_EQ(gravarConclusao(dm, 22, std::nullopt).trabalhosAlterados, 1);
    EXPECT_EQ(overSpray().toInt(), 22);
    EXPECT_EQ(contar(QStringLiteral("Trabalho"), QStringLiteral("IdTrabalho = 58 AND OverSpray = 15")), 1)
        << "another job is never touched";
}

// The wizard leaves OverSpray empty; the opener reads that as 0.
TEST_F(RegistroTrabalho, anEmptyOverSprayReadsAsZeroAndTakesTheFirstValue) {
    // A QVariant() overspray stores NULL. Writing 0 then counts as no change because empty reads
    // as 0, so the column stays NULL instead of becoming 0.
    criarTrabalho(20, QVariant());
    EXPECT_EQ(gravarConclusao(dm, 0, std::nullopt).trabalhosAlterados, 0);
    EXPECT_TRUE(overSpray().isNull()) << "unchanged: still empty";
    EXPECT_EQ(gravarConclusao(dm, 10, std::nullopt).trabalhosAlterados, 1);
    EXPECT_EQ(overSpray().toInt(), 10);
}

TEST_F(RegistroTrabalho, phaseDateIsWrittenOnlyWhenADateWasReceived) {
    criarTrabalho(20, 0, QStringLiteral("2026-07-02 00:00:00"));
    // std::nullopt means the receiver sent no date, so the phase row is not written.
    EXPECT_EQ(gravarConclusao(dm, 0, std::nullopt).fasesAlteradas, 0);
    EXPECT_EQ(dataFase(), "2026-07-02 00:00:00");
    const QDateTime recebida(QDate(2026, 7, 4), QTime(0, 0));
    // The received date differs from the stored one, so one row changes and reads back in
    // yyyy-MM-dd hh:mm:ss form.
    EXPECT_EQ(gravarConclusao(dm, 0, recebida).fasesAlteradas, 1);
    EXPECT_EQ(dataFase(), "2026-07-04 00:00:00");
    EXPECT_EQ(gravarConclusao(dm, 0, recebida).fasesAlteradas, 0) << "the same date changes no row";
}

TEST_F(RegistroTrabalho, headerAndPhaseLinesComeFromTheCurrentRows) {
    // Cliente and area come back as CP-1252 bytes, hence the conversion before comparing. The 12.5
    // m width is rendered with a comma decimal, as "12,5".
    criarTrabalho(12.5, 0, QStringLiteral("2026-07-02 00:00:00"));
    const CabecalhoTrabalho c = cabecalhoDoBanco(dm);
    EXPECT_EQ(cp1252ParaUtf8(c.cliente), "Fazenda São José");
    EXPECT_EQ(cp1252ParaUtf8(c.area), "Talhão 3");
    EXPECT_EQ(c.piloto, "Carlos Lima");
    EXPECT_EQ(c.dac, "112233");
    EXPECT_EQ(c.aviao, "Ipanema");
    EXPECT_EQ(c.prefixo, "PT-GXA");
    EXPECT_EQ(c.produto, "Fungicida");
    EXPECT_EQ(c.vasao, "30");
    EXPECT_EQ(c.tipoVasao, "1");
    EXPECT_EQ(c.larguraFaixa, "12,5");

    // The delay passed in is echoed in atraso, and the stored date is turned into dd/MM/yyyy.
    const DadosFase f = faseDoBanco(dm, -3);
    EXPECT_EQ(f.data, "02/07/2026");
    EXPECT_EQ(f.atraso, -3);
    EXPECT_EQ(f.idFaseTrabalho, idFase);
    EXPECT_EQ(f.larguraFaixa, "12,5");
    EXPECT_FALSE(f.computador.empty());

    // A date-time becomes dd/MM/yyyy hh:mm:ss, and a null QVariant becomes an empty string.
    EXPECT_EQ(textoExibicao(QDateTime(QDate(2026, 7, 2), QTime(14, 5, 9))), "02/07/2026 14:05:09");
    EXPECT_EQ(textoExibicao(QVariant()), "");
}

} // namespace
} // namespace aerolavra::teste
