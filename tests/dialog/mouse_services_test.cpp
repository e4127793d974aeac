// MYMOUSE: clicks reported after release, and the driver set-up.
#include "dialog/mouse_services.h"

#include <gtest/gtest.h>

#include "platform/headless.h"

namespace talemo {
namespace {

// Mouse actions are queued on a HeadlessPc, and MouseClick polls them inside pc.Run, so the tests
// compare position, button mask and virtual time. The driver test calls the other services
// directly and reads their effect back from pc.mouse(). Equality leaves out at_micros, so expected
// clicks carry 0 there.
struct Click {
  int row, column, buttons;
  int64_t at_micros;
  bool operator==(const Click& o) const {
    return row == o.row && column == o.column && buttons == o.buttons;
  }
};

// Calls MouseClick until the script runs out and keeps every click.
std::vector<Click> Clicks(HeadlessPc& pc) {
  std::vector<Click> clicks;
  pc.Run([&](Platform& p) {
    // The loop has no exit of its own: Run has to stop it when the script is used up. Polls that
    // find no button are dropped.
    for (;;) {
      int row = 0, column = 0, buttons = 0;
      MouseClick(p, row, column, buttons);
      if (buttons != 0) clicks.push_back({row, column, buttons, pc.virtual_clock().Micros()});
    }
    return 0;
  });
  return clicks;
}

TEST(MouseClickTest, HeldClickIsReportedOnceAfterRelease) {
  HeadlessPc pc;
  const int64_t start = pc.virtual_clock().Micros();
  pc.MouseMove(3, 4).MouseDown(MouseDriver::kLeft).Wait(5).MouseMove(6, 7).Wait(1).MouseUp();
  auto clicks = Clicks(pc);
  ASSERT_EQ(clicks.size(), 1u);
  // The release position (6, 7) counts, not the press at (3, 4).
  EXPECT_EQ(clicks[0], (Click{6, 7, 1, 0}));
  // The button is held for 5 + 1 seconds, hence at least 6,000,000 microseconds.
  EXPECT_GE(clicks[0].at_micros - start, 6'000'000);
}

TEST(MouseClickTest, MaskHeldLastCounts) {
  HeadlessPc pc;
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
  // Starting at -1 shows that the call itself wrote the 0.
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
  // Negative arguments keep their 16-bit pattern: -30976 + 65536 = 34560 = 0x8700.
  MouseTextCursor(pc, -1, -30976);
  EXPECT_EQ(pc.mouse().ScreenMask(), 0xFFFF);
  EXPECT_EQ(pc.mouse().CursorMask(), 0x8700);

  MouseCursorOn(pc);
  EXPECT_TRUE(pc.mouse().CursorShown());
  MouseCursorOff(pc);
  EXPECT_FALSE(pc.mouse().CursorShown());

  MouseSetPos(pc, 2, 3);  // driver cells from 0
  EXPECT_EQ(pc.mouse().X(), 24);
  EXPECT_EQ(pc.mouse().Y(), 16);
  // The cursor at (24, 16) lies outside the new limits and moves to their lower ends: 10 * 8 = 80
  // and 5 * 8 = 40.
  MouseSetLimits(pc, 10, 20, 5, 6);
  EXPECT_EQ(pc.mouse().X(), 80);
  EXPECT_EQ(pc.mouse().Y(), 40);
}

}  // namespace
}  // namespace talemo
