/*
 * Converts, filters and reshapes single-byte text for the rest of the system, and nothing here
 * keeps state between calls. A few byte tests and a table that folds accented letters onto plain
 * ones sit underneath: removerAcentos is built on the table, apenasAlfanumericos on
 * removerAcentos, and gerarChaveAleatoria on apenasAlfanumericos. Numbers are read and written
 * through separadorDecimal, while from_chars and to_chars do the work on a copy that uses a point,
 * so the C locale never takes part. aparar returns a view into its argument, so callers copy it
 * before overwriting the text it came from.
 */
#include "util/texto.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <random>

namespace aerolavra {

namespace {

// Every control code counts as blank, not only space, tab and line ends, so aparar also strips
// stray NULs.
bool ehEspaco(unsigned char c) {
    return c <= ' ';
}
bool ehDigito(unsigned char c) {
    return c >= '0' && c <= '9';
}
bool ehMaiuscula(unsigned char c) {
    return c >= 'A' && c <= 'Z';
}
bool ehMinuscula(unsigned char c) {
    return c >= 'a' && c <= 'z';
}

// Folding of the accented letters of Latin-1 onto plain ones.
struct Dobra {
    unsigned char de;
    unsigned char ate;
    char letra;
};
constexpr Dobra dobras[] = {
    {192, 197, 'A'}, {224, 229, 'a'}, {200, 203, 'E'}, {232, 235, 'e'}, {204, 207, 'I'}, {236, 239, 'i'},
    {210, 214, 'O'}, {242, 246, 'o'}, {217, 220, 'U'}, {249, 252, 'u'}, {159, 159, 'Y'}, {221, 221, 'Y'},
    {199, 199, 'C'}, {209, 209, 'N'}, {231, 231, 'c'}, {241, 241, 'n'}, {253, 253, 'y'}, {255, 255, 'y'},
};

// 0 leaves the code unchanged.
constexpr char letraSemAcento(unsigned char c) {
    // The ranges do not overlap, so the first match is the only one; a byte outside all of them
    // gives 0, which callers read as false.
    for (const Dobra& d : dobras) {
        if (c >= d.de && c <= d.ate) {
            return d.letra;
        }
    }
    return 0;
}

} // namespace

std::string substituirTexto(std::string_view texto, std::string_view antigo, std::string_view novo) {
    // An empty pattern would be found at the same place forever without advancing inicio, so the
    // text comes back copied as it is.
    if (antigo.empty()) {
        return std::string(texto);
    }
    std::string resultado;
    resultado.reserve(texto.size());
    std::size_t inicio = 0;
    // Matches are taken left to right without overlap: replacing "aa" with "b" in "aaa" gives
    // "ba".
    for (std::size_t achado; (achado = texto.find(antigo, inicio)) != std::string_view::npos;) {
        resultado.append(texto.substr(inicio, achado - inicio));
        resultado.append(novo);
        inicio = achado + antigo.size();
    }
    resultado.append(texto.substr(inicio));
    return resultado;
}

std::string ajustarSeparadorDecimal(std::string_view texto) {
    std::string resultado(texto);
    for (char& c : resultado) {
        // Both marks become separadorDecimal, so "12.5" and "12,5" then read the same in
        // textoParaReal.
        if (c == '.' || c == ',') {
            c = separadorDecimal;
        }
    }
    return resultado;
}

std::string filtrarSentenca(std::string_view texto) {
    std::string resultado;
    resultado.reserve(texto.size());
    for (unsigned char c : texto) {
        // Lowercase letters, blanks and line ends are dropped: " $GPGGA,12.5 \r\n" keeps
        // "$GPGGA,12.5".
        if (ehDigito(c) || ehMaiuscula(c) || c == '$' || c == '*' || c == ',' || c == '-' || c == '.') {
            resultado.push_back(static_cast<char>(c));
        }
    }
    return resultado;
}

std::string removerAcentos(std::string_view texto) {
    std::string resultado(texto);
    for (char& c : resultado) {
        if (char plana = letraSemAcento(static_cast<unsigned char>(c))) {
            c = plana;
        }
    }
    return resultado;
}

std::string apenasAlfanumericos(std::string_view texto, bool permitirEspacos) {
    std::string resultado;
    // Folding first lets an accented letter survive as its plain letter instead of being dropped.
    for (unsigned char c : removerAcentos(texto)) {
        if (ehDigito(c) || ehMaiuscula(c) || ehMinuscula(c) || (permitirEspacos && c == ' ')) {
            resultado.push_back(static_cast<char>(c));
        }
    }
    return resultado;
}

TVetorString dividirTexto(std::string_view texto, char separador) {
    TVetorString itens;
    // With ',' the text "a,,b," gives "a", "" and "b"; the empty piece after the last separator is
    // not kept.
    percorrerPecas(texto, separador, [&](std::string_view p) { itens.emplace_back(p); });
    return itens;
}

std::string_view aparar(std::string_view texto) {
    while (!texto.empty() && ehEspaco(static_cast<unsigned char>(texto.front()))) {
        texto.remove_prefix(1);
    }
    while (!texto.empty() && ehEspaco(static_cast<unsigned char>(texto.back()))) {
        texto.remove_suffix(1);
    }
    return texto;
}

std::string separarCampo(std::string& texto, char separador, bool consumir) {
    const std::size_t posicao = texto.find(separador);
    if (posicao == std::string::npos) {
        return texto; // the whole text is the field and the remainder is empty
    }
    // The field keeps any blanks before the separator, and only the remainder is trimmed. With ','
    // the text "ab , cd" gives "ab " and leaves " cd"; with ' ' the text "ab  cd" gives "ab" and
    // leaves "cd", because trimming already removed the separators.
    std::string campo = texto.substr(0, posicao);
    std::string_view resto = aparar(std::string_view(texto).substr(posicao));
    if (consumir && !resto.empty()) {
        // A blank separator is already gone with the trimming: then nothing more is cut.
        if (resto.front() == separador) {
            resto.remove_prefix(1);
        }
        // resto points into texto, so a new string is built before texto is overwritten.
        texto = std::string(resto);
    }
    return campo;
}

std::string espacarTexto(std::string_view texto, int espacoLetras, int espacoPalavras) {
    const std::string lacunaLetras(static_cast<std::size_t>(std::max(espacoLetras, 0)), ' ');
    const std::string lacunaPalavras(static_cast<std::size_t>(std::max(espacoPalavras, 0)), ' ');
    std::string resultado;
    // With 1 and 2, "AB CD" becomes "A B  C D". Trimming after each word drops the gap left after
    // its last letter. For an empty piece from a doubled space, it drops the previous word gap
    // instead, so a run of spaces gives a single word gap.
    percorrerPecas(texto, ' ', [&](std::string_view palavra) {
        for (char letra : palavra) {
            resultado.push_back(letra);
            resultado.append(lacunaLetras);
        }
        // A copy, because the trimmed view points into resultado itself.
        resultado = std::string(aparar(resultado));
        resultado.append(lacunaPalavras);
    });
    return std::string(aparar(resultado));
}

std::string inteiroParaBinario(std::int32_t valor) {
    if (valor == 0) {
        return std::string(32, '0');
    }
    // The magnitude of the most negative value does not fit a 32-bit signed integer.
    std::uint64_t magnitude = valor < 0 ? -static_cast<std::int64_t>(valor) : valor;
    std::string digitos;
    for (; magnitude != 0; magnitude >>= 1) {
        // Bits are put in front one at a time, so there are no leading zeros: 5 gives "101" and -5
        // gives "-101".
        digitos.insert(digitos.begin(), static_cast<char>('0' + (magnitude & 1)));
    }
    return valor < 0 ? "-" + digitos : digitos;
}

std::optional<std::int32_t> textoParaInteiro(std::string_view texto) {
    texto = aparar(texto);
    bool negativo = false;
    // A lone sign leaves nothing and is rejected below, as is an empty or blank text.
    if (!texto.empty() && (texto.front() == '-' || texto.front() == '+')) {
        negativo = texto.front() == '-';
        texto.remove_prefix(1);
    }
    if (texto.empty()) {
        return std::nullopt;
    }
    std::int64_t valor = 0;
    for (unsigned char c : texto) {
        if (!ehDigito(c)) {
            return std::nullopt;
        }
        valor = valor * 10 + (c - '0');
        // The check after every digit lets the value reach one past INT32_MAX, which only a minus
        // sign brings back in range. "-2147483648" passes both checks and "2147483648" fails the
        // second, while a longer run fails here before valor can overflow.
        if (valor > static_cast<std::int64_t>(INT32_MAX) + 1) {
            return std::nullopt;
        }
    }
    valor = negativo ? -valor : valor;
    if (valor > INT32_MAX) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(valor);
}

std::optional<double> textoParaReal(std::string_view texto) {
    texto = aparar(texto);
    // Checked by hand so that only the process's decimal mark is taken, as the system's own
    // conversion does; the checked text is then read with a point by from_chars, which, unlike
    // strtod, does not follow the C locale that the user interface sets (pt_BR uses the comma).
    std::string normalizado;
    normalizado.reserve(texto.size());
    std::size_t i = 0;
    auto sinal = [&] {
        // A plus sign is read and dropped, since from_chars accepts only a minus.
        if (i < texto.size() && (texto[i] == '-' || texto[i] == '+')) {
            if (texto[i] == '-') {
                normalizado.push_back('-');
            }
            ++i;
        }
    };
    auto digitos = [&] {
        std::size_t contagem = 0;
        for (; i < texto.size() && ehDigito(static_cast<unsigned char>(texto[i])); ++i, ++contagem) {
            normalizado.push_back(texto[i]);
        }
        return contagem;
    };
    sinal();
    std::size_t mantissa = digitos();
    if (i < texto.size() && texto[i] == separadorDecimal) {
        normalizado.push_back('.');
        ++i;
        mantissa += digitos();
    }
    // At least one digit on either side of the mark is needed: ",5" and "5," read, but "," alone
    // does not.
    if (mantissa == 0) {
        return std::nullopt;
    }
    if (i < texto.size() && (texto[i] == 'E' || texto[i] == 'e')) {
        normalizado.push_back('e');
        ++i;
        sinal();
        // An exponent mark without digits, as in "1e" or "1e-", rejects the whole text.
        if (digitos() == 0) {
            return std::nullopt;
        }
    }
    // Anything left over rejects the text; "1.5" stops at the point, which is not
    // separadorDecimal.
    if (i != texto.size()) {
        return std::nullopt;
    }
    double valor = 0;
    const char* fim = normalizado.data() + normalizado.size();
    const auto [onde, erro] = std::from_chars(normalizado.data(), fim, valor);
    // A value out of range gives an error rather than infinity, and the whole normalized text must
    // be consumed.
    if (erro != std::errc() || onde != fim || !std::isfinite(valor)) {
        return std::nullopt;
    }
    return valor;
}

std::string formatarReal(double valor, int casas) {
    char buffer[400]; // the largest double written in full, with 15 decimals
    const auto fim =
        std::to_chars(buffer, buffer + sizeof buffer, valor, std::chars_format::fixed, std::clamp(casas, 0, 15)).ptr;
    std::string texto(buffer, fim);
    // A negative value that rounds to zero loses its sign: -0.004 at 2 places gives "-0.00", then
    // "0.00". "-0.01" keeps its sign because it has a nonzero digit.
    if (texto.find_first_not_of("-0.") == std::string::npos && texto.front() == '-') {
        texto.erase(0, 1); // no "-0"
    }
    std::replace(texto.begin(), texto.end(), '.', separadorDecimal);
    return texto;
}

std::string realParaTexto(double valor, int casas) {
    // The shortest text that reads back as the same number, when it needs no more than `casas`
    // decimals: 12.3 is "12,3", not the "12,300000000000001" of its binary value at 15 places.
    char buffer[400];
    // Without a precision, to_chars writes the shortest fixed text that reads back exactly.
    const auto fim = std::to_chars(buffer, buffer + sizeof buffer, valor, std::chars_format::fixed).ptr;
    const std::string_view curto(buffer, static_cast<std::size_t>(fim - buffer));
    const std::size_t ponto = curto.find('.');
    const std::size_t decimais = ponto == std::string_view::npos ? 0 : curto.size() - ponto - 1;
    if (decimais <= static_cast<std::size_t>(std::clamp(casas, 0, 15))) {
        std::string texto(curto == "-0" ? "0" : curto);
        std::replace(texto.begin(), texto.end(), '.', separadorDecimal);
        return texto;
    }
    // Otherwise the value is rounded to casas places and trailing zeros are stripped: 1.2001 at 2
    // places gives "1,20", then "1,2", and 3.001 gives "3,00", then "3".
    std::string texto = formatarReal(valor, casas);
    // Without a separator, as at 0 places, the zeros are digits of the integer and must stay, so
    // 100 stays "100".
    if (texto.find(separadorDecimal) != std::string::npos) {
        while (texto.back() == '0') {
            texto.pop_back();
        }
        if (texto.back() == separadorDecimal) {
            texto.pop_back();
        }
    }
    return texto;
}

std::string gerarChaveAleatoria(int tamanho, bool podeLetra, bool podeNumero,
                                const std::function<void(const std::string&)>& avisar) {
    // Seeded from the clock, so calls at different moments draw different sequences.
    std::mt19937 gerador(
        static_cast<std::mt19937::result_type>(std::chrono::high_resolution_clock::now().time_since_epoch().count()));
    std::uniform_int_distribution<int> codigo(0, 254);

    // The warning goes out only when avisar is set; either way the key is then built from letters
    // and digits.
    if (!podeLetra && !podeNumero) {
        if (avisar) {
            avisar("\xC9 necess\xE1rio ter pelo menos um dos parametros:\n\"PodeLetra\", \"PodeNumero\" como True");
        }
        podeLetra = podeNumero = true;
    }

    std::string chave;
    // A tamanho of 0 or less gives an empty key; each accepted draw adds exactly one character.
    while (static_cast<int>(chave.size()) < tamanho) {
        const char sorteado = static_cast<char>(codigo(gerador));
        // Blank codes are drawn again.
        if (aparar(std::string_view(&sorteado, 1)).empty()) {
            continue;
        }
        // Accented letters fold onto plain ones, so vowels, C, N and Y come out more often.
        const std::string reduzido(aparar(apenasAlfanumericos(std::string_view(&sorteado, 1), false)));
        if (reduzido.empty()) {
            continue;
        }
        const unsigned char c = static_cast<unsigned char>(reduzido.front());
        // A draw of a kind that is not allowed is thrown away and drawn again, so a key with only
        // digits allowed still reaches tamanho.
        if ((ehDigito(c) && !podeNumero) || (!ehDigito(c) && !podeLetra)) {
            continue;
        }
        chave += reduzido;
    }
    return chave;
}

} // namespace aerolavra
