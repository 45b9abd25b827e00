#pragma once
// A new job, as the wizard takes it in three steps: the aircraft and the pilot, the client and
// the area, then the product, the swath width, the flow rate and its type. The choices are the
// current rows of the data module's table objects, which the job screen and the track file's
// header read afterwards. The wizard starts where the newest job left off (or, from "Go to", on
// the earlier job's choices); records may be added through the record forms and deleted softly
// on the way. Confirming stores the job and its first phase together and tells what the job
// screen is to show; cancelling stores nothing, and the key the new job was given is offered
// again next time.

#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

#include "platform/dialogos.h"
#include "recorder/leitura_gps.h"
#include "records/dm_tabelas.h"
#include "screens/base/navegacao.h"

namespace aerolavra {

// The four records the first two steps choose.
enum class TRegistro { aviao, piloto, cliente, area };

class TNovoTrabalho {
public:
    TNovoTrabalho(TdmTabelas& dm, TEstadoTelas& telas, TEstadoGravacao& gravacao, TDialogos& dialogos,
                  TNavegacao& navegacao);

    // True when the text is no number in the process's format (the comma as decimal separator)
    // or is not above zero: a swath width or a flow rate of zero or less means nothing.
    static bool valorInvalido(const QString& texto);
    // A number as the operator's boxes show it ("12,5", "0").
    static QString textoNumero(double valor);
    // Reopens the table object and stands on the row whose key field holds `chave`; on its last
    // row when none does (on none when it is empty).
    static void localizarPorId(TTabela& tabela, const QString& campoChave, const QVariant& chave);

    // Every showing: a new job's row with its key, and the choices of the newest job (or those
    // "Go to" left) made current. Page 1.
    void abrir();

    int pagina() const { return pagina_; }
    QString titulo() const;
    bool anteriorVisivel() const { return pagina_ != 1; }
    bool proximoVisivel() const { return pagina_ != 3; }
    bool confirmarVisivel() const { return !proximoVisivel(); }
    void anterior();
    // On to the next page when this one's records exist; their notice otherwise.
    void proximo();

    TTabela& tabela(TRegistro registro) const;
    // Shows a record form; the row it stored, if any, becomes current in `lista`. Its key, 0
    // when cancelled.
    int cadastrarNovo(int (TNavegacao::*formulario)(), TTabela& lista, const QString& campoChave);
    // One row back or forward; nothing at either end. A client moved shows its first area.
    void mover(TRegistro registro, bool adiante);
    // The record form; the record stored becomes current. Its key, 0 when cancelled.
    int novo(TRegistro registro);
    // After the operator's confirmation, marks the current record deleted; the list then stands
    // on its first row.
    void excluir(TRegistro registro);
    // The question asked before the current record is deleted.
    QString perguntaExclusao(TRegistro registro) const;

    // The texts of the third page's boxes, typed on the on-screen keyboard.
    const QString& produto() const { return produto_; }
    const QString& larguraFaixa() const { return larguraFaixa_; }
    const QString& vasao() const { return vasao_; }
    void digitarProduto();
    void digitarLarguraFaixa();
    void digitarVasao();

    // The labels of the flow-rate types, in their order, and the one chosen (empty when none).
    QStringList tiposVasao() const;
    QString tipoVasao() const;
    void escolherTipoVasao(const QString& descricao);

    // Checks the third page in order, showing the first failure's notice; then stores the job
    // and its first phase, makes the recording state ready for a new job, and answers what the
    // job screen is to show. Nothing when a check failed.
    std::optional<TAberturaTrabalho> confirmar();
    // Drops the new job's row.
    void cancelar();
    // The new job's row is there, not stored.
    bool pendente() const;

private:
    // The new job's row, with its key and the flow-rate type.
    void acrescentarTrabalho(const QVariant& idTipoVasao);
    void localizarAreaInicial();
    void gravarTrabalho();

    TdmTabelas& dm_;
    TEstadoTelas& telas_;
    TEstadoGravacao& gravacao_;
    TDialogos& dialogos_;
    TNavegacao& navegacao_;

    int pagina_ = 1;
    QString produto_;
    QString larguraFaixa_;
    QString vasao_;
};

} // namespace aerolavra
