// The level-2 member header of an LHA archive, as written before each member's compressed data.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lha {

struct MemberInfo {
  std::string name;  // file name only, no drive or directory
  std::uint32_t compressed_size = 0;
  std::uint32_t original_size = 0;
  std::uint32_t mtime = 0;     // seconds since 1970, UTC
  std::uint16_t data_crc = 0;  // CRC-16 of the original data
};

// The bytes of the header. Layout (little-endian):
//   0  2  total header size, extended headers included
//   2  5  method "-lh5-"
//   7  4  compressed size        11  4  original size
//  15  4  modification time      19  1  attribute 20h (archive)
//  20  1  header level 2         21  2  CRC-16 of the data
//  23  1  OS id 'M'              24  2  size of the first extended header
//  26     extended headers, each: type (1), data, size of the next one (2), the last next size 0:
//         00h header CRC (CRC-16 of the whole header with this field 0), 01h file name.
// A header whose size has a low byte of 0 gets one padding byte: a 0 at the start of a header
// marks the end of the archive.
[[nodiscard]] std::vector<std::uint8_t> MakeLevel2Header(const MemberInfo& member);

}  // namespace lha
