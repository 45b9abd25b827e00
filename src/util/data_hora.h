#pragma once
// A date with time of day as the program shows and parses it: "dd/mm/yyyy" and
// "dd/mm/yyyy hh:mm:ss", whatever the machine's own settings.

#include <optional>
#include <string>
#include <string_view>

namespace aerolavra {

struct TDataHora {
    int ano = 0;
    int mes = 0;
    int dia = 0;
    int hora = 0;
    int minuto = 0;
    int segundo = 0;

    friend bool operator==(const TDataHora&, const TDataHora&) = default;
};

// The machine's local date and time.
TDataHora agoraLocal();

// "dd/mm/yyyy" (one or two digits for day and month) of a real calendar day, at midnight; empty
// for anything else.
std::optional<TDataHora> lerData(std::string_view texto);

// "dd/mm/yyyy hh:mm:ss"
std::string textoDataHora(const TDataHora& data);

} // namespace aerolavra
