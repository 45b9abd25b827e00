#pragma once
// The import screen: the track files found anywhere on the pen-drive above, the files to import
// below; a touch moves a file from one list to the end of the other. "Confirmar" makes each
// chosen file a new job of this panel, whole or not at all, and names every file that failed.

#include <QListWidget>

#include <string>
#include <vector>

#include "platform/dialogos.h"
#include "records/dm_tabelas.h"
#include "screens/base/tela_padrao.h"
#include "screens/transfer/listas_escolha.h"

namespace aerolavra {

class TfmGerenciador : public TfmTelaPadrao {
    Q_OBJECT

public:
    TfmGerenciador(TdmTabelas& dm, TDialogos& dialogos, QWidget* pai = nullptr);

    // The menu's "Importar do Pen-drive": without a pen-drive or a track file on it, it says so;
    // otherwise the files are listed and the screen shown.
    void importarDoPenDrive();
    // The files offered, in the order given; none chosen.
    void preencherListas(const std::vector<std::string>& arquivos);

    const TListasEscolha& listas() const { return listas_; }

    QListWidget* const lbUp;
    QListWidget* const lbImportar;
    TPainel* const pnCancelar;
    TPainel* const pnConfirmar;

    void pnConfirmarClick();

private:
    QListWidget* criarLista(const QString& nome, const QString& rotulo, const QRect& geometria);
    void mostrar();

    TdmTabelas& dm_;
    TDialogos& dialogos_;
    TListasEscolha listas_;
    // The files as the system names them; an item's key is its place here, so a name that is no
    // valid text still reaches the import byte for byte.
    std::vector<std::string> arquivos_;
};

} // namespace aerolavra
