#pragma once
// Test support: a navigation that notes every move to another group's screen, in order, and lets
// a test act while the "screen" is open. What the job screen is handed is kept; each record form
// stores whatever the test makes of it (by default the operator cancels it, key 0).

#include <QString>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "screens/base/navegacao.h"

namespace aerolavra::teste {

class TNavegacaoFalsa : public TNavegacao {
public:
    std::vector<std::string> chamadas;
    // Run inside each move, as the screen it stands for would run.
    std::function<void()> durante;

    std::vector<TAberturaTrabalho> aberturas;
    std::function<void(const TAberturaTrabalho&)> aoAbrirTrabalho;
    std::vector<QString> formularios;                  // "aviao", "piloto", "cliente", "area", in order
    std::map<QString, std::function<int()>> cadastros; // what each form stores: its key

    void abrirTrabalho(const TAberturaTrabalho& abertura) override {
        aberturas.push_back(abertura);
        notar("abrirTrabalho");
        if (aoAbrirTrabalho) {
            aoAbrirTrabalho(abertura);
        }
    }
    void mostrarRecepcaoGPS() override { notar("mostrarRecepcaoGPS"); }
    int cadastrarAviao() override { return formulario(QStringLiteral("aviao")); }
    int cadastrarPiloto() override { return formulario(QStringLiteral("piloto")); }
    int cadastrarCliente() override { return formulario(QStringLiteral("cliente")); }
    int cadastrarArea() override { return formulario(QStringLiteral("area")); }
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
    void mostrarLimpeza(bool limparTudo) override { notar(limparTudo ? "mostrarLimpeza(tudo)" : "mostrarLimpeza"); }
    void visualizarTrabalho(const QString& /*idTrabalho*/, bool permitirSalvar) override {
        notar(permitirSalvar ? "visualizarTrabalho(salvar)" : "visualizarTrabalho");
    }
    void novoTrabalhoGoto(const TValoresIniciais& /*valores*/) override { notar("novoTrabalhoGoto"); }

private:
    void notar(const char* chamada) {
        chamadas.emplace_back(chamada);
        if (durante) {
            durante();
        }
    }
    int formulario(const QString& nome) {
        formularios.push_back(nome);
        notar("cadastrar");
        const auto cadastro = cadastros.find(nome);
        return cadastro == cadastros.end() ? 0 : cadastro->second();
    }
};

} // namespace aerolavra::teste
