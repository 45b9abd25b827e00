#pragma once
// Text helpers shared by the whole system. Every text here is single-byte Windows-1252, the
// code page of the panel's files and of the receiver's sentences; none of these keeps state.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace aerolavra {

using TVetorString = std::vector<std::string>;

// The process's decimal separator. Start-up fixes it to the comma, and every conversion of
// receiver or track-file numbers goes through it after ajustarSeparadorDecimal.
inline constexpr char separadorDecimal = ',';

std::string substituirTexto(std::string_view texto, std::string_view antigo, std::string_view novo);
std::string ajustarSeparadorDecimal(std::string_view texto);
std::string filtrarSentenca(std::string_view texto);
std::string removerAcentos(std::string_view texto);
std::string apenasAlfanumericos(std::string_view texto, bool permitirEspacos);

// Calls `peca` with each piece of `texto` split at `separador`: the text before every
// separator (even when empty), then the text after the last one only when it is not empty.
// dividirTexto and the fields of a sentence are both built on this one rule.
template <typename Funcao> void percorrerPecas(std::string_view texto, char separador, Funcao&& peca) {
    std::size_t inicio = 0;
    for (std::size_t achado; (achado = texto.find(separador, inicio)) != std::string_view::npos;) {
        peca(texto.substr(inicio, achado - inicio));
        inicio = achado + 1;
    }
    if (inicio < texto.size()) {
        peca(texto.substr(inicio));
    }
}
TVetorString dividirTexto(std::string_view texto, char separador);

std::string separarCampo(std::string& texto, char separador, bool consumir);
std::string espacarTexto(std::string_view texto, int espacoLetras, int espacoPalavras);
std::string inteiroParaBinario(std::int32_t valor);

// Removes the characters up to the blank (codes 0 to 32) from both ends.
std::string_view aparar(std::string_view texto);

// Conversions as the system makes them: blanks around the number are allowed, the decimal
// mark is separadorDecimal only, and a text that does not convert gives nothing.
std::optional<std::int32_t> textoParaInteiro(std::string_view texto);
std::optional<double> textoParaReal(std::string_view texto);
// Writes a number with separadorDecimal and exactly `casas` decimals.
std::string formatarReal(double valor, int casas);
// Writes a number with separadorDecimal, at most `casas` decimals, without trailing zeros: the
// shortest text that reads back as the same number when that has no more decimals.
std::string realParaTexto(double valor, int casas = 15);

// A random key of `tamanho` letters and/or digits for the clean-up screen. With neither
// allowed, `avisar` receives the warning text and both are allowed.
std::string gerarChaveAleatoria(int tamanho, bool podeLetra, bool podeNumero,
                                const std::function<void(const std::string&)>& avisar = {});

} // namespace aerolavra
