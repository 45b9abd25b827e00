#include "recorder/leitura_gps.h"

#include <algorithm>
#include <exception>

#include "util/texto.h"

namespace aerolavra {

namespace {

bool quebraDeLinha(char c) {
    return c == '\n' || c == '\r';
}

} // namespace

void TEstadoGravacao::liberarTrilha() {
    ultimaLeitura = nullptr;
    ultimaLeituraPropria.reset();
    liberarLeituras(leituras);
}

void TEstadoGravacao::encerrarGravacao() {
    gravacaoParada = true;
    arquivoTrabalho.fechar();
    liberarTrilha();
}

void TLeituraGPS::adicionarOuvinte(TOuvinteLeitura* ouvinte) {
    if (std::find(ouvintes_.begin(), ouvintes_.end(), ouvinte) == ouvintes_.end()) {
        ouvintes_.push_back(ouvinte);
    }
}

void TLeituraGPS::removerOuvinte(TOuvinteLeitura* ouvinte) {
    std::erase(ouvintes_, ouvinte);
}

void TBufferLinhas::acrescentar(std::string_view texto) {
    if (descartando_) {
        // The break that ends the dropped line stays: the line counts as one line, an empty one.
        const auto quebra = std::find_if(texto.begin(), texto.end(), quebraDeLinha);
        texto.remove_prefix(static_cast<std::size_t>(quebra - texto.begin()));
        if (texto.empty()) {
            return;
        }
        descartando_ = false;
    }
    texto_.append(texto);
    // Text that never ends its line would otherwise grow without bound.
    const std::string_view aberto = pendente();
    const auto ultimaQuebra = std::find_if(aberto.rbegin(), aberto.rend(), quebraDeLinha);
    const auto parcial = static_cast<std::size_t>(ultimaQuebra - aberto.rbegin());
    if (parcial > limiteLinhaPendente) {
        texto_.resize(texto_.size() - parcial);
        descartando_ = true;
    }
}

bool TBufferLinhas::proximaLinha(std::string& linha) {
    if (depoisDeCR_ && inicio_ < texto_.size()) {
        depoisDeCR_ = false;
        if (texto_[inicio_] == '\n') {
            ++inicio_; // the LF of a CR LF that arrived in two pieces
        }
    }
    const auto quebra =
        std::find_if(texto_.begin() + static_cast<std::ptrdiff_t>(inicio_), texto_.end(), quebraDeLinha);
    if (quebra == texto_.end()) {
        return false;
    }
    const auto fim = static_cast<std::size_t>(quebra - texto_.begin());
    linha.assign(texto_, inicio_, fim - inicio_);
    // CR LF is one break.
    inicio_ = fim + ((*quebra == '\r' && fim + 1 < texto_.size() && texto_[fim + 1] == '\n') ? 2 : 1);
    depoisDeCR_ = *quebra == '\r' && inicio_ == texto_.size();
    return true;
}

void TBufferLinhas::compactar() {
    texto_.erase(0, inicio_);
    inicio_ = 0;
}

void TBufferLinhas::limpar() {
    texto_.clear();
    inicio_ = 0;
    descartando_ = false;
    depoisDeCR_ = false;
}

void TLeituraGPS::acrescentar(std::string_view texto) {
    mmLeitura_.acrescentar(texto);
    mmLeituraChange();
}

void TLeituraGPS::limpar() {
    mmLeitura_.limpar();
}

void TLeituraGPS::listar(std::string_view linha) {
    mmUltimos_.emplace_back(linha);
    while (mmUltimos_.size() > quantidadeUltimas) {
        mmUltimos_.pop_front();
    }
    avisar([&](TOuvinteLeitura& o) { o.linhaListada(linha); });
}

void TLeituraGPS::semConexao() {
    avisar([](TOuvinteLeitura& o) {
        o.sinal(textoSemConexao, corSemConexao);
        o.grauMagnetico(textoGrauMagnetico);
        o.tituloRecepcao(textoSemConexao, corSemConexao);
    });
}

void TLeituraGPS::mmLeituraChange() {
    if (ocupado_) {
        return; // the run under way takes the new lines
    }
    ocupado_ = true;
    // A copy of each line: events let run while it is handled may append to the buffer.
    std::string linha;
    while (mmLeitura_.proximaLinha(linha)) {
        try {
            tratarLinha(linha);
        } catch (const std::exception&) {
            // A failure while one line is handled (a setting that cannot be read) drops that
            // line; the loop must go on with the next, or the recorder would stop for good.
            registroPendente_ = false;
        }
    }
    mmLeitura_.compactar();
    // The records of this run reach the disk before the loop hands control back.
    if (!estado_.arquivoTrabalho.sincronizar()) {
        ++sincronizacoesFalhas_;
    }
    ocupado_ = false;
}

bool TLeituraGPS::eventos() {
    if (processarEventos_) {
        processarEventos_();
    }
    return !estado_.gravacaoParada;
}

void TLeituraGPS::tratarLinha(std::string_view linha) {
    ++linhasLidas_;
    estado_.intervaloGravacao = fonte_.intervaloGravacao();
    std::string texto = filtrarSentenca(aparar(linha));
    if (texto.empty()) {
        return;
    }
    listar(texto);

    if (!texto.starts_with("$G") || !isApenasUmDollar(texto) || !isQuantidadeVirgulaOk(texto, estado_.simulando)) {
        return;
    }
    const std::string_view identificador = identificadorSentenca(texto);
    const bool fixo = identificador == "$GPGGA";
    const bool curso = identificador == "$GPVTG";
    const bool data = identificador == "$GPZDA";
    idTrabalho_ = fonte_.idTrabalho();
    if (fixo) {
        // Every well-formed fix is shown and counted, recorded or not.
        const TGGA gga(texto, estado_.valvulaFechada, idTrabalho_);
        avisar([&](TOuvinteLeitura& o) { o.tituloRecepcao(gga.sinal(), gga.corSinal()); });
        estado_.contadorLeituras = static_cast<std::int32_t>(static_cast<std::uint32_t>(estado_.contadorLeituras) + 1u);
    }
    if (estado_.gravacaoParada) {
        return;
    }
    estado_.valvulaFechada = fonte_.lerSensorSpray();
    if (fonte_.portaGPS() == portaSimulacaoComSpray) {
        // Lines of a recorded file carry their own spray flag as the last field.
        estado_.valvulaFechada = texto.back() != '1';
        texto.resize(texto.size() >= 2 ? texto.size() - 2 : 0);
    }
    if (fixo) {
        tratarFixo(texto);
    } else if (curso) {
        tratarCurso(texto);
    } else if (data) {
        tratarData(texto);
    }

    estado_.flagSpray = estado_.valvulaFechada ? "0" : "1";
    if (estado_.valvulaFechada) {
        avisar([](TOuvinteLeitura& o) { o.spray("Spray Off", corSprayDesligado); });
    } else {
        avisar([](TOuvinteLeitura& o) { o.spray("Spray On", corSprayLigado); });
    }
    if (registroPendente_) {
        // A record that cannot be written is lost; recording goes on with the next line.
        if (estado_.arquivoTrabalho.gravarRegistro(textoRegistro_, true)) {
            ++leiturasGravadas_;
        } else {
            ++leiturasNaoGravadas_;
        }
        registroPendente_ = false;
    }
}

void TLeituraGPS::tratarFixo(const std::string& texto) {
    auto fixo = std::make_unique<TGGA>(texto, estado_.valvulaFechada, idTrabalho_);
    avisar([&](TOuvinteLeitura& o) { o.sinal(fixo->sinal(), fixo->corSinal()); });
    const bool aceito =
        fixo->validar(estado_.simulando) &&
        (estado_.velocidadeAtual > velocidadeMinimaKmh || estado_.aceitarProximaLeitura || estado_.simulando) &&
        fixo->isLongitudeOk() && fixo->isLatitudeOk();
    if (!aceito) {
        return;
    }
    ++leiturasAceitas_;
    const TGGA& atual = *fixo;
    estado_.ultimaLeitura = &atual;
    estado_.ultimaLeituraPropria = std::move(fixo); // destroys the previous one the loop held
    estado_.aceitarProximaLeitura = false;

    // The job screen may close while events run: then this fix is no longer the loop's to store.
    if (!eventos()) {
        return;
    }
    if (estado_.valvulaFechadaAnterior != estado_.valvulaFechada) {
        estado_.contadorLeituras = estado_.intervaloGravacao;
    }
    if (!eventos()) {
        return;
    }
    if (estado_.intervaloGravacao < 1) {
        return; // an interval below 1 stores nothing
    }
    if (estado_.contadorLeituras % estado_.intervaloGravacao == 0) {
        registroPendente_ = true;
        estado_.contadorLeituras = 0;
        textoRegistro_ = textoRegistro(atual, estado_.valvulaFechada);
        adicionarLeitura(estado_.leituras, std::move(estado_.ultimaLeituraPropria));
    }
    estado_.valvulaFechadaAnterior = estado_.valvulaFechada;

    if (!estado_.valvulaFechada) {
        estado_.extensao.incluir(atual.ponto());
    }
}

void TLeituraGPS::tratarCurso(const std::string& texto) {
    const TVTG curso(texto, estado_.valvulaFechada, idTrabalho_, fonte_.rumoMagnetico());
    const std::string velocidade = "Velocidade: " + curso.velocidadeNos() + " Kt";
    const std::string grau = textoGrauMagnetico + curso.grauMagnetico() + "\xB0";
    avisar([&](TOuvinteLeitura& o) {
        o.velocidade(velocidade);
        o.grauMagnetico(grau);
    });
    estado_.velocidadeAtual = curso.velocidadeKmhApos(estado_.velocidadeAtual);
}

void TLeituraGPS::tratarData(const std::string& texto) {
    const TZDA data(texto, estado_.valvulaFechada, idTrabalho_);
    if (data.isValida()) {
        estado_.dataRecebida = true;
        if (const auto lida = lerData(data.data())) {
            estado_.dataGPS = *lida;
        }
    }
}

bool abrirGravacao(TEstadoGravacao& estado, TLeituraGPS& leitura, const std::string& caminho, bool novo,
                   const CabecalhoTrabalho& cabecalho, const DadosFase& fase) {
    estado.aceitarProximaLeitura = true;
    estado.velocidadeAtual = 0;
    leitura.limpar();
    estado.arquivoTrabalho.fechar();
    bool gravado = false;
    if (novo) {
        estado.extensao = TExtensao{};
        gravado = estado.arquivoTrabalho.criar(caminho, cabecalho, fase);
    } else {
        gravado = estado.arquivoTrabalho.continuar(caminho, fase);
    }
    estado.aceitarProximaLeitura = true;
    estado.gravacaoParada = false;
    estado.simulando = false;
    return gravado;
}

} // namespace aerolavra
