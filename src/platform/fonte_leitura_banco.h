#pragma once
// The reading loop's settings as the program keeps them: the settings row and the current job of
// the data module, read afresh for every line, and the spray sensor on the port that row names.

#include "recorder/leitura_gps.h"
#include "records/dm_tabelas.h"

namespace aerolavra {

class TFonteLeituraBanco : public TFonteLeitura {
public:
    explicit TFonteLeituraBanco(TdmTabelas& dm) : dm_(dm) {}

    std::int32_t intervaloGravacao() override; // Hardware.LivreNumero2
    std::int32_t portaGPS() override;          // Hardware.PortaGPS
    std::int32_t rumoMagnetico() override;     // Hardware.RumoMagnetico
    std::string idTrabalho() override;         // IdTrabalho of the current job row
    bool lerSensorSpray() override;            // Hardware.PortaSensor, LogicaSensorInvertida

private:
    std::int32_t inteiro(const QString& campo) const;

    TdmTabelas& dm_;
};

} // namespace aerolavra
