#include "track/carregamento.h"

#include <algorithm>
#include <cmath>

#include "track/arquivo_trabalho.h"

namespace aerolavra {

namespace {

constexpr double distanciaSaltoExtensao = 1000.0;

} // namespace

std::optional<TrilhaCarregada> carregarTrilha(const std::string& caminho, std::string_view idTrabalho,
                                              const std::function<void()>& aCadaRegistro) {
    TrilhaCarregada trilha;
    ExtensaoTrilha& e = trilha.extensao;
    bool primeiro = true;
    pontoMapa anterior;
    const bool lido = lerRegistros(caminho, [&](std::string_view texto) {
        if (aCadaRegistro) {
            aCadaRegistro();
        }
        const bool sprayFechado = texto.back() != '1';
        if (identificadorSentenca(texto) != "$GPGGA" || !isApenasUmDollar(texto) ||
            !isQuantidadeVirgulaOk(texto, true)) {
            return;
        }
        auto fixo = std::make_unique<TGGA>(texto, sprayFechado, idTrabalho);
        if (!fixo->isValidaSimples() || !fixo->isLongitudeOk() || !fixo->isLatitudeOk()) {
            return;
        }
        const pontoMapa p = fixo->ponto();
        adicionarLeitura(trilha.leituras, std::move(fixo));
        if (sprayFechado) {
            return;
        }
        if (primeiro) {
            primeiro = false;
            anterior = p;
            e = {p.x, p.x, p.y, p.y};
            return;
        }
        if (std::hypot(static_cast<double>(p.x) - anterior.x, static_cast<double>(p.y) - anterior.y) <
            distanciaSaltoExtensao) {
            anterior = p;
            e.xMin = std::min<double>(e.xMin, p.x);
            e.xMax = std::max<double>(e.xMax, p.x);
            e.yMin = std::min<double>(e.yMin, p.y);
            e.yMax = std::max<double>(e.yMax, p.y);
        }
    });
    if (!lido) {
        return std::nullopt;
    }
    return trilha;
}

} // namespace aerolavra
