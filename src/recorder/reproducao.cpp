#include "recorder/reproducao.h"

#include <algorithm>
#include <sys/stat.h>

#include "gps/sentencas.h"
#include "recorder/leitura_gps.h"
#include "track/arquivo_trabalho.h"
#include "track/cifra.h"

namespace aerolavra {

std::string caminhoArquivoDemonstracao(int modoAbertura) {
    return pastaTrabalhos() + "/ArquivoVoo" + std::to_string(modoAbertura) + ".demo";
}

bool TReproducao::abrir(const std::string& caminho) {
    velocidadeSimulacao_ = 0;
    leitor_.reset();
    auto leitor = std::make_unique<TLeitorLinhas>(caminho);
    // A folder opens but has nothing to read: the operator must hear that there is no flight.
    struct stat info {};
    if (!leitor->aberto() || ::stat(caminho.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) {
        return false;
    }
    leitor_ = std::move(leitor);
    return true;
}

void TReproducao::fechar() {
    leitor_.reset();
}

std::optional<std::string> TReproducao::proximaLinha(std::int32_t declinacao, std::string_view idTrabalho) {
    if (!leitor_) {
        return std::nullopt;
    }
    const double anterior = velocidadeSimulacao_;
    velocidadeSimulacao_ = velocidadeMinimaKmh + 1;
    std::string linha;
    bool leu = false;
    while (leitor_->proxima(linha)) {
        leu = true;
        std::string texto = descriptografar(linha);
        if (texto.starts_with("$G") && identificadorSentenca(texto) == "$GPVTG" && isApenasUmDollar(texto) &&
            isQuantidadeVirgulaOk(texto, true)) {
            velocidadeSimulacao_ = TVTG(texto, true, idTrabalho, declinacao).velocidadeKmhApos(velocidadeSimulacao_);
        }
        if (velocidadeSimulacao_ > velocidadeMinimaKmh) {
            // A damaged line can unscramble to a break of its own: the loop must see one line.
            std::erase_if(texto, [](char c) { return c == '\r' || c == '\n'; });
            return texto;
        }
    }
    if (!leu) {
        velocidadeSimulacao_ = anterior; // the file had already ended: this tick changes nothing
    }
    return std::nullopt;
}

} // namespace aerolavra
