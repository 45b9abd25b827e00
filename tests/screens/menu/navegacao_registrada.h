#pragma once
// Test support for the menu: a navigation that only notes each move, and lets a test act while
// the "screen" is open.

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
    void abrirNovoTrabalho() override { notar("abrirNovoTrabalho"); }
    void mostrarTipoBusca() override { notar("mostrarTipoBusca"); }
    void mostrarConfiguracao(bool abrirInstalacao) override {
        notar(abrirInstalacao ? "mostrarConfiguracao+instalacao" : "mostrarConfiguracao");
    }
    void mostrarImportar() override { notar("mostrarImportar"); }
    void mostrarExportar() override { notar("mostrarExportar"); }
    void mostrarUpgrade() override { notar("mostrarUpgrade"); }
    void mostrarDesligar() override { notar("mostrarDesligar"); }
    void sairParaManutencao() override { notar("sairParaManutencao"); }

private:
    void notar(const char* chamada) {
        chamadas.emplace_back(chamada);
        if (durante) {
            durante();
        }
    }
};

} // namespace aerolavra::teste
