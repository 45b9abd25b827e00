#pragma once
// The three NMEA 0183 sentences the system understands ("$GPGGA" position fix, "$GPVTG" course
// and speed, "$GPZDA" date), the in-memory track made of them, and the two line tests that
// decide whether a line may be parsed at all. Received text is never trusted: nothing here
// throws or reads past the fields a line really has (a missing field reads as empty text).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gps/campos.h"
#include "util/texto.h"

namespace aerolavra {

// A point of the map plane: x east and y north, in metres. Positions are minutes of arc times
// 1852 on both axes, with no correction of the east-west scale for the latitude.
struct pontoMapa {
    float x = 0;
    float y = 0;
};

// Field numbers of the three kinds; field 0 is the identifier.
namespace campoGGA {
inline constexpr std::size_t latitude = 2;
inline constexpr std::size_t hemisferioNS = 3;
inline constexpr std::size_t longitude = 4;
inline constexpr std::size_t hemisferioEW = 5;
inline constexpr std::size_t qualidade = 6;
inline constexpr std::size_t satelites = 7;
} // namespace campoGGA
namespace campoVTG {
inline constexpr std::size_t grauVerdadeiro = 1;
inline constexpr std::size_t grauMagnetico = 3;
inline constexpr std::size_t velocidadeNos = 5;
inline constexpr std::size_t velocidadeKmh = 7;
} // namespace campoVTG
namespace campoZDA {
inline constexpr std::size_t hora = 1;
inline constexpr std::size_t dia = 2;
inline constexpr std::size_t mes = 3;
inline constexpr std::size_t ano = 4;
inline constexpr std::size_t fusoHoras = 5;
inline constexpr std::size_t fusoMinutos = 6;
} // namespace campoZDA

class TGPSMensagem {
public:
    TGPSMensagem(std::string_view sentenca, bool sprayFechado, std::string_view idTrabalho);
    virtual ~TGPSMensagem() = default;
    TGPSMensagem(const TGPSMensagem&) = delete;
    TGPSMensagem& operator=(const TGPSMensagem&) = delete;

    std::string_view identificador() const { return campos_.campo(0); }
    // The text exactly as it was given to the constructor.
    std::string_view sentenca() const { return campos_.sentenca(); }
    std::string_view idTrabalho() const { return campos_.idTrabalho(); }
    // True when the valve was closed (not spraying) when the sentence was received or stored.
    bool sprayFechado() const { return sprayFechado_; }

    std::string_view campo(std::size_t indice) const { return campos_.campo(indice); }
    std::size_t quantidadeCampos() const { return campos_.quantidade(); }
    TVetorString campos() const { return campos_.todos(); }

    virtual bool isValida() const = 0;
    // The check for stored records, which carry less than a received sentence; for the kinds
    // that have nothing to leave out it is the full check.
    virtual bool isValidaSimples() const { return isValida(); }

private:
    CamposSentenca campos_;
    bool sprayFechado_;
};

class TGGA final : public TGPSMensagem {
public:
    TGGA(std::string_view sentenca, bool sprayFechado, std::string_view idTrabalho);

    pontoMapa ponto() const { return ponto_; }
    float x() const { return ponto_.x; }
    float y() const { return ponto_.y; }

    std::string_view latitude() const { return campo(campoGGA::latitude); }
    std::string_view hemisferioNS() const { return campo(campoGGA::hemisferioNS); }
    std::string_view longitude() const { return campo(campoGGA::longitude); }
    std::string_view hemisferioEW() const { return campo(campoGGA::hemisferioEW); }
    std::string_view qualidade() const { return campo(campoGGA::qualidade); }
    std::string_view satelites() const;
    int numeroSatelites() const;
    double latitudeNumero() const;
    double longitudeNumero() const;
    std::string latitudeTexto() const;
    std::string longitudeTexto() const;
    std::string_view sinal() const;
    // Packed 0x00BBGGRR, the lowest byte red.
    std::uint32_t corSinal() const;
    bool isLatitudeOk() const;
    bool isLongitudeOk() const;
    bool isValida() const override;
    bool isValidaSimples() const override;
    bool validar(bool simples) const { return simples ? isValidaSimples() : isValida(); }

private:
    pontoMapa ponto_;
};

class TVTG final : public TGPSMensagem {
public:
    TVTG(std::string_view sentenca, bool sprayFechado, std::string_view idTrabalho, std::int32_t declinacao);

    std::int32_t declinacao() const { return declinacao_; }
    std::string grauVerdadeiro() const;
    std::string grauMagnetico() const;
    std::string velocidadeNos() const;
    std::string velocidadeKmh() const;
    // The ground speed in km/h after this record: 0 when the field is empty, `anterior` when its
    // text is no number.
    double velocidadeKmhApos(double anterior) const;
    bool isValida() const override;

private:
    std::int32_t declinacao_;
};

class TZDA final : public TGPSMensagem {
public:
    using TGPSMensagem::TGPSMensagem;

    std::string_view hora() const { return campo(campoZDA::hora); }
    std::string_view dia() const { return campo(campoZDA::dia); }
    std::string_view mes() const { return campo(campoZDA::mes); }
    std::string_view ano() const { return campo(campoZDA::ano); }
    std::string_view fusoHoras() const { return campo(campoZDA::fusoHoras); }
    std::string_view fusoMinutos() const { return campo(campoZDA::fusoMinutos); }
    std::string data() const;
    bool isValida() const override;
};

inline constexpr std::string_view sinalGPS = "GPS";
inline constexpr std::string_view sinalDGPS = "DGPS";
inline constexpr std::string_view semSinal = "Sem Sinal";

// A track: owns its fixes, in arrival order. Lists built from a track for drawing or guidance
// hold plain pointers to its elements instead.
using TLeitura = std::vector<std::unique_ptr<TGPSMensagem>>;

void adicionarLeitura(TLeitura& leituras, std::unique_ptr<TGPSMensagem> mensagem);
void liberarLeituras(TLeitura& leituras);

// The text before the first comma; empty when there is no comma.
std::string_view identificadorSentenca(std::string_view texto);
bool isApenasUmDollar(std::string_view texto);
// The comma count of a received sentence, or of a stored record (formatoArquivo), of its kind.
bool isQuantidadeVirgulaOk(std::string_view texto, bool formatoArquivo);

// Signed metres of a "ddmm.mmmm" latitude or "dddmm.mmmm" longitude; nothing when the text
// does not convert: the degrees and minutes must be all there, as digits, and the fraction (when
// there is a point) digits only.
std::optional<double> converterCoordenada(std::string_view ns, std::string_view ew, std::string_view texto,
                                          bool isLatitude);

// The object for the sentence's kind, or nothing when its identifier is none of the three.
std::unique_ptr<TGPSMensagem> criarMensagem(std::string_view sentenca, bool sprayFechado, std::string_view idTrabalho,
                                            std::int32_t declinacao);

} // namespace aerolavra
