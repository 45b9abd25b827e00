#pragma once
// Dialogs with nobody in front of them, for pictures and benchmarks: notices are dropped (or
// handed to `avisar`), every question is cancelled, the keyboard is cancelled.

#include <functional>

#include "platform/dialogos.h"

namespace aerolavra::teste {

struct TDialogosMudos : TDialogos {
    std::function<void(const QString&)> avisar;

    void aviso(const QString& texto) override {
        if (avisar) {
            avisar(texto);
        }
    }
    int confirmar(const QString&) override { return cancelado; }
    std::optional<QString> teclado(const QString&, const QString&, const QString&, bool, bool) override {
        return std::nullopt;
    }
    void mostrarAguarde() override {}
    void fecharAguarde() override {}
};

} // namespace aerolavra::teste
