// CRC-16 as LHA archives use it: table-driven, eight table slices so that a 100 MB file costs
// little.
#include "crc16.h"

#include <array>

namespace lha {
namespace {

using Table = std::array<std::array<std::uint16_t, 256>, 8>;

// Slice 0 holds the CRC of the single byte i; slice s holds the CRC of that byte followed by s
// zero bytes.
constexpr Table MakeTable() {
  Table t{};
  for (unsigned i = 0; i < 256; ++i) {
    std::uint16_t c = static_cast<std::uint16_t>(i);
    for (int k = 0; k < 8; ++k)
      c = (c & 1) ? static_cast<std::uint16_t>((c >> 1) ^ 0xA001)
                  : static_cast<std::uint16_t>(c >> 1);
    t[0][i] = c;
  }
  // Slice 0 must be complete first, because each step appends one zero byte by looking up an
  // arbitrary entry of it.
  for (unsigned i = 0; i < 256; ++i)
    for (unsigned s = 1; s < 8; ++s)
      t[s][i] = static_cast<std::uint16_t>((t[s - 1][i] >> 8) ^ t[0][t[s - 1][i] & 0xFFu]);
  return t;
}

constexpr Table kTable = MakeTable();

}  // namespace

std::uint16_t Crc16Update(std::uint16_t crc, std::span<const std::uint8_t> bytes) {
  const std::uint8_t* p = bytes.data();
  std::size_t n = bytes.size();
  while (n >= 8) {
    // The running CRC overlaps only the first two bytes. p[0] has seven bytes after it in the
    // block, hence slice 7, and p[7] has none, hence slice 0.
    const unsigned a = static_cast<unsigned>(p[0] | (p[1] << 8)) ^ crc;
    crc = static_cast<std::uint16_t>(kTable[7][a & 0xFF] ^ kTable[6][a >> 8] ^ kTable[5][p[2]] ^
                                     kTable[4][p[3]] ^ kTable[3][p[4]] ^ kTable[2][p[5]] ^
                                     kTable[1][p[6]] ^ kTable[0][p[7]]);
    p += 8;
    n -= 8;
  }
  while (n-- > 0) crc = static_cast<std::uint16_t>((crc >> 8) ^ kTable[0][(crc ^ *p++) & 0xFF]);
  return crc;
}

}  // namespace lha
