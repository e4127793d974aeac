// TALINTER: rectangle scrolling up and down, clearing, and arguments
// that leave the screen or make no sense.
#include "dialog/scroll_region.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/headless.h"

namespace talemo {
namespace {

class ScrollRegionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int r = 0; r < 25; ++r) {
      for (int c = 0; c < 80; ++c)
        pc.video().SetCell(r, c, static_cast<uint16_t>('A' + r) | (0x07 << 8));
    }
  }
  char At(int row, int column) { return static_cast<char>(pc.video().Char(row - 1, column - 1)); }
  HeadlessPc pc;
};

TEST_F(ScrollRegionTest, BuilderProgressLinesScrollUpOne) {
  ScrollRegion(pc, /*top=*/4, /*left=*/7, /*width=*/68, /*height=*/16, /*lines=*/1,
               /*attribute=*/0x1E, /*direction=*/1, /*mouse_flag=*/0);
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
  ScrollRegion(pc, /*top=*/4, /*left=*/7, /*width=*/68, /*height=*/16, /*lines=*/2,
               /*attribute=*/0x1E, /*direction=*/0, /*mouse_flag=*/0);
  EXPECT_EQ(At(6, 10), 'A' + 3);
  EXPECT_EQ(At(4, 10), ' ');
  EXPECT_EQ(At(19, 10), 'A' + 16);

  ScrollRegion(pc, /*top=*/1, /*left=*/1, /*width=*/10, /*height=*/2, /*lines=*/0,
               /*attribute=*/0x70, /*direction=*/1, /*mouse_flag=*/0);
  EXPECT_EQ(At(1, 1), ' ');
  EXPECT_EQ(At(2, 10), ' ');
  EXPECT_EQ(At(3, 1), 'C');

  const std::string before = ScreenText(pc.video());
  ScrollRegion(pc, /*top=*/10, /*left=*/10, /*width=*/5, /*height=*/5, /*lines=*/1,
               /*attribute=*/0x70, /*direction=*/2, /*mouse_flag=*/0);  // no such direction
  ScrollRegion(pc, /*top=*/10, /*left=*/10, /*width=*/0, /*height=*/5, /*lines=*/1,
               /*attribute=*/0x70, /*direction=*/1, /*mouse_flag=*/0);  // empty rectangle
  EXPECT_EQ(ScreenText(pc.video()), before);
  // Leaves the screen: clipped, cleared.
  ScrollRegion(pc, /*top=*/20, /*left=*/70, /*width=*/40, /*height=*/40, /*lines=*/300,
               /*attribute=*/0x70, /*direction=*/1, /*mouse_flag=*/-1);
  EXPECT_EQ(At(25, 80), ' ');
  EXPECT_EQ(At(19, 80), 'A' + 18);
}

}  // namespace
}  // namespace talemo
