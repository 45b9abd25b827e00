/*
 * Gives the dialog calls two layers. TDialogos::tecladoCampo edits any object's "text" property
 * through the keyboard call, and TDialogosTela answers the calls by forwarding to the four forms
 * it holds by reference; those forms must outlive it.
 */
#include "shell/dialogos.h"

#include <QCoreApplication>
#include <QVariant>

#include "shell/mensagens.h"
#include "shell/teclado.h"

namespace aerolavra {

bool TDialogos::tecladoCampo(const QString& titulo, const QString& prompt, QObject* campo, bool alfanumerico,
                             bool pontoDecimal) {
    // The field's current text is what the keyboard starts with. A cancel leaves the field
    // unchanged and returns false.
    const std::optional<QString> texto =
        teclado(titulo, prompt, campo->property("text").toString(), alfanumerico, pontoDecimal);
    if (texto) {
        campo->setProperty("text", *texto);
    }
    return texto.has_value();
}

TDialogosTela::TDialogosTela(TfmMensagemAviso& aviso, TfmMensagemConfirmacao& confirmacao, TfmTeclado& teclado,
                             TfmAguarde& aguarde)
    : aviso_(aviso), confirmacao_(confirmacao), teclado_(teclado), aguarde_(aguarde) {}

void TDialogosTela::aviso(const QString& texto) {
    aviso_.mostrar(texto);
}

int TDialogosTela::confirmar(const QString& texto) {
    return confirmacao_.perguntar(texto);
}

std::optional<QString> TDialogosTela::teclado(const QString& titulo, const QString& prompt, const QString& texto,
                                              bool alfanumerico, bool pontoDecimal) {
    return teclado_.editar(titulo, prompt, texto, alfanumerico, pontoDecimal);
}

void TDialogosTela::mostrarAguarde() {
    aguarde_.show();
    // Twice, so that it is painted before the long operation holds the thread.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

void TDialogosTela::fecharAguarde() {
    aguarde_.fecharForm();
}

} // namespace aerolavra
