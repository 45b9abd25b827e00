/*
 * Reads and writes TDataHora values in a fixed day-first form: agoraLocal fills one from the local
 * clock, lerData from a date text, and textoDataHora prints one.
 */
#include "util/data_hora.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "util/texto.h"

namespace aerolavra {

TDataHora agoraLocal() {
    const std::time_t agora = std::time(nullptr);
    std::tm local{};
    localtime_r(&agora, &local);
    // struct tm counts years from 1900 and months from 0, hence the offsets.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

std::optional<TDataHora> lerData(std::string_view texto) {
    const TVetorString partes = dividirTexto(texto, '/');
    if (partes.size() != 3 || partes[0].empty() || partes[0].size() > 2 || partes[1].empty() || partes[1].size() > 2 ||
        partes[2].size() != 4) {
        return std::nullopt;
    }
    const auto dia = textoParaInteiro(partes[0]);
    const auto mes = textoParaInteiro(partes[1]);
    const auto ano = textoParaInteiro(partes[2]);
    if (!dia || !mes || !ano) {
        return std::nullopt;
    }
    // The calendar check decides validity: 7/3/2024 gives 2024-03-07 at midnight, while 31/02/2024
    // fails ok() and yields nothing.
    const std::chrono::year_month_day data{std::chrono::year(*ano), std::chrono::month(static_cast<unsigned>(*mes)),
                                           std::chrono::day(static_cast<unsigned>(*dia))};
    if (*dia < 1 || *mes < 1 || !data.ok()) {
        return std::nullopt;
    }
    return TDataHora{*ano, *mes, *dia, 0, 0, 0};
}

std::string textoDataHora(const TDataHora& data) {
    // Forty bytes hold the 19-character result with room for wider values; snprintf cuts rather
    // than overflows.
    char texto[40];
    std::snprintf(texto, sizeof texto, "%02d/%02d/%04d %02d:%02d:%02d", data.dia, data.mes, data.ano, data.hora,
                  data.minuto, data.segundo);
    return texto;
}

} // namespace aerolavra
