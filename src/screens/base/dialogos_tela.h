/*
 * Each override is a single forwarding call, and the class owns none of the screens it refers to.
 */
#pragma once
// The real dialogs behind the TDialogos seam, over the screens created at start.

#include "platform/dialogos.h"

namespace aerolavra {

// These are only declared here, so code using this header does not need the screens' headers; the
// .cpp includes mensagens.h and teclado.h.
class TfmAguarde;
class TfmMensagemAviso;
class TfmMensagemConfirmacao;
class TfmTeclado;

class TDialogosTela : public TDialogos {
public:
    TDialogosTela(TfmMensagemAviso& aviso, TfmMensagemConfirmacao& confirmacao, TfmTeclado& teclado,
                  TfmAguarde& aguarde);

    void aviso(const QString& texto) override;
    int confirmar(const QString& texto) override;
    std::optional<QString> teclado(const QString& titulo, const QString& prompt, const QString& texto,
                                   bool alfanumerico, bool pontoDecimal) override;
    void mostrarAguarde() override;
    void fecharAguarde() override;

private:
    // The references are bound once in the constructor, so an instance can never be pointed at
    // other screens.
    TfmMensagemAviso& aviso_;
    TfmMensagemConfirmacao& confirmacao_;
    TfmTeclado& teclado_;
    TfmAguarde& aguarde_;
};

} // namespace aerolavra
