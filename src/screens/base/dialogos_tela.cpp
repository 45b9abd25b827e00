/*
 * Implements the TDialogos calls by handing each one to one of the four screens given at
 * construction. The screens are held by reference, so they must outlive this object.
 */
#include "screens/base/dialogos_tela.h"

#include <QCoreApplication>

#include "screens/base/mensagens.h"
#include "screens/base/teclado.h"

namespace aerolavra {

TDialogosTela::TDialogosTela(TfmMensagemAviso& aviso, TfmMensagemConfirmacao& confirmacao, TfmTeclado& teclado,
                             TfmAguarde& aguarde)
    : aviso_(aviso), confirmacao_(confirmacao), teclado_(teclado), aguarde_(aguarde) {}

void TDialogosTela::aviso(const QString& texto) {
    aviso_.mostrar(texto);
}

// Returns the screen's exec result, which is the code its tapped button passed to done:
// TDialogos::confirmado or TDialogos::cancelado.
int TDialogosTela::confirmar(const QString& texto) {
    return confirmacao_.perguntar(texto);
}

// Gives an empty optional when the operator cancels the keyboard, otherwise the text as it stood
// on Confirmar.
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
