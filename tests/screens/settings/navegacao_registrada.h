#pragma once
// Test support for the settings screens: a navigation that notes each move and lets a test act
// while the screen it stands for is open.

#include <functional>
#include <string>
#include <vector>

#include "screens/base/navegacao.h"

namespace aerolavra::teste {

class TNavegacaoRegistrada : public TNavegacao {
public:
    std::vector<std::string> chamadas;
    // Run inside each move, as the screen it stands for would run.
    std::function<void()> durante;

    void abrirTrabalho(const TAberturaTrabalho&) override { notar("abrirTrabalho"); }
    void mostrarRecepcaoGPS() override { notar("mostrarRecepcaoGPS"); }
    void mostrarLimpeza(bool limparTudo) override { notar(limparTudo ? "mostrarLimpeza(tudo)" : "mostrarLimpeza"); }

private:
    void notar(const char* chamada) {
        chamadas.emplace_back(chamada);
        if (durante) {
            durante();
        }
    }
};

} // namespace aerolavra::teste
