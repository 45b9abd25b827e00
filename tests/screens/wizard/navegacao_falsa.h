#pragma once
// Test support for the wizard: the moves to other screens' groups, recorded. What the job screen
// is handed is kept, with a hook to look at the database at that moment; each record form is
// whatever the test makes of it (by default the operator cancels it).

#include <QString>

#include <functional>
#include <map>
#include <vector>

#include "screens/base/navegacao.h"

namespace aerolavra::teste {

class NavegacaoFalsa : public TNavegacao {
public:
    std::vector<TAberturaTrabalho> aberturas;
    std::function<void(const TAberturaTrabalho&)> aoAbrirTrabalho;
    std::vector<QString> formularios;                  // "aviao", "piloto", "cliente", "area", in order
    std::map<QString, std::function<int()>> cadastros; // what each form stores: its key

    void abrirTrabalho(const TAberturaTrabalho& abertura) override {
        aberturas.push_back(abertura);
        if (aoAbrirTrabalho) {
            aoAbrirTrabalho(abertura);
        }
    }
    void mostrarRecepcaoGPS() override {}
    int cadastrarAviao() override { return formulario(QStringLiteral("aviao")); }
    int cadastrarPiloto() override { return formulario(QStringLiteral("piloto")); }
    int cadastrarCliente() override { return formulario(QStringLiteral("cliente")); }
    int cadastrarArea() override { return formulario(QStringLiteral("area")); }

private:
    int formulario(const QString& nome) {
        formularios.push_back(nome);
        const auto cadastro = cadastros.find(nome);
        return cadastro == cadastros.end() ? 0 : cadastro->second();
    }
};

} // namespace aerolavra::teste
