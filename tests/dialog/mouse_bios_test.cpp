// MYMOUSE and TALINTER: clicks reported after release, driver set-up, the
// border colour and rectangle scrolling.
#include <gtest/gtest.h>

#include "dialog/mymouse.h"
#include "dialog/talinter.h"
#include "platform/headless.h"

namespace talemo {
namespace {

struct Click {
  int row, column, buttons;
  int64_t at_micros;
  // The time is left out on purpose, so an expected click can be written with 0 for at_micros and
  // the time checked on its own.
  bool operator==(const Click& o) const {
    return row == o.row && column == o.column && buttons == o.buttons;
  }
};

// Calls MouseClick until the script runs out and keeps every click.
std::vector<Click> Clicks(HeadlessPc& pc) {
  // Kept outside the lambda, so the clicks collected so far survive when the run is broken off
  // inside the endless loop.
  std::vector<Click> clicks;
  pc.Run([&](Platform& p) {
    for (;;) {
      int row = 0, column = 0, buttons = 0;
      MouseClick(p, row, column, buttons);
      // A call that finds no button pressed returns with 0 and is no click.
      if (buttons != 0) clicks.push_back({row, column, buttons, pc.virtual_clock().Micros()});
    }
    return 0;
  });
  return clicks;
}

TEST(MouseClickTest, HeldClickIsReportedOnceAfterRelease) {
  HeadlessPc pc;
  const int64_t start = pc.virtual_clock().Micros();
  // The mouse moves while the button is down, and the click must carry the later place (6, 7). The
  // button is held for 5 + 1 seconds, hence at least 6000000 microseconds before the report.
  pc.MouseMove(3, 4).MouseDown(MouseDriver::kLeft).Wait(5).MouseMove(6, 7).Wait(1).MouseUp();
  auto clicks = Clicks(pc);
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicks[0], (Click{6, 7, 1, 0}));
  EXPECT_GE(clicks[0].at_micros - start, 6'000'000);
}

TEST(MouseClickTest, MaskHeldLastCounts) {
  HeadlessPc pc;
  // The right button (2) is joined by the left one (3) before both are released, and the later
  // mask is the one reported. The second click shows that nothing of the 3 is left over.
  pc.MouseMove(10, 20).MouseDown(MouseDriver::kRight).Wait(0.5).MouseDown(3).Wait(0.5).MouseUp();
  pc.Wait(1).Click(2, 2, MouseDriver::kRight);
  auto clicks = Clicks(pc);
  ASSERT_EQ(clicks.size(), 2u);
  EXPECT_EQ(clicks[0], (Click{10, 20, 3, 0}));
  EXPECT_EQ(clicks[1], (Click{2, 2, 2, 0}));
}

TEST(MouseClickTest, NoButtonReturnsAtOnceWithThePosition) {
  HeadlessPc pc;
  pc.MouseMove(12, 40).Wait(1);
  // buttons starts at -1 so that the 0 below is known to have been written by the call.
  int row = 0, column = 0, buttons = -1;
  pc.Run([&](Platform& p) {
    MouseClick(p, row, column, buttons);
    return 0;
  });
  EXPECT_EQ(buttons, 0);
  EXPECT_EQ(row, 12);
  EXPECT_EQ(column, 40);
}

TEST(MouseDriverTest, ResetAndCursorServices) {
  HeadlessPc pc;
  pc.mouse().SetInstalled(false);
  // Two start values, since with 0 alone a call that writes 0 would look like one that writes
  // nothing.
  for (int start : {0, 5}) {
    int flag = start;
    MouseReset(pc, flag);
    EXPECT_EQ(flag, start) << "no driver: left as it was";
  }
  pc.mouse().SetInstalled(true);
  int flag = 0;
  MouseReset(pc, flag);
  EXPECT_EQ(flag, -1);

  MouseTextCursor(pc, 0x77FF, 0x7700);
  EXPECT_EQ(pc.mouse().CursorMask(), 0x7700);
  EXPECT_EQ(pc.mouse().ScreenMask(), 0x77FF);
  // Negative arguments stand for their 16-bit patterns: -1 is 0xFFFF, and -30976 + 65536 = 34560
  // is 0x8700.
  MouseTextCursor(pc, -1, -30976);
  EXPECT_EQ(pc.mouse().ScreenMask(), 0xFFFF);
  EXPECT_EQ(pc.mouse().CursorMask(), 0x8700);

  MouseCursorOn(pc);
  EXPECT_TRUE(pc.mouse().CursorShown());
  MouseCursorOff(pc);
  EXPECT_FALSE(pc.mouse().CursorShown());

  // Row first, then column, at 8 driver units per cell: column 3 gives X = 24 and row 2 gives Y =
  // 16.
  MouseSetPos(pc, 2, 3);  // driver cells from 0
  EXPECT_EQ(pc.mouse().X(), 24);
  EXPECT_EQ(pc.mouse().Y(), 16);
  // Columns 10 to 20 and rows 5 to 6. The mouse at column 3, row 2 lies outside, so it is pulled
  // to the nearest corner: 10 * 8 = 80 and 5 * 8 = 40.
  MouseSetLimits(pc, 10, 20, 5, 6);
  EXPECT_EQ(pc.mouse().X(), 80);
  EXPECT_EQ(pc.mouse().Y(), 40);
}

TEST(BorderColourTest, LowByteOnlyWithZeroHighByte) {
  HeadlessPc pc;
  SetBorderColor(pc, 5);
  EXPECT_EQ(pc.video().Border(), 5);
  SetBorderColor(pc, 0);
  EXPECT_EQ(pc.video().Border(), 0);
  // The low byte 3 would be a valid colour, so the border staying 0 shows that the high byte 1
  // stopped the request.
  SetBorderColor(pc, 0x0103);
  EXPECT_EQ(pc.video().Border(), 0) << "BH not 0 is no border request";
}

class ScrollRegionTest : public ::testing::Test {
 protected:
  // Fills every row with its own letter, row 1 with A and row 25 with Y, so a letter found later
  // tells which row it came from.
  void SetUp() override {
    for (int r = 0; r < 25; ++r) {
      for (int c = 0; c < 80; ++c) pc.video().SetCell(r, c, static_cast<uint16_t>('A' + r) | (0x07 << 8));
    }
  }
  // Takes rows and columns from 1, like ScrollRegion.
  char At(int row, int column) { return static_cast<char>(pc.video().Char(row - 1, column - 1)); }
  HeadlessPc pc;
};

TEST_F(ScrollRegionTest, BuilderProgressLinesScrollUpOne) {
  // The rectangle covers rows 4 to 19 (4 + 16 - 1) and columns 7 to 74 (7 + 68 - 1). After one
  // line up, row 4 shows the letter of row 5, 'A' + 4, and so on down to row 18.
  ScrollRegion(pc, /*top=*/4, /*left=*/7, /*width=*/68, /*height=*/16, /*lines=*/1,
               /*attribute=*/0x1E, /*direction=*/1, /*mouse_flag=*/0);
  for (int r = 4; r <= 18; ++r) {
    EXPECT_EQ(At(r, 7), 'A' + r) << r;
    EXPECT_EQ(At(r, 74), 'A' + r) << r;
    EXPECT_EQ(At(r, 6), 'A' + r - 1) << "left of the rectangle untouched";
    EXPECT_EQ(At(r, 75), 'A' + r - 1) << "right of the rectangle untouched";
  }
  // The line that becomes free at the bottom is filled with blanks in the attribute passed in.
  for (int c = 7; c <= 74; ++c) {
    EXPECT_EQ(At(19, c), ' ');
    EXPECT_EQ(pc.video().Attr(18, c - 1), 0x1E);
  }
  EXPECT_EQ(At(20, 10), 'A' + 19) << "row below untouched";
  EXPECT_EQ(At(3, 10), 'A' + 2) << "row above untouched";
}

TEST_F(ScrollRegionTest, DownClearAndOddArguments) {
  // Two lines down: row 6 gets the letter of row 4, 'A' + 3, row 19 gets that of row 17, 'A' + 16,
  // and the top of the rectangle is blanked.
  ScrollRegion(pc, /*top=*/4, /*left=*/7, /*width=*/68, /*height=*/16, /*lines=*/2,
               /*attribute=*/0x1E, /*direction=*/0, /*mouse_flag=*/0);
  EXPECT_EQ(At(6, 10), 'A' + 3);
  EXPECT_EQ(At(4, 10), ' ');
  EXPECT_EQ(At(19, 10), 'A' + 16);

  // 0 lines means clear the rectangle, not leave it as it is. Row 3 just below keeps its C.
  ScrollRegion(pc, /*top=*/1, /*left=*/1, /*width=*/10, /*height=*/2, /*lines=*/0,
               /*attribute=*/0x70, /*direction=*/1, /*mouse_flag=*/0);
  EXPECT_EQ(At(1, 1), ' ');
  EXPECT_EQ(At(2, 10), ' ');
  EXPECT_EQ(At(3, 1), 'C');

  // The next two calls must change nothing, so one copy of the text serves for both.
  const std::string before = ScreenText(pc.video());
  ScrollRegion(pc, /*top=*/10, /*left=*/10, /*width=*/5, /*height=*/5, /*lines=*/1,
               /*attribute=*/0x70, /*direction=*/2, /*mouse_flag=*/0);  // no such direction
  ScrollRegion(pc, /*top=*/10, /*left=*/10, /*width=*/0, /*height=*/5, /*lines=*/1,
               /*attribute=*/0x70, /*direction=*/1, /*mouse_flag=*/0);  // empty rectangle
  EXPECT_EQ(ScreenText(pc.video()), before);
  // Leaves the screen: clipped, cleared.
  ScrollRegion(pc, /*top=*/20, /*left=*/70, /*width=*/40, /*height=*/40, /*lines=*/300,
               /*attribute=*/0x70, /*direction=*/1, /*mouse_flag=*/-1);
  // Only rows 20 to 25 and columns 70 to 80 of the 40 by 40 rectangle are on the screen. Scrolling
  // by 300 lines, more than its height, empties that part, and row 19 above it keeps its letter.
  EXPECT_EQ(At(25, 80), ' ');
  EXPECT_EQ(At(19, 80), 'A' + 18);
}

}  // namespace
}  // namespace talemo
