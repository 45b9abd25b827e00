#include "gps/sentencas.h"

#include <algorithm>
#include <cmath>

namespace aerolavra {

namespace {

constexpr double metrosPorMinuto = 1852.0; // one minute of arc taken as one nautical mile

// Decimal places written in a number's text, so that a course computed from it is written
// back with no more digits than the receiver sent (15 when the text has an exponent).
int casasDecimais(std::string_view numero) {
    if (numero.find_first_of("Ee") != std::string_view::npos) {
        return 15;
    }
    const std::size_t marca = numero.find(separadorDecimal);
    if (marca == std::string_view::npos) {
        return 0;
    }
    return static_cast<int>(aparar(numero.substr(marca + 1)).size());
}

double numeroDoCampo(std::string_view campo) {
    return textoParaReal(ajustarSeparadorDecimal(campo)).value_or(0.0);
}

} // namespace

TGPSMensagem::TGPSMensagem(std::string_view sentenca, bool sprayFechado, std::string_view idTrabalho)
    : campos_(sentenca, idTrabalho), sprayFechado_(sprayFechado) {}

// ---- TGGA ----------------------------------------------------------------------------------

TGGA::TGGA(std::string_view sentenca, bool sprayFechado, std::string_view idTrabalho)
    : TGPSMensagem(sentenca, sprayFechado, idTrabalho) {
    if (sinal() == semSinal || !isLatitudeOk() || !isLongitudeOk()) {
        return;
    }
    // Both convert: the checks above hold only for coordinates that do.
    ponto_ = {static_cast<float>(converterCoordenada(hemisferioNS(), hemisferioEW(), longitude(), false).value_or(0)),
              static_cast<float>(converterCoordenada(hemisferioNS(), hemisferioEW(), latitude(), true).value_or(0))};
}

std::string_view TGGA::satelites() const {
    return textoParaInteiro(campo(campoGGA::satelites)) ? campo(campoGGA::satelites) : std::string_view("0");
}

int TGGA::numeroSatelites() const {
    return textoParaInteiro(satelites()).value_or(0);
}

double TGGA::latitudeNumero() const {
    const double valor = numeroDoCampo(latitude());
    return hemisferioNS() == "S" ? -valor : valor;
}

double TGGA::longitudeNumero() const {
    const double valor = numeroDoCampo(longitude());
    return hemisferioEW() == "W" ? -valor : valor;
}

std::string TGGA::latitudeTexto() const {
    return std::string(latitude()) + " " + std::string(hemisferioNS());
}

std::string TGGA::longitudeTexto() const {
    return std::string(longitude()) + " " + std::string(hemisferioEW());
}

std::string_view TGGA::sinal() const {
    if (qualidade() == "1") {
        return sinalGPS;
    }
    if (qualidade() == "2") {
        return sinalDGPS;
    }
    return semSinal;
}

std::uint32_t TGGA::corSinal() const {
    if (qualidade() == "1") {
        return 0x004AA5FF;
    }
    if (qualidade() == "2") {
        return 0x00008000;
    }
    return 0x000000FF;
}

// A coordinate must read as degrees and minutes: one that does not would otherwise read as 0
// and pass, putting the fix (and, were it sprayed, the job's extent) at the equator.
bool TGGA::isLatitudeOk() const {
    if ((hemisferioNS() != "N" && hemisferioNS() != "S") ||
        !converterCoordenada(hemisferioNS(), hemisferioEW(), latitude(), true)) {
        return false;
    }
    const double valor = latitudeNumero();
    return valor >= -9999 && valor <= 9999;
}

bool TGGA::isLongitudeOk() const {
    if ((hemisferioEW() != "W" && hemisferioEW() != "E") ||
        !converterCoordenada(hemisferioNS(), hemisferioEW(), longitude(), false)) {
        return false;
    }
    const double valor = longitudeNumero();
    return valor >= -99999 && valor <= 99999;
}

bool TGGA::isValida() const {
    const int satelites = numeroSatelites();
    return isValidaSimples() && satelites > 0 && satelites < 999;
}

// Stored records carry no satellite count.
bool TGGA::isValidaSimples() const {
    return identificador() == "$GPGGA" && sinal() != semSinal;
}

// ---- TVTG ----------------------------------------------------------------------------------

TVTG::TVTG(std::string_view sentenca, bool sprayFechado, std::string_view idTrabalho, std::int32_t declinacao)
    : TGPSMensagem(sentenca, sprayFechado, idTrabalho), declinacao_(declinacao) {}

std::string TVTG::grauVerdadeiro() const {
    return ajustarSeparadorDecimal(aparar(campo(campoVTG::grauVerdadeiro)));
}

std::string TVTG::grauMagnetico() const {
    const std::string_view recebido = campo(campoVTG::grauMagnetico);
    if (!aparar(recebido).empty()) {
        return std::string(recebido);
    }
    // The receiver sent no magnetic course: the true course plus the declination, the whole
    // degrees taken round the compass and the fraction kept.
    const std::string verdadeiro = grauVerdadeiro();
    const auto t = textoParaReal(verdadeiro);
    if (!t) {
        return std::string(recebido);
    }
    const double inteiro = std::trunc(*t);
    double m = std::fmod(inteiro + declinacao_, 360.0);
    if (m < 0) {
        m += 360.0;
    }
    return realParaTexto(m + (*t - inteiro), casasDecimais(verdadeiro));
}

std::string TVTG::velocidadeNos() const {
    return ajustarSeparadorDecimal(campo(campoVTG::velocidadeNos));
}

std::string TVTG::velocidadeKmh() const {
    return ajustarSeparadorDecimal(campo(campoVTG::velocidadeKmh));
}

double TVTG::velocidadeKmhApos(double anterior) const {
    const std::string kmh = velocidadeKmh();
    return kmh.empty() ? 0.0 : textoParaReal(kmh).value_or(anterior);
}

bool TVTG::isValida() const {
    return identificador() == "$GPVTG" && !campo(campoVTG::velocidadeNos).empty();
}

// ---- TZDA ----------------------------------------------------------------------------------

std::string TZDA::data() const {
    return std::string(dia()) + "/" + std::string(mes()) + "/" + std::string(ano());
}

bool TZDA::isValida() const {
    return identificador() == "$GPZDA" && !dia().empty() && !mes().empty() && !ano().empty();
}

// ---- free routines -------------------------------------------------------------------------

void adicionarLeitura(TLeitura& leituras, std::unique_ptr<TGPSMensagem> mensagem) {
    leituras.push_back(std::move(mensagem));
}

void liberarLeituras(TLeitura& leituras) {
    leituras.clear();
}

std::string_view identificadorSentenca(std::string_view texto) {
    const std::size_t virgula = texto.find(',');
    return virgula == std::string_view::npos ? std::string_view() : texto.substr(0, virgula);
}

bool isApenasUmDollar(std::string_view texto) {
    return std::count(texto.begin(), texto.end(), '$') == 1;
}

bool isQuantidadeVirgulaOk(std::string_view texto, bool formatoArquivo) {
    struct Contagens {
        std::string_view identificador;
        int recebida[2];
        int gravada[2];
    };
    // A received sentence comes with or without its last field; a stored record carries the
    // spray flag after its own run of empty fields.
    static constexpr Contagens tabela[] = {
        {"$GPGGA", {13, 14}, {19, 20}},
        {"$GPVTG", {8, 9}, {14, 15}},
        {"$GPZDA", {5, 6}, {12, 12}},
    };
    const auto virgulas = std::count(texto.begin(), texto.end(), ',');
    const std::string_view identificador = identificadorSentenca(texto);
    for (const Contagens& c : tabela) {
        if (c.identificador == identificador) {
            const int* aceitas = formatoArquivo ? c.gravada : c.recebida;
            return virgulas == aceitas[0] || virgulas == aceitas[1];
        }
    }
    return false;
}

std::optional<double> converterCoordenada(std::string_view ns, std::string_view ew, std::string_view texto,
                                          bool isLatitude) {
    // Exactly "ddmm" or "dddmm", then optionally "." and the fraction of a minute: anything else
    // ("48A7.038", "NAN", "1E999", a latitude without leading zero) has no degrees and minutes
    // to read, and a value made up for it would put the fix somewhere it never was.
    const std::size_t digitosGraus = isLatitude ? 2 : 3;
    const std::size_t ponto = texto.find('.');
    const std::string_view parteInteira = texto.substr(0, ponto);
    const std::string_view fracao = ponto == std::string_view::npos ? std::string_view() : texto.substr(ponto + 1);
    const auto soDigitos = [](std::string_view t) {
        return std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (parteInteira.size() != digitosGraus + 2 || !soDigitos(parteInteira) || !soDigitos(fracao)) {
        return std::nullopt;
    }
    int graus = 0;
    for (const char c : parteInteira.substr(0, digitosGraus)) {
        graus = graus * 10 + (c - '0');
    }
    const int minutos = (parteInteira[digitosGraus] - '0') * 10 + (parteInteira[digitosGraus + 1] - '0');
    // The fraction's digits as a whole number over a power of ten; digits past the 18th are
    // below a billionth of a millimetre.
    std::uint64_t digitos = 0;
    double divisor = 1;
    for (const char c : fracao.substr(0, 18)) {
        digitos = digitos * 10 + static_cast<std::uint64_t>(c - '0');
        divisor *= 10;
    }
    double valor = graus * 60.0 + minutos + static_cast<double>(digitos) / divisor;
    const std::string_view hemisferio = isLatitude ? ns : ew;
    if (hemisferio == (isLatitude ? "S" : "W")) {
        valor = -valor;
    }
    return valor * metrosPorMinuto;
}

std::unique_ptr<TGPSMensagem> criarMensagem(std::string_view sentenca, bool sprayFechado, std::string_view idTrabalho,
                                            std::int32_t declinacao) {
    const std::string_view identificador = identificadorSentenca(sentenca);
    if (identificador == "$GPGGA") {
        return std::make_unique<TGGA>(sentenca, sprayFechado, idTrabalho);
    }
    if (identificador == "$GPVTG") {
        return std::make_unique<TVTG>(sentenca, sprayFechado, idTrabalho, declinacao);
    }
    if (identificador == "$GPZDA") {
        return std::make_unique<TZDA>(sentenca, sprayFechado, idTrabalho);
    }
    return nullptr;
}

} // namespace aerolavra
