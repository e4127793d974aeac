// MYATTR: configuration colour pairs as text attributes, blinking
// foregrounds included.
#include "dialog/colour_attributes.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace talemo {
namespace {

TEST(MakeAttrTest, ColourPairs) {
  const std::vector<std::array<int, 3>> cases = {{14, 1, 30},           {30, 1, 158}, {7, 0, 7},
                                                 {15, 8, 143},          {16, 0, 128}, {0, 16, 256},
                                                 {63, 2, 32 + 15 + 128}};
  for (const auto& [fg, bg, attr] : cases) EXPECT_EQ(MakeAttr(fg, bg), attr) << fg << "," << bg;
}

}  // namespace
}  // namespace talemo
