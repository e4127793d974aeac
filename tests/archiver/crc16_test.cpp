// CRC-16 against the published check value and across split input.
#include "crc16.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace lha {
namespace {

// Feeds Crc16Update a known string, an empty span and one buffer in two parts, to show that the
// sum returned by one call can be handed to the next.
std::span<const std::uint8_t> Bytes(std::string_view s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

TEST(Crc16, MatchesTheCheckValueOfThisCrc) {
  EXPECT_EQ(Crc16Update(0, Bytes("123456789")), 0xBB3D);
  EXPECT_EQ(Crc16Update(0, {}), 0);
}

TEST(Crc16, SplitInputGivesTheSameSumAsWholeInput) {
  std::vector<std::uint8_t> data(1000);
  for (std::size_t i = 0; i < data.size(); ++i)
    data[i] = static_cast<std::uint8_t>(i * 7 + (i >> 3));
  const std::uint16_t whole = Crc16Update(0, data);
  // 7, 8 and 9 lie around an eight-byte step; 1 and 999 leave a single byte on one side.
  for (std::size_t cut : {1u, 7u, 8u, 9u, 500u, 999u}) {
    const std::span<const std::uint8_t> all(data);
    EXPECT_EQ(Crc16Update(Crc16Update(0, all.first(cut)), all.subspan(cut)), whole) << cut;
  }
}

}  // namespace
}  // namespace lha
