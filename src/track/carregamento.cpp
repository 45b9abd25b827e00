/*
 * Replays a track file record by record through lerRegistros and keeps each "$GPGGA" record that
 * passes the sentence checks and TGGA's own checks as a fix in trilha.leituras, in file order.
 * Sprayed fixes also widen the extent. A failed read returns nothing, so a caller never gets part
 * of a file.
 */
#include "track/carregamento.h"

#include "track/arquivo_trabalho.h"

namespace aerolavra {

std::optional<TrilhaCarregada> carregarTrilha(const std::string& caminho, std::string_view idTrabalho,
                                              const std::function<void()>& aCadaRegistro) {
    TrilhaCarregada trilha;
    const bool lido = lerRegistros(caminho, [&](std::string_view texto) {
        // The callback runs for every record read, before any filtering, so discarded lines count
        // too.
        if (aCadaRegistro) {
            aCadaRegistro();
        }
        // The spray state is read first because TGGA takes it when built; any last character other
        // than "1" counts as closed.
        const bool sprayFechado = texto.back() != '1';
        if (identificadorSentenca(texto) != "$GPGGA" || !isApenasUmDollar(texto) ||
            !isQuantidadeVirgulaOk(texto, true)) {
            return;
        }
        auto fixo = std::make_unique<TGGA>(texto, sprayFechado, idTrabalho);
        if (!fixo->isValidaSimples() || !fixo->isLongitudeOk() || !fixo->isLatitudeOk()) {
            return;
        }
        // The point is copied out before the fix is moved into the list, after which fixo is
        // empty.
        const pontoMapa p = fixo->ponto();
        adicionarLeitura(trilha.leituras, std::move(fixo));
        if (!sprayFechado) {
            trilha.extensao.incluir(p);
        }
    });
    if (!lido) {
        return std::nullopt;
    }
    return trilha;
}

} // namespace aerolavra
