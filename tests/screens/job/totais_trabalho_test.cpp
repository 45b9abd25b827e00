// The overspray held down and the area applied.

#include <gtest/gtest.h>

#include "screens/job/totais_trabalho.h"

namespace aerolavra {
namespace {

// pressionar only records the direction. Each passoDoTique while held adds one step, so five ticks
// from 20 give 25. After soltar, a tick adds nothing.
TEST(OverSpray, aHeldButtonStepsOncePerTickFromTheNextTick) {
    TOverSpray o;
    o.definir(20);
    EXPECT_EQ(o.texto(), "20 %");
    o.pressionar(1);
    EXPECT_EQ(o.percentual(), 20) << "a press changes nothing at once";
    for (int tique = 0; tique < 5; ++tique) { // one second of 200 ms ticks
        o.passoDoTique();
    }
    EXPECT_EQ(o.percentual(), 25);
    o.soltar();
    o.passoDoTique();
    EXPECT_EQ(o.percentual(), 25);

    // Starting from 2 with "-" held for ten ticks, the value reaches 0 and stays there. definir
    // turns -5 into 0, yet nothing caps the top: 250 then aumentar gives 251.
    o.definir(2);
    o.pressionar(-1);
    for (int tique = 0; tique < 10; ++tique) {
        o.passoDoTique();
    }
    EXPECT_EQ(o.percentual(), 0) << "held \"-\" stops at 0";
    EXPECT_EQ(o.texto(), "0 %");

    o.definir(-5);
    EXPECT_EQ(o.percentual(), 0);
    o.definir(250);
    o.aumentar();
    EXPECT_EQ(o.texto(), "251 %") << "no upper limit";
}

TEST(Area, hectaresWithTheCommaFromThePlainSwathWidth) {
    const struct {
        double distancia, largura;
        const char* texto;
    } casos[] = {
        {2500, 50, "12,50 ha"},
        {0, 50, "0,00 ha"},
        {1234.5, 18.5, "2,28 ha"},
        {2000000, 25, "5000,00 ha"},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(formatarArea(c.distancia, c.largura), c.texto);
    }
}

} // namespace
} // namespace aerolavra
