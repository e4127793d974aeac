// Level-2 headers: every field at its offset, a valid header CRC, and the padding byte.
#include "level2_header.h"

#include <gtest/gtest.h>

#include <string>

#include "crc16.h"

namespace lha {
namespace {

// Builds headers with MakeLevel2Header and reads them back at fixed offsets through U16 and U32,
// which put values together low byte first. One test walks a header from front to back and
// recomputes its CRC; the other moves the name length across the 256-byte mark.
unsigned U16(const std::vector<std::uint8_t>& h, std::size_t at) {
  return static_cast<unsigned>(h[at] | (h[at + 1] << 8));
}
std::uint32_t U32(const std::vector<std::uint8_t>& h, std::size_t at) {
  return U16(h, at) | (U16(h, at + 2) << 16);
}

TEST(Level2Header, LaysOutEveryFieldWhereReadersLookForIt) {
  MemberInfo m;
  m.name = "manual.db";
  m.compressed_size = 0x01020304;
  m.original_size = 0x0A0B0C0D;
  m.mtime = 1700000000;
  m.data_crc = 0xBEEF;
  const std::vector<std::uint8_t> h = MakeLevel2Header(m);

  // 26 fixed bytes, 5 for the CRC header, and 3 around the name: with nine characters in
  // "manual.db" that makes 43.
  ASSERT_EQ(h.size(), 26U + 5 + 3 + m.name.size());
  EXPECT_EQ(U16(h, 0), h.size());
  EXPECT_EQ(std::string(h.begin() + 2, h.begin() + 7), "-lh5-");
  EXPECT_EQ(U32(h, 7), m.compressed_size);
  EXPECT_EQ(U32(h, 11), m.original_size);
  EXPECT_EQ(U32(h, 15), m.mtime);
  EXPECT_EQ(h[19], 0x20);
  EXPECT_EQ(h[20], 2);
  EXPECT_EQ(U16(h, 21), 0xBEEF);
  EXPECT_EQ(h[23], 'M');
  // Extended headers: header CRC, file name, end.
  EXPECT_EQ(U16(h, 24), 5U);
  EXPECT_EQ(h[26], 0x00);
  EXPECT_EQ(U16(h, 29), 3 + m.name.size());
  EXPECT_EQ(h[31], 0x01);
  EXPECT_EQ(std::string(h.begin() + 32, h.begin() + 32 + static_cast<long>(m.name.size())), m.name);
  EXPECT_EQ(U16(h, h.size() - 2), 0U);

  std::vector<std::uint8_t> zeroed = h;
  // The CRC covers the header with its own two bytes taken as zero, so they are cleared before the
  // sum is made again.
  zeroed[27] = zeroed[28] = 0;
  EXPECT_EQ(U16(h, 27), Crc16Update(0, zeroed));
}

TEST(Level2Header, PadsAHeaderWhoseSizeWouldStartWithAZeroByte) {
  MemberInfo m;
  // 256 is 0x0100, whose low byte comes first and is zero; one padding byte makes it 257, while
  // 255 needs none.
  m.name = std::string(256 - 34, 'a');  // 34 bytes besides the name: exactly 256 in all
  const std::vector<std::uint8_t> h = MakeLevel2Header(m);
  EXPECT_EQ(h.size(), 257U);
  EXPECT_EQ(U16(h, 0), 257U);
  m.name.pop_back();
  EXPECT_EQ(MakeLevel2Header(m).size(), 255U);
}

}  // namespace
}  // namespace lha
