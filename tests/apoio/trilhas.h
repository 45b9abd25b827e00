#pragma once
// Test and benchmark support: stored records and fixes at chosen places of the map plane, and a
// synthetic job of back-and-forth passes. Places are metres east and north of 22°30' S,
// 47°15' W; a record carries minutes with four decimals, so a place comes back within 0.1 m.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "gps/sentencas.h"
#include "track/carregamento.h"

namespace aerolavra::teste {

inline std::string minutosEmTexto(double minutos, int digitosGraus) {
    const long long unidades = std::llround(minutos * 10000);
    char texto[32];
    std::snprintf(texto, sizeof texto, "%0*lld%02lld.%04lld", digitosGraus, unidades / 600000,
                  unidades % 600000 / 10000, unidades % 10000);
    return texto;
}

// The plain record of a fix `leste`, `norte` metres from the reference place.
inline std::string registroEm(double leste, double norte, bool pulverizando, char qualidade = '1') {
    const double latitude = 22 * 60 + 30 - norte / 1852;  // south: going north shrinks it
    const double longitude = 47 * 60 + 15 - leste / 1852; // west: going east shrinks it
    return "$GPGGA,," + minutosEmTexto(latitude, 2) + ",S," + minutosEmTexto(longitude, 3) + ",W," + qualidade +
           ",,,,,,,,,,,,," + (pulverizando ? "1" : "0");
}

inline std::unique_ptr<TGGA> fixoEm(double leste, double norte, bool pulverizando, std::string_view trabalho = "1") {
    return std::make_unique<TGGA>(registroEm(leste, norte, pulverizando), !pulverizando, trabalho);
}

// A day's job over a field of 2000 m x 1000 m: passes along x, 20 m apart, one fix every 12 m
// while spraying, then a turn of 15 fixes with the spray off that runs up to 150 m past the end
// of the field; the field is flown again and again, 4 m further north each time, until `fixos`.
inline TrilhaCarregada trabalhoVaiVem(std::size_t fixos) {
    TrilhaCarregada trilha;
    const auto adicionar = [&](double leste, double norte, bool pulverizando) {
        auto fixo = fixoEm(leste, norte, pulverizando);
        if (pulverizando) {
            trilha.extensao.incluir(fixo->ponto());
        }
        adicionarLeitura(trilha.leituras, std::move(fixo));
    };
    for (int cobertura = 0; trilha.leituras.size() < fixos; ++cobertura) {
        for (int passada = 0; passada < 50 && trilha.leituras.size() < fixos; ++passada) {
            const double norte = passada * 20.0 + (cobertura % 5) * 4.0;
            const bool paraLeste = passada % 2 == 0;
            for (int i = 0; i <= 166 && trilha.leituras.size() < fixos; ++i) {
                const double ao = i * 12.0;
                adicionar(paraLeste ? ao : 2000 - ao, norte, true);
            }
            for (int i = 1; i <= 15 && trilha.leituras.size() < fixos; ++i) {
                const double angulo = M_PI * i / 16;
                const double fora = 150 * std::sin(angulo);
                const double ponta = paraLeste ? 1992 + fora : 8 - fora;
                adicionar(ponta, norte + 10 - 10 * std::cos(angulo), false);
            }
        }
    }
    return trilha;
}

} // namespace aerolavra::teste
