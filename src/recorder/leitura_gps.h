#pragma once
// The reading loop: every complete line from the receiver or from playback passes through it
// once. It filters and checks the line, lists it among the latest lines, shows the fix quality,
// and while a job is recorded samples the spray valve, accepts the fix as the aircraft's
// position, and stores one fix in N (always the first accepted fix after the valve changes)
// into the job's track and, scrambled, into its track file.
//
// The recording state is one object shared by the loop, the job screen and its openers. The
// loop reads its settings afresh for every line, reaches the screens through listeners, and lets
// the user interface run pending events through a callback at two points of every accepted fix.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "gps/sentencas.h"
#include "track/arquivo_trabalho.h"
#include "track/extensao.h"
#include "util/data_hora.h"

namespace aerolavra {

// What a job being flown shares between the loop, the job screen and the screens that open it.
struct TEstadoGravacao {
    bool gravacaoParada = true; // no job is being recorded
    bool simulando = false;     // playback feeds the loop
    bool aceitarProximaLeitura = false;
    double velocidadeAtual = 0;  // km/h, from the latest course sentence
    bool valvulaFechada = false; // for the line being handled
    bool valvulaFechadaAnterior = false;
    std::string flagSpray; // "1" spraying, "0" not
    std::int32_t contadorLeituras = 0;
    std::int32_t intervaloGravacao = 0;
    bool dataRecebida = false;
    TDataHora dataGPS = agoraLocal();

    TLeitura leituras;  // the open job's stored fixes
    TExtensao extensao; // of its sprayed fixes: a new job starts it afresh, continuation loads it
    TArquivoTrabalho arquivoTrabalho;

    // The aircraft's current position: a fix of `leituras`, one the loop accepted without
    // storing it (then held in `ultimaLeituraPropria`), or one another screen put here.
    const TGGA* ultimaLeitura = nullptr;
    std::unique_ptr<TGGA> ultimaLeituraPropria;

    // The track released, and with it the aircraft's position, which may point into it.
    void liberarTrilha();
    // What the job screen does when it closes: nothing more is recorded, the file is closed and
    // the track released.
    void encerrarGravacao();
};

// The receiver's port setting 5 or 6 means no port at all: a recorded flight is played into the
// loop. With 6 each played line ends in its record's spray flag, which stands for the valve.
inline constexpr std::int32_t portaSimulacao = 5;
inline constexpr std::int32_t portaSimulacaoComSpray = 6;

// Settings and the current job, read afresh for every line.
class TFonteLeitura {
public:
    virtual ~TFonteLeitura() = default;
    virtual std::int32_t intervaloGravacao() = 0; // one fix stored in this many
    virtual std::int32_t portaGPS() = 0;          // portaSimulacaoComSpray: lines carry the flag
    virtual std::int32_t rumoMagnetico() = 0;     // declination, whole degrees
    virtual std::string idTrabalho() = 0;         // the current job's key as text
    virtual bool lerSensorSpray() = 0;            // true: valve closed, not spraying
};

// The screen elements the loop writes. Texts are Windows-1252; colours are packed with red in
// the lowest byte.
class TOuvinteLeitura {
public:
    virtual ~TOuvinteLeitura() = default;
    virtual void linhaListada(std::string_view /*linha*/) {}                          // mmUltimos
    virtual void tituloRecepcao(std::string_view /*sinal*/, std::uint32_t /*cor*/) {} // pnTitulo
    virtual void sinal(std::string_view /*sinal*/, std::uint32_t /*cor*/) {}          // pnSinal
    virtual void velocidade(std::string_view /*texto*/) {}                            // lblvelocidade
    virtual void grauMagnetico(std::string_view /*texto*/) {}                         // lblGrauMagnetico
    virtual void spray(std::string_view /*texto*/, std::uint32_t /*cor*/) {}          // pnSpray
};

// Received text cut into lines at CR, LF or CR LF; the text after the last break is a line still
// being received and waits for the rest. A CR LF is one break even when the LF comes in the next
// piece.
class TBufferLinhas {
public:
    // A pending line longer than this is no sentence (they are at most 82 characters): it is
    // dropped, and so is the rest of it up to its line break, however the bytes arrive.
    static constexpr std::size_t limiteLinhaPendente = 4096;

