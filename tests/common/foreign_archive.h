// Archives for tests of what is unpacked: the 64-byte DB.DBC found by
// fuzzing, and member headers made by hand (tests/common).
#pragma once

#include <cstdint>
#include <string>

namespace talemo::testing_support {

// One level-2 -lh5- member named DB.UPD (13 bytes, "Overwritten" and CR
// LF), the user's source file name. An unpack of DB.DBC must never write it.
inline std::string ArchiveHoldingTheSource() {
  static const unsigned char kBytes[64] = {
      0x28, 0x00, 0x2d, 0x6c, 0x68, 0x35, 0x2d, 0x17, 0x00, 0x00, 0x00, 0x0d, 0x00,
      0x00, 0x00, 0xbf, 0x85, 0x28, 0x6b, 0x20, 0x02, 0x92, 0xa4, 0x4d, 0x05, 0x00,
      0x00, 0xa7, 0x49, 0x09, 0x00, 0x01, 0x44, 0x42, 0x2e, 0x55, 0x50, 0x44, 0x00,
      0x00, 0x00, 0x0d, 0x3b, 0x4e, 0x48, 0xf0, 0x3d, 0xb5, 0xc5, 0xb7, 0x00, 0xa0,
      0x40, 0xa0, 0x39, 0xca, 0x01, 0xd0, 0x2a, 0xbd, 0xb0, 0x77, 0x00, 0x00};
  return std::string(reinterpret_cast<const char*>(kBytes), sizeof kBytes);
}

// One level-2 member header (a file name extension only) and `packed`
// bytes of stand-in data.
inline std::string Level2Member(const std::string& name, uint32_t size, uint16_t crc,
                                std::size_t packed = 8) {
  std::string h(26, '\0');
  auto put = [&](std::size_t at, uint32_t v, std::size_t bytes) {
    for (std::size_t i = 0; i < bytes; ++i) h[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  put(0, static_cast<uint32_t>(26 + 3 + name.size()), 2);
  h.replace(2, 5, "-lh5-");
  put(7, static_cast<uint32_t>(packed), 4);
  put(11, size, 4);
  h[20] = 2;
  put(21, crc, 2);
  h[23] = 'U';
  put(24, static_cast<uint32_t>(3 + name.size()), 2);
  h += '\x01' + name + std::string(2, '\0');
  return h + std::string(packed, 'p');
}

}  // namespace talemo::testing_support
