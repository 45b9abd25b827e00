#pragma once
// The spray valve's switch is wired to a status line of a parallel port. The status byte is
// written out in binary without leading zeros and its fourth digit decides, so the line that
// is read depends on the highest bit set: with Busy high it is Select, with Busy low and
// Acknowledge high it is Error (pin 15), and so on down. Panels in service are wired for this
// rule; keep it exactly.
//
// Where the status byte comes from on Linux, first that answers:
//   1. $AEROLAVRA_SENSOR names a text file holding the value in decimal ("120") or hexadecimal
//      ("0x78"), read afresh at every sample (tests, demonstrations, training). When the variable
//      is set (and not empty), nothing else is tried: a missing or unreadable file gives no status.
//   2. /dev/port at the register's I/O address.
//   3. PPRSTATUS on /dev/parport0 (first port) or /dev/parport1 (second port).
// With no status the valve reads closed: nothing is recorded as sprayed that was not seen.

#include <cstdint>
#include <optional>

namespace aerolavra {

// True when the valve is closed (not spraying). `logicaSensorInvertida` 1 inverts the switch;
// any other value is the normal sense.
bool valvulaFechadaPorStatus(std::uint8_t status, std::int32_t logicaSensorInvertida);

// The status register's I/O address: 0x379 for the first port (`portaSensor` 1), 0x279 for any
// other value.
std::uint16_t enderecoSensor(std::int32_t portaSensor);

// The status byte of the sensor's port (the low eight bits of what was read), or nothing when
// no source answers.
std::optional<std::uint8_t> lerStatusSensor(std::int32_t portaSensor);

// One sample of the switch: true when the valve is closed (not spraying). The two settings come
// from the Hardware row, read by the caller at every sample.
bool lerSensorSpray(std::int32_t portaSensor, std::int32_t logicaSensorInvertida);

} // namespace aerolavra