    void acrescentar(std::string_view texto);
    // Takes the next complete line, without its break; false when there is none.
    bool proximaLinha(std::string& linha);
    // Gives back the memory of the lines taken.
    void compactar();
    void limpar();
    std::string_view pendente() const { return std::string_view(texto_).substr(inicio_); }

private:
    std::string texto_;
    std::size_t inicio_ = 0;   // text before it was taken
    bool descartando_ = false; // inside a line dropped for its length: text up to its break goes
    bool depoisDeCR_ = false;  // the last break taken was a CR that ended the text: an LF may follow
};

// What the signal and the reception screen show while nothing arrives, on corSemConexao.
// Above this ground speed (km/h) the loop stores fixes by itself; below it, only the one asked
// for. Playback hands its lines over without waiting while a flight is slower.
inline constexpr double velocidadeMinimaKmh = 50.0;

inline constexpr const char* textoSemConexao = "Sem conexao";
inline constexpr const char* textoGrauMagnetico = "Grau Magn\xE9tico: "; // CP1252, as the loop's texts
inline constexpr std::uint32_t corSemConexao = 0x00E8E8E8;     // light grey
inline constexpr std::uint32_t corSprayLigado = 0x00008000;    // green
inline constexpr std::uint32_t corSprayDesligado = 0x000000FF; // red

class TLeituraGPS {
public:
    static constexpr std::size_t limiteLinhaPendente = TBufferLinhas::limiteLinhaPendente;
    static constexpr std::size_t quantidadeUltimas = 25;

    TLeituraGPS(TEstadoGravacao& estado, TFonteLeitura& fonte) : estado_(estado), fonte_(fonte) {}

    void adicionarOuvinte(TOuvinteLeitura* ouvinte);
    void removerOuvinte(TOuvinteLeitura* ouvinte);
    // Lets the user interface run pending events; nothing by default.
    void definirProcessarEventos(std::function<void()> processar) { processarEventos_ = std::move(processar); }

    // What producers do: append received text (any pieces) and let the loop run.
    void acrescentar(std::string_view texto);
    // Takes every complete line; the text after the last line break waits for the rest.
    void mmLeituraChange();
    // Drops the received text not yet taken.
    void limpar();
    // Adds a line of the link's own to the latest lines ("Sem string . . . ." after each command
    // the link sends).
    void listar(std::string_view linha);
    // Nothing has arrived for a whole watchdog interval: the screens show "Sem conexao" until
    // the next fix.
    void semConexao();

    const std::deque<std::string>& ultimas() const { return mmUltimos_; }
    std::string_view pendente() const { return mmLeitura_.pendente(); }

    // Since the program started.
    std::uint64_t linhasLidas() const { return linhasLidas_; }
    std::uint64_t leiturasAceitas() const { return leiturasAceitas_; }
    std::uint64_t leiturasGravadas() const { return leiturasGravadas_; }
    // Stored fixes whose record could not be written (a full disk), and flushes that failed (the
    // records of that run may not be on the disk).
    std::uint64_t leiturasNaoGravadas() const { return leiturasNaoGravadas_; }
    std::uint64_t sincronizacoesFalhas() const { return sincronizacoesFalhas_; }

private:
    void tratarLinha(std::string_view linha);
    void tratarFixo(const std::string& texto);
    void tratarCurso(const std::string& texto);
    void tratarData(const std::string& texto);
    bool eventos(); // false when recording stopped meanwhile

    template <typename Funcao> void avisar(Funcao&& funcao) {
        for (TOuvinteLeitura* ouvinte : ouvintes_) {
            funcao(*ouvinte);
        }
    }

    TEstadoGravacao& estado_;
    TFonteLeitura& fonte_;
    std::vector<TOuvinteLeitura*> ouvintes_;
    std::function<void()> processarEventos_;

    TBufferLinhas mmLeitura_;
    bool ocupado_ = false;
    std::deque<std::string> mmUltimos_;

    bool registroPendente_ = false;
    std::string textoRegistro_;
    std::string idTrabalho_;

    std::uint64_t linhasLidas_ = 0;
    std::uint64_t leiturasAceitas_ = 0;
    std::uint64_t leiturasGravadas_ = 0;
    std::uint64_t leiturasNaoGravadas_ = 0;
    std::uint64_t sincronizacoesFalhas_ = 0;
};

// What the job screen does for the recording when it opens: clears the received text, takes the
// next fix at any speed, opens the job's track file (afresh with its header, or appended to) with
// a phase line, and starts recording. A new job also starts a new sprayed extent. False when the
// file could not be opened or its lines not written; recording starts all the same, so that the
// records reach a file that opened.
bool abrirGravacao(TEstadoGravacao& estado, TLeituraGPS& leitura, const std::string& caminho, bool novo,
                   const CabecalhoTrabalho& cabecalho, const DadosFase& fase);

} // namespace aerolavra
