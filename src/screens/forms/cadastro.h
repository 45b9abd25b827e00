#pragma once
// One new client, area, pilot or aircraft, as its record form takes it: every showing starts a
// fresh row of the base table with the next key, the keyboard fills its texts, and "Confirmar"
// stores it only when no field is empty (blanks alone count as empty). A row cancelled stores
// nothing and does not use its key up: the next showing offers the same key again.

#include <QString>

#include <vector>

#include "platform/dialogos.h"
#include "records/dm_tabelas.h"

namespace aerolavra {

struct TCampoCadastro {
    QString rotulo; // the label beside the box, also the keyboard's prompt
    QString coluna;
    QString aviso; // the notice when it is left empty
};

// What a kind of record form asks and where it stores it.
struct TModeloCadastro {
    QString titulo;
    QString tabela; // the base table, not its view of live rows
    QString colunaChave;
    QString tabelaChave; // the names the next key is asked with
    QString colunaChaveMaiuscula;
    std::vector<TCampoCadastro> campos;
    bool doClienteAtual = false; // an area belongs to the client current in the data module
};

const TModeloCadastro& modeloCliente();
const TModeloCadastro& modeloArea();
const TModeloCadastro& modeloPiloto();
const TModeloCadastro& modeloAviao();

class TCadastro {
public:
    TCadastro(TdmTabelas& dm, TDialogos& dialogos, const TModeloCadastro& modelo);

    const TModeloCadastro& modelo() const { return modelo_; }

    // Every showing: nothing stored yet (Tag 0) and a fresh row with the next key.
    void iniciar();
    // The keyboard on a field; what the operator confirms there goes into the new row.
    void digitar(std::size_t campo);
    QString texto(std::size_t campo) const;
    // The first empty field's notice, and false; otherwise stores the row, and its key becomes
    // the Tag.
    bool confirmar();
    // Drops the row being typed; the Tag stays as it is.
    void cancelar();
    // A row typed and neither stored nor dropped.
    bool pendente() const;

    // The key of the row stored by the last "Confirmar", 0 when none was.
    int tag() const { return tag_; }
    // The key the row being typed will have.
    int chave() const { return chave_; }

private:
    TdmTabelas& dm_;
    TDialogos& dialogos_;
    const TModeloCadastro& modelo_;
    TTabela tabela_;
    int tag_ = 0;
    int chave_ = 0;
};

} // namespace aerolavra
