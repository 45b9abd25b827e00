#pragma once
// A job's track file: ten plain header lines when the job is new, a plain phase line each time
// the job is flown, then one scrambled record per stored fix. Lines are Windows-1252 text ended
// by CR LF, so files pass between panels unchanged.
//
// Every line is handed to the operating system with one write and flushed to the disk before
// the writer returns: a crash of the program loses nothing already written, and a power cut at
// most the line being written, which readers then drop by its checksum.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "gps/sentencas.h"

namespace aerolavra {

// <base folder>/trabalhos, without a trailing separator.
std::string pastaTrabalhos();
// <base folder>/trabalhos/trabalho<IdTrabalho>.rtv
std::string caminhoArquivoTrabalho(std::int64_t idTrabalho);

// The display text of the job's records, one header line each, in file order.
struct CabecalhoTrabalho {
    std::string cliente;      // Cliente.Nome
    std::string area;         // Area.Descricao
    std::string piloto;       // Piloto.Nome
    std::string dac;          // Piloto.DAC
    std::string aviao;        // Aviao.Aviao
    std::string prefixo;      // Aviao.Prefixo
    std::string produto;      // Trabalho.Produto
    std::string vasao;        // Trabalho.Vasao
    std::string tipoVasao;    // Trabalho.IdTipoVasao
    std::string larguraFaixa; // Trabalho.LarguraFaixa
};

struct DadosFase {
    std::string data;        // FaseTrabalho.Data of the new phase
    std::int32_t atraso = 0; // the delay setting
    std::string computador;  // identifies the recording computer
    std::string versao;      // the system's version text
    std::int64_t idFaseTrabalho = 0;
    std::string larguraFaixa; // Trabalho.LarguraFaixa
};

// "$GDGPS,<data>,<atraso>,<computador>,<versao>,<versao>,<id da fase>,<largura>"
std::string textoLinhaFase(const DadosFase& fase);

// The plain record of a fix: the position and fix quality as received, twelve empty fields and
// the spray flag ("1" spraying, "0" not), 19 commas and no checksum.
std::string textoRegistro(const TGGA& fixo, bool sprayFechado);

class TArquivoTrabalho {
public:
    TArquivoTrabalho() = default;
    ~TArquivoTrabalho();
    TArquivoTrabalho(const TArquivoTrabalho&) = delete;
    TArquivoTrabalho& operator=(const TArquivoTrabalho&) = delete;

    // A new job: creates the file (replacing one of the same name) with the header and the phase.
    // False when the file cannot be opened or those lines not written; in the second case the file
    // stays open, so that the records of the flight still reach it.
    bool criar(const std::string& caminho, const CabecalhoTrabalho& cabecalho, const DadosFase& fase);
    // A continued job: appends the phase line and keeps every earlier line (same failure rule).
    bool continuar(const std::string& caminho, const DadosFase& fase);
    // Scrambles a plain record and appends it. A failed record is lost; the next one is written
    // on a line of its own. A record that does not scramble (empty text) is not written.
    // With `adiarSincronizacao` the line is handed to the system (it survives a crash of the
    // program) but reaches the disk only at the next sincronizar(): a caller that writes a burst
    // of records pays for one flush instead of one per record.
    bool gravarRegistro(std::string_view textoPlano, bool adiarSincronizacao = false);
    // Flushes the lines written since the last flush. True when there was nothing to flush.
    bool sincronizar();
    // Flushes, then closes. False when the lines written did not all reach the disk.
    bool fechar();

    bool aberto() const { return descritor_ >= 0; }
    const std::string& caminho() const { return caminho_; }

    // How a descriptor is flushed to the disk (fdatasync unless a test counts the flushes):
    // 0 on success, as the system call answers.
    using Sincronizacao = std::function<int(int descritor)>;
    void definirSincronizacao(Sincronizacao sincronizacao) { sincronizacao_ = std::move(sincronizacao); }

private:
    bool abrir(const std::string& caminho, bool novo);
    bool gravarLinhas(std::string texto, bool adiarSincronizacao = false);

    int descritor_ = -1;
    // What ends the line the file stops inside (a power cut or a failed write cut it): nothing
    // when the file ends in a line break, the LF after a lone CR, or a whole CR LF.
    std::string_view quebraPendente_;
    bool sincronizacaoPendente_ = false;
    std::string caminho_;
    Sincronizacao sincronizacao_;
};

// Calls `registro` with the plain text of every intact record line of the file, in order;
// header, phase and damaged lines are skipped, and so is a line too long to be a record or a
// header (a stretch of zeros left by a power cut). True only when the whole file was read: false
// when it cannot be opened or a read fails partway (a folder, a failing disk), after the records
// before the failure have been passed on. `erro`, when given, receives the error number.
bool lerRegistros(const std::string& caminho, const std::function<void(std::string_view)>& registro,
                  int* erro = nullptr);
// The same from a descriptor that stays the caller's (standard input).
bool lerRegistros(int descritor, const std::function<void(std::string_view)>& registro, int* erro = nullptr);

} // namespace aerolavra
