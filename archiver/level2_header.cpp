// Level-2 member headers: fixed part, then the header-CRC and file-name extended headers.
#include "level2_header.h"

#include <span>
#include <string_view>

#include "crc16.h"

namespace lha {
namespace {

// Emits the low byte first and drops bits above the 16th, so 0x1234 goes out as 34 12.
void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

}  // namespace

std::vector<std::uint8_t> MakeLevel2Header(const MemberInfo& member) {
  std::vector<std::uint8_t> h;
  Put16(h, 0);  // total size, set below
  for (char c : std::string_view("-lh5-")) h.push_back(static_cast<std::uint8_t>(c));
  Put32(h, member.compressed_size);
  Put32(h, member.original_size);
  Put32(h, member.mtime);
  h.push_back(0x20);
  h.push_back(2);
  Put16(h, member.data_crc);
  h.push_back('M');

  // Counts the type byte, the two CRC bytes and the two-byte size of the next extension.
  Put16(h, 1 + 2 + 2);  // header CRC extension
  h.push_back(0x00);
  const std::size_t crc_at = h.size();
  Put16(h, 0);
  Put16(h, static_cast<std::uint32_t>(1 + member.name.size() + 2));
  h.push_back(0x01);
  for (char c : member.name) h.push_back(static_cast<std::uint8_t>(c));
  Put16(h, 0);

  // Padding must precede storing the size and taking the CRC, so that both cover it: 256 bytes
  // grow to 257, stored as 01 01.
  if ((h.size() & 0xFF) == 0) h.push_back(0);
  h[0] = static_cast<std::uint8_t>(h.size());
  h[1] = static_cast<std::uint8_t>(h.size() >> 8);

  // Must come last: the sum covers the final size bytes while its own field still holds zeros.
  const std::uint16_t crc = Crc16Update(0, h);
  h[crc_at] = static_cast<std::uint8_t>(crc);
  h[crc_at + 1] = static_cast<std::uint8_t>(crc >> 8);
  return h;
}

}  // namespace lha
