// Adapter detection, cursor shapes and positions, blink.
#include "primitives/adapter_cursor.h"

#include <gtest/gtest.h>

#include "platform/headless.h"
#include "primitives/video_output.h"

namespace talemo {
namespace {

// Checks what the adapter and cursor calls leave behind in a headless PC, read back through
// pc.video(). The adapter is detected once per platform and then kept, whether DetectAdapter or an
// output call comes first, so a SetColour after that no longer counts. The cursor calls take rows
// and columns from 1, the video device holds them from 0. The cursor's shape follows the
// keyboard's insert flag at the time of the call, unless the normal shape is asked for.
TEST(DetectAdapterTest, ColourTerminalIsTheColourVga) {
  HeadlessPc pc;
  EXPECT_EQ(DetectAdapter(pc), adapter::kVgaColour);
}

TEST(DetectAdapterTest, TerminalWithoutColourIsMonochrome) {
  HeadlessPc pc;
  pc.SetColour(false);
  EXPECT_EQ(DetectAdapter(pc), adapter::kMonochrome);
}

TEST(DetectAdapterTest, LaterCallsGiveTheFirstResult) {
  HeadlessPc pc;
  pc.SetColour(false);
  ASSERT_EQ(DetectAdapter(pc), adapter::kMonochrome);
  pc.SetColour(true);
  EXPECT_EQ(DetectAdapter(pc), adapter::kMonochrome);
}

TEST(DetectAdapterTest, FirstOutputDetectsAndKeepsTheResult) {
  HeadlessPc pc;
  pc.SetColour(false);
  // This output has to detect the adapter while colour is still off; if it did not, the call below
  // would find the colour adapter.
  PrintAt(pc, "x", 1, 1, 0x07);
  pc.SetColour(true);
  EXPECT_EQ(DetectAdapter(pc), adapter::kMonochrome);
}

TEST(DetectAdapterTest, EachPlatformDetectsOnItsOwn) {
  HeadlessPc mono;
  mono.SetColour(false);
  HeadlessPc colour;
  EXPECT_EQ(DetectAdapter(mono), adapter::kMonochrome);
  // Asked after the monochrome PC, so a result shared between platforms would show here.
  EXPECT_EQ(DetectAdapter(colour), adapter::kVgaColour);
}

struct CursorCase {
  const char* name;
  bool insert;
  bool normal;  // CursorAtNormal instead of CursorAt
  int start, end;
};

void PrintTo(const CursorCase& c, std::ostream* os) { *os << c.name; }

class CursorShapeTest : public ::testing::TestWithParam<CursorCase> {};

TEST_P(CursorShapeTest, ShapeFollowsInsertUnlessNormal) {
  const CursorCase& c = GetParam();
  HeadlessPc pc;
  pc.keyboard().SetFlags(c.insert ? KeyboardBuffer::kInsertFlag : 0);
  if (c.normal) {
    CursorAtNormal(pc, 12, 40);
  } else {
    CursorAt(pc, 12, 40);
  }
  EXPECT_EQ(pc.video().CursorStart(), c.start);
  EXPECT_EQ(pc.video().CursorEnd(), c.end);
  EXPECT_TRUE(pc.video().CursorVisible());
  EXPECT_EQ(pc.video().CursorRow(), 11);
  EXPECT_EQ(pc.video().CursorColumn(), 39);
}

// Insert moves the start line from 5 up to 2 and makes the cursor taller; the end stays at 7. The
// names become part of the test names, so they must differ and have no spaces.
INSTANTIATE_TEST_SUITE_P(Shapes, CursorShapeTest,
                         ::testing::Values(CursorCase{"InsertOff", false, false, 5, 7},
                                           CursorCase{"InsertOn", true, false, 2, 7},
                                           CursorCase{"NormalInsertOff", false, true, 5, 7},
                                           CursorCase{"NormalInsertOn", true, true, 5, 7}),
                         [](const auto& case_info) { return std::string(case_info.param.name); });

TEST(CursorTest, HideCursorSetsTheHiddenShapeAndCursorAtShowsItAgain) {
  HeadlessPc pc;
  HideCursor(pc);
  EXPECT_FALSE(pc.video().CursorVisible());
  // 0x20 is bit 5 of the start line, which switches the cursor off on a VGA.
  EXPECT_EQ(pc.video().CursorStart(), 0x20);
  EXPECT_EQ(pc.video().CursorEnd(), 0x20);
  CursorAt(pc, 1, 1);
  EXPECT_TRUE(pc.video().CursorVisible());
}

TEST(CursorTest, PositionTakesTheLow8BitsOfRowAndColumnMinusOne) {
  HeadlessPc pc;
  CursorAt(pc, 25, 80);
  EXPECT_EQ(pc.video().CursorRow(), 24);
  EXPECT_EQ(pc.video().CursorColumn(), 79);
  // Nothing is clipped to the screen: 257 - 1 = 256 keeps 0 in its low 8 bits, and 0 - 1 = -1
  // keeps 255.
  CursorAt(pc, 257, 0);
  EXPECT_EQ(pc.video().CursorRow(), 0);
  EXPECT_EQ(pc.video().CursorColumn(), 255);
}

TEST(BlinkTest, BlinkOffAndOnSwitchBit7) {
  HeadlessPc pc;
  // Switched off first, so that BlinkOn has something to change.
  BlinkOff(pc);
  EXPECT_FALSE(pc.video().Blink());
  BlinkOn(pc);
  EXPECT_TRUE(pc.video().Blink());
}

}  // namespace
}  // namespace talemo
