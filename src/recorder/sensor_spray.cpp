#include "recorder/sensor_spray.h"

#include <charconv>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <linux/parport.h>
#include <linux/ppdev.h>
#include <string>
#include <string_view>
#include <sys/ioctl.h>
#include <unistd.h>

#include "util/texto.h"

namespace aerolavra {

namespace {

// The file's value in decimal or with a "0x" prefix in hexadecimal; anything else is no value.
std::optional<std::uint8_t> statusDoTexto(std::string_view texto) {
    texto = aparar(texto);
    int base = 10;
    if (texto.size() > 2 && texto[0] == '0' && (texto[1] == 'x' || texto[1] == 'X')) {
        texto.remove_prefix(2);
        base = 16;
    }
    std::uint32_t valor = 0;
    const auto [fim, erro] = std::from_chars(texto.data(), texto.data() + texto.size(), valor, base);
    if (texto.empty() || erro != std::errc() || fim != texto.data() + texto.size()) {
        return std::nullopt;
    }
    return static_cast<std::uint8_t>(valor & 0xFF);
}

std::optional<std::uint8_t> lerStatusArquivo(const char* caminho) {
    std::ifstream entrada(caminho, std::ios::binary);
    if (!entrada) {
        return std::nullopt;
    }
    // A status is a few characters; a huge file is not a status.
    std::string texto(64, '\0');
    entrada.read(texto.data(), static_cast<std::streamsize>(texto.size()));
    texto.resize(static_cast<std::size_t>(entrada.gcount()));
    if (entrada.gcount() == 64 && entrada.peek() != std::char_traits<char>::eof()) {
        return std::nullopt;
    }
    return statusDoTexto(texto);
}

std::optional<std::uint8_t> lerStatusPortaIo(std::uint16_t endereco) {
    const int descritor = ::open("/dev/port", O_RDONLY | O_CLOEXEC);
    if (descritor < 0) {
        return std::nullopt;
    }
    std::uint8_t status = 0;
    const bool lido = ::pread(descritor, &status, 1, endereco) == 1;
    ::close(descritor);
    return lido ? std::optional<std::uint8_t>(status) : std::nullopt;
}

std::optional<std::uint8_t> lerStatusParport(const char* dispositivo) {
    const int descritor = ::open(dispositivo, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descritor < 0) {
        return std::nullopt;
    }
    std::optional<std::uint8_t> resultado;
    // The port must be claimed before its registers can be read.
    if (::ioctl(descritor, PPCLAIM) == 0) {
        unsigned char status = 0;
        if (::ioctl(descritor, PPRSTATUS, &status) == 0) {
            resultado = status;
        }
        ::ioctl(descritor, PPRELEASE);
    }
    ::close(descritor);
    return resultado;
}

} // namespace

bool valvulaFechadaPorStatus(std::uint8_t status, std::int32_t logicaSensorInvertida) {
    // Counted from the highest bit set; 0 gives thirty-two zeros, and fewer than four digits
    // have no fourth one, which counts as not set.
    const std::string digitos = inteiroParaBinario(status);
    bool ligado = digitos.size() >= 4 && digitos[3] == '1';
    if (logicaSensorInvertida == 1) {
        ligado = !ligado;
    }
    return !ligado;
}

std::uint16_t enderecoSensor(std::int32_t portaSensor) {
    return portaSensor == 1 ? 0x379 : 0x279;
}

std::optional<std::uint8_t> lerStatusSensor(std::int32_t portaSensor) {
    // Set but empty counts as unset.
    if (const char* arquivo = std::getenv("AEROLAVRA_SENSOR"); arquivo != nullptr && *arquivo != '\0') {
        return lerStatusArquivo(arquivo);
    }
    if (const auto status = lerStatusPortaIo(enderecoSensor(portaSensor))) {
        return status;
    }
    return lerStatusParport(portaSensor == 1 ? "/dev/parport0" : "/dev/parport1");
}

bool lerSensorSpray(std::int32_t portaSensor, std::int32_t logicaSensorInvertida) {
    const auto status = lerStatusSensor(portaSensor);
    return status ? valvulaFechadaPorStatus(*status, logicaSensorInvertida) : true;
}

} // namespace aerolavra
