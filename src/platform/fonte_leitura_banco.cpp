/*
 * Reads the reading loop's settings from the data module afresh on each call. When the settings
 * table or the job table is not open, each value falls back to 0 or an empty string instead of
 * being read from the closed table.
 */
#include "platform/fonte_leitura_banco.h"

#include "recorder/sensor_spray.h"

namespace aerolavra {

std::int32_t TFonteLeituraBanco::inteiro(const QString& campo) const {
    if (!dm_.tbHardware.ativo()) {
        return 0;
    }
    return dm_.configuracaoInteira(campo);
}

std::int32_t TFonteLeituraBanco::intervaloGravacao() {
    return inteiro(QStringLiteral("LivreNumero2"));
}

std::int32_t TFonteLeituraBanco::portaGPS() {
    return inteiro(QStringLiteral("PortaGPS"));
}

std::int32_t TFonteLeituraBanco::rumoMagnetico() {
    return dm_.tbHardware.ativo() ? dm_.rumoMagneticoInteiro() : 0;
}

std::string TFonteLeituraBanco::idTrabalho() {
    if (!dm_.tbTrabalho.ativo()) {
        return {};
    }
    return dm_.tbTrabalho.campo(QStringLiteral("IdTrabalho")).toString().toStdString();
}

// Both the port and the logic flag come from the settings row, so with the table closed the sensor
// is read with both values 0.
bool TFonteLeituraBanco::lerSensorSpray() {
    return aerolavra::lerSensorSpray(inteiro(QStringLiteral("PortaSensor")),
                                     inteiro(QStringLiteral("LogicaSensorInvertida")));
}

} // namespace aerolavra
