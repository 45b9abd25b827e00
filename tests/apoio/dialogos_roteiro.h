#pragma once
// Test support: the operator's side of the dialogs, scripted. Every text shown is kept, in
// order, exactly as the screen passed it; confirmations and the keyboard take their answers from
// queues the test fills beforehand. An answer the script lacks fails the test and cancels.

#include <gtest/gtest.h>

#include <QString>

#include <deque>
#include <optional>
#include <vector>

#include "platform/dialogos.h"

namespace aerolavra::teste {

class TDialogosRoteiro : public TDialogos {
public:
    struct Teclado {
        QString titulo;
        QString prompt;
        QString texto;
        bool alfanumerico;
        bool pontoDecimal;
    };

    // What was shown, in order: "aviso: ...", "confirmar: ...", "teclado: <prompt>", "aguarde",
    // "fecharAguarde".
    std::vector<QString> eventos;
    std::vector<QString> avisos;
    std::vector<QString> perguntas;
    std::vector<Teclado> teclados;
    bool aguardeVisivel = false;

    std::deque<int> respostas;                     // confirmado or cancelado
    std::deque<std::optional<QString>> digitacoes; // nothing: Cancelar

    void aviso(const QString& texto) override {
        aguardeVisivel = false; // the notice closes the wait screen first
        avisos.push_back(texto);
        eventos.push_back(QStringLiteral("aviso: ") + texto);
    }

    int confirmar(const QString& texto) override {
        perguntas.push_back(texto);
        eventos.push_back(QStringLiteral("confirmar: ") + texto);
        if (respostas.empty()) {
            ADD_FAILURE() << "unscripted question: " << texto.toStdString();
            return cancelado;
        }
        const int resposta = respostas.front();
        respostas.pop_front();
        return resposta;
    }

    std::optional<QString> teclado(const QString& titulo, const QString& prompt, const QString& texto,
                                   bool alfanumerico, bool pontoDecimal) override {
        teclados.push_back({titulo, prompt, texto, alfanumerico, pontoDecimal});
        eventos.push_back(QStringLiteral("teclado: ") + prompt);
        if (digitacoes.empty()) {
            ADD_FAILURE() << "unscripted keyboard: " << prompt.toStdString();
            return std::nullopt;
        }
        const bool confirmou = digitacoes.front().has_value();
        const QString digitado = confirmou ? *digitacoes.front() : QString();
        digitacoes.pop_front();
        if (!confirmou) {
            return std::nullopt;
        }
        return digitado;
    }

    void mostrarAguarde() override {
        aguardeVisivel = true;
        eventos.push_back(QStringLiteral("aguarde"));
    }

    void fecharAguarde() override {
        aguardeVisivel = false;
        eventos.push_back(QStringLiteral("fecharAguarde"));
    }
};

} // namespace aerolavra::teste
