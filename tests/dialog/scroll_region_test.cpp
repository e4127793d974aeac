// TALINTER: rectangle scrolling up and down, clearing, and arguments
// that leave the screen or make no sense.
#include <gtest/gtest.h>

#include <string>

#include "dialog/scroll_region.h"
#include "platform/headless.h"

namespace talemo {
namespace {

class ScrollRegionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int r = 0; r < 25; ++r) {
      for (int c = 0; c < 80; ++c) pc.video().SetCell(r, c, static_cast<uint16_t>('A' + r) | (0x07 << 8));
    }
  }
  char At(int row, int column) { return static_cast<char>(pc.video().Char(row - 1, column - 1)); }
  HeadlessPc pc;
};

TEST_F(ScrollRegionTest, BuilderProgressLinesScrollUpOne) {
  ScrollRegion(pc, 4, 7, 68, 16, 1, 0x1E, 1, 0);
  for (int r = 4; r <= 18; ++r) {
    EXPECT_EQ(At(r, 7), 'A' + r) << r;
    EXPECT_EQ(At(r, 74), 'A' + r) << r;
    EXPECT_EQ(At(r, 6), 'A' + r - 1) << "left of the rectangle untouched";
    EXPECT_EQ(At(r, 75), 'A' + r - 1) << "right of the rectangle untouched";
  }
  for (int c = 7; c <= 74; ++c) {
    EXPECT_EQ(At(19, c), ' ');
    EXPECT_EQ(pc.video().Attr(18, c - 1), 0x1E);
  }
  EXPECT_EQ(At(20, 10), 'A' + 19) << "row below untouched";
  EXPECT_EQ(At(3, 10), 'A' + 2) << "row above untouched";
}

TEST_F(ScrollRegionTest, DownClearAndOddArguments) {
  ScrollRegion(pc, 4, 7, 68, 16, 2, 0x1E, 0, 0);
  EXPECT_EQ(At(6, 10), 'A' + 3);
  EXPECT_EQ(At(4, 10), ' ');
  EXPECT_EQ(At(19, 10), 'A' + 16);

  ScrollRegion(pc, 1, 1, 10, 2, 0, 0x70, 1, 0);
  EXPECT_EQ(At(1, 1), ' ');
  EXPECT_EQ(At(2, 10), ' ');
  EXPECT_EQ(At(3, 1), 'C');

  const std::string before = ScreenText(pc.video());
  ScrollRegion(pc, 10, 10, 5, 5, 1, 0x70, 2, 0);  // no such direction
  ScrollRegion(pc, 10, 10, 0, 5, 1, 0x70, 1, 0);  // empty rectangle
  EXPECT_EQ(ScreenText(pc.video()), before);
  ScrollRegion(pc, 20, 70, 40, 40, 300, 0x70, 1, -1);  // leaves the screen: clipped, cleared
  EXPECT_EQ(At(25, 80), ' ');
  EXPECT_EQ(At(19, 80), 'A' + 18);
}

}  // namespace
}  // namespace talemo
