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
    const auto x = converterCoordenada(hemisferioNS(), hemisferioEW(), longitude(), false);
    const auto y = converterCoordenada(hemisferioNS(), hemisferioEW(), latitude(), true);
    // Half a position would put the aircraft on the equator or the meridian: keep both or none.
    if (x && y) {
        ponto_ = {static_cast<float>(*x), static_cast<float>(*y)};
    }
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

bool TGGA::isLatitudeOk() const {
    const double valor = latitudeNumero();
    return valor >= -9999 && valor <= 9999 && (hemisferioNS() == "N" || hemisferioNS() == "S");
}

bool TGGA::isLongitudeOk() const {
    const double valor = longitudeNumero();
    return valor >= -99999 && valor <= 99999 && (hemisferioEW() == "W" || hemisferioEW() == "E");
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
    const std::size_t ponto = texto.find('.');
    const std::string_view parteInteira = texto.substr(0, ponto);
    const std::string_view fracao = ponto == std::string_view::npos ? std::string_view() : texto.substr(ponto + 1);

    const std::size_t digitosGraus = isLatitude ? 2 : 3;
    const auto graus = textoParaInteiro(parteInteira.substr(0, digitosGraus));
    const auto minutos = textoParaInteiro(parteInteira.substr(std::min(digitosGraus, parteInteira.size()), 2));
    if (!graus || !minutos) {
        return std::nullopt;
    }
    double fracaoMinutos = 0;
    if (!fracao.empty()) {
        if (!std::all_of(fracao.begin(), fracao.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            return std::nullopt;
        }
        fracaoMinutos = textoParaReal("0" + std::string(1, separadorDecimal) + std::string(fracao)).value_or(0.0);
    }
    double valor = static_cast<double>(*graus) * 60 + *minutos + fracaoMinutos;
    const std::string_view hemisferio = isLatitude ? ns : ew;
    if (hemisferio == (isLatitude ? "N" : "E")) {
        valor = std::fabs(valor);
    } else if (hemisferio == (isLatitude ? "S" : "W")) {
        valor = -std::fabs(valor);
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
