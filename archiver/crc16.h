// CRC-16 as LHA archives use it (polynomial 0xA001 reflected, start 0), for member data and level-2
// headers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace lha {

// Folds `bytes` into a running CRC; start a new sum with crc = 0.
[[nodiscard]] std::uint16_t Crc16Update(std::uint16_t crc, std::span<const std::uint8_t> bytes);

}  // namespace lha
