/*
 * Adds client, area, pilot and aircraft records through one shared insert routine. Four static
 * models each give a title, a table, its key column, the names used to draw the next key, and the
 * fields that must be filled, each field with its prompt and warning. TCadastro runs one insert
 * against a model: iniciar drops any leftover row, opens the table if needed and appends a row
 * with a new key; digitar fills a field from the keyboard dialog; confirmar refuses blank fields
 * and stores the row; cancelar drops it. texto and confirmar act only while pendente reports an
 * insert in progress.
 */
#include "screens/forms/cadastro.h"

namespace aerolavra {

const TModeloCadastro& modeloCliente() {
    static const TModeloCadastro modelo{
        QStringLiteral("Cliente"),
        QStringLiteral("Cliente"),
        QStringLiteral("IdCliente"),
        QStringLiteral("CLIENTE"),
        QStringLiteral("IDCLIENTE"),
        {{QStringLiteral("Nome"), QStringLiteral("Nome"), QStringLiteral("Informe o Cliente")}}};
    return modelo;
}

const TModeloCadastro& modeloArea() {
    // Of the four models, only the area model passes a seventh value.
    static const TModeloCadastro modelo{QStringLiteral("\u00c1rea"),
                                        QStringLiteral("Area"),
                                        QStringLiteral("IdArea"),
                                        QStringLiteral("AREA"),
                                        QStringLiteral("IDAREA"),
                                        {{QStringLiteral("Descri\u00e7\u00e3o"), QStringLiteral("Descricao"),
                                          QStringLiteral("Informe a Descri\u00e7\u00e3o da \u00e1rea")}},
                                        true};
    return modelo;
}

const TModeloCadastro& modeloPiloto() {
    static const TModeloCadastro modelo{
        QStringLiteral("Piloto"),
        QStringLiteral("Piloto"),
        QStringLiteral("IdPiloto"),
        QStringLiteral("PILOTO"),
        QStringLiteral("IDPILOTO"),
        {{QStringLiteral("Nome"), QStringLiteral("Nome"), QStringLiteral("Informe o nome")},
         {QStringLiteral("DAC"), QStringLiteral("DAC"), QStringLiteral("Informe o DAC")}}};
    return modelo;
}

const TModeloCadastro& modeloAviao() {
    static const TModeloCadastro modelo{
        QStringLiteral("Avi\u00e3o"),
        QStringLiteral("Aviao"),
        QStringLiteral("IdAviao"),
        QStringLiteral("AVIAO"),
        QStringLiteral("IDAVIAO"),
        {{QStringLiteral("Prefixo"), QStringLiteral("Prefixo"), QStringLiteral("Informe o Prefixo")},
         {QStringLiteral("Avi\u00e3o"), QStringLiteral("Aviao"), QStringLiteral("Informe o Avi\u00e3o")}}};
    return modelo;
}

// The table is opened on the same connection name as tbCliente, with the model's table and key
// column.
TCadastro::TCadastro(TdmTabelas& dm, TDialogos& dialogos, const TModeloCadastro& modelo)
    : dm_(dm), dialogos_(dialogos), modelo_(modelo),
      tabela_(dm.tbCliente.nomeConexao(), modelo.tabela, modelo.colunaChave, QString()) {}

void TCadastro::iniciar() {
    // tag_ stays 0 until confirmar stores a row; from then on it holds that row's key.
    tag_ = 0;
    // A row left behind by a showing that ended some other way is dropped, never stored by the
    // append below.
    tabela_.cancelar();
    if (!tabela_.ativo()) {
        tabela_.abrir(); // and it stays open between showings
    }
    tabela_.acrescentar();
    // The key is drawn using the upper-case names, for example CLIENTE and IDCLIENTE for clients.
    // It is written into the row under the mixed-case column name.
    chave_ = dm_.proximaChave(modelo_.tabelaChave, modelo_.colunaChaveMaiuscula);
    tabela_.definirCampo(modelo_.colunaChave, chave_);
    if (modelo_.doClienteAtual) {
        // An area row is tied to whichever client tbCliente is currently on.
        tabela_.definirCampo(QStringLiteral("IdCliente"), dm_.tbCliente.campo(QStringLiteral("IdCliente")));
    }
}

void TCadastro::digitar(std::size_t campo) {
    const TCampoCadastro& descricao = modelo_.campos.at(campo);
    // The field changes only when the keyboard dialog returns a value; otherwise it keeps what it
    // had.
    if (const auto digitado = dialogos_.teclado(modelo_.titulo, descricao.rotulo, texto(campo), true, false)) {
        tabela_.definirCampo(descricao.coluna, *digitado);
    }
}

QString TCadastro::texto(std::size_t campo) const {
    // While no insert is in progress, every field reads as empty.
    return pendente() ? tabela_.texto(modelo_.campos.at(campo).coluna) : QString();
}

bool TCadastro::confirmar() {
    if (!pendente()) {
        return false; // the showing could not start its row; that was reported then
    }
    for (const TCampoCadastro& campo : modelo_.campos) {
        // Fields are trimmed, so text made only of spaces counts as blank. Only the first blank
        // field, in model order, is reported: for example, a pilot with a name but no DAC gets
        // "Informe o DAC" and nothing is stored.
        if (tabela_.texto(campo.coluna).trimmed().isEmpty()) {
            dialogos_.aviso(campo.aviso);
            return false;
        }
    }
    tabela_.gravar();
    tag_ = chave_;
    return true;
}

void TCadastro::cancelar() {
    tabela_.cancelar();
}

bool TCadastro::pendente() const {
    // An insert is in progress only while the table is in its insert state, which acrescentar sets
    // and gravar or cancelar leave.
    return tabela_.estado() == TTabela::Estado::insercao;
}

} // namespace aerolavra
