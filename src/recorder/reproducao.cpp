#include "recorder/reproducao.h"

#include "gps/sentencas.h"
#include "track/arquivo_trabalho.h"
#include "track/cifra.h"
#include "util/texto.h"

namespace aerolavra {

std::string caminhoArquivoDemonstracao(int modoAbertura) {
    return pastaTrabalhos() + "/ArquivoVoo" + std::to_string(modoAbertura) + ".demo";
}

bool TReproducao::abrir(const std::string& caminho) {
    velocidadeSimulacao_ = 0;
    auto leitor = std::make_unique<TLeitorLinhas>(caminho);
    if (!leitor->aberto()) {
        leitor_.reset();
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
    velocidadeSimulacao_ = velocidadeMinima + 1;
    std::string linha;
    while (leitor_->proxima(linha)) {
        std::string texto = descriptografar(linha);
        if (texto.starts_with("$G") && identificadorSentenca(texto) == "$GPVTG" && isApenasUmDollar(texto) &&
            isQuantidadeVirgulaOk(texto, true)) {
            const TVTG curso(texto, true, idTrabalho, declinacao);
            const std::string kmh = curso.velocidadeKmh();
            if (kmh.empty()) {
                velocidadeSimulacao_ = 0;
            } else if (const auto valor = textoParaReal(ajustarSeparadorDecimal(kmh))) {
                velocidadeSimulacao_ = *valor; // a speed that is no number keeps the previous one
            }
        }
        if (velocidadeSimulacao_ > velocidadeMinima) {
            return texto;
        }
    }
    return std::nullopt;
}

} // namespace aerolavra
