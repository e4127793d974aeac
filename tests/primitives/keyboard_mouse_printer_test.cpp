// StuffKeys, the mouse cursor operations and PrinterStatus.
#include "primitives/keyboard_mouse_printer.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/headless.h"

namespace talemo {
namespace {

// Reads every waiting keystroke without letting the script run.
std::string Drain(KeyboardBuffer& keyboard) {
  // Popping goes on until the buffer gives nothing, so it is empty afterwards. Each word is turned
  // back into the text form that StuffKeys takes, which lets a test compare both strings directly.
  std::string keys;
  while (auto word = keyboard.Pop()) keys += KeystrokeText(*word);
  return keys;
}

TEST(StuffKeysTest, EnterIsReadNextAndEarlierKeysAreGone) {
  HeadlessPc pc;
  pc.keyboard().Push('a');
  pc.keyboard().Push('b');
  StuffKeys(pc, "\r");
  EXPECT_EQ(pc.PollKey(), "\r");
  EXPECT_TRUE(pc.keyboard().Empty());
}

TEST(StuffKeysTest, ExtendedKeyKeepsItsScanCode) {
  HeadlessPc pc;
  // The length is given because the text begins with a zero byte, at which a plain literal would
  // end. The zero and the scan code 0x47 become one word with the scan code in its high byte:
  // 0x4700.
  StuffKeys(pc, std::string("\0\x47", 2));
  auto word = pc.keyboard().Peek();
  ASSERT_TRUE(word.has_value());
  EXPECT_EQ(*word, 0x4700);
  EXPECT_EQ(pc.PollKey(), ExtendedKey(scan::kHome));
}

// Text that is not empty replaces the waiting keys; empty text must not clear them.
TEST(StuffKeysTest, EmptyTextLeavesTheBuffer) {
  HeadlessPc pc;
  pc.keyboard().Push('q');
  StuffKeys(pc, "");
  EXPECT_EQ(Drain(pc.keyboard()), "q");
}

TEST(StuffKeysTest, MixedKeysComeBackInOrder) {
  HeadlessPc pc;
  const std::string keys =
      std::string("A") + ExtendedKey(scan::kF1) + "z" + ExtendedKey(scan::kDown);
  StuffKeys(pc, keys);
  // Six bytes make four keystrokes: "A" and "z" take one byte each, the two extended keys two
  // each.
  EXPECT_EQ(pc.keyboard().Count(), 4);
  EXPECT_EQ(Drain(pc.keyboard()), keys);
}

TEST(StuffKeysTest, MoreThanFifteenKeysKeepTheFirstFifteen) {
  HeadlessPc pc;
  StuffKeys(pc, "ABCDEFGHIJKLMNOPQRST");
  // Of the twenty letters A to T, the first fifteen end at O; the rest are dropped and do not
  // overwrite earlier ones.
  EXPECT_EQ(Drain(pc.keyboard()), "ABCDEFGHIJKLMNO");
  // The ring is still sound afterwards.
  StuffKeys(pc, "xy");
  EXPECT_EQ(Drain(pc.keyboard()), "xy");
}

TEST(StuffKeysTest, LoneTrailingZeroIsIgnored) {
  HeadlessPc pc;
  // Length 3 keeps the zero byte in the text. It would introduce an extended key, but no scan code
  // follows it.
  StuffKeys(pc, std::string("ab\0", 3));
  EXPECT_EQ(Drain(pc.keyboard()), "ab");
}

TEST(MouseTest, HideAndShowDoNothingBeforeDetection) {
  HeadlessPc pc;  // a driver is installed, but nobody asked for it yet
  ASSERT_TRUE(pc.mouse().Installed());
  // The driver is called directly here, so its cursor is shown while MouseDetect has not yet run
  // for this PC.
  pc.mouse().Reset();
  pc.mouse().Show();
  ASSERT_TRUE(pc.mouse().CursorShown());
  MouseHide(pc);
  EXPECT_TRUE(pc.mouse().CursorShown());
}

TEST(MouseTest, DetectFindsTheDriverAndThenHideAndShowReachIt) {
  HeadlessPc pc;
  int result = 0;
  MouseDetect(pc, result);
  EXPECT_EQ(result, -1);
  EXPECT_FALSE(pc.mouse().CursorShown());  // reset hides it
  MouseShow(pc);
  EXPECT_TRUE(pc.mouse().CursorShown());
  MouseHide(pc);
  EXPECT_FALSE(pc.mouse().CursorShown());
}

TEST(MouseTest, WithoutADriverDetectGivesZeroAndNothingIsCalled) {
  HeadlessPc pc;
  pc.mouse().SetInstalled(false);
  // Starts at neither 0 nor -1, so the check proves that MouseDetect stored its answer.
  int result = 7;
  MouseDetect(pc, result);
  EXPECT_EQ(result, 0);
  pc.mouse().SetInstalled(true);  // a driver appearing later is not used
  pc.mouse().Reset();
  pc.mouse().Show();
  MouseHide(pc);
  EXPECT_TRUE(pc.mouse().CursorShown());
}

// A printer whose status byte the test sets.
class FixedStatusPrinter : public Printer {
 public:
  uint8_t status = 0;
  uint8_t Status() override { return status; }
  bool Write(std::string_view) override { return true; }
  bool EndJob() override { return true; }
};

class PrinterPc : public HeadlessPc {
 public:
  FixedStatusPrinter fixed;
  // PrinterStatus gets its printer through this override, so it reads the byte set in `fixed`.
  Printer& printer() override { return fixed; }
};

struct StatusCase {
  uint8_t status;
  int expected;
};

// GoogleTest finds this by argument-dependent lookup, so it stays in the namespace of StatusCase.
// The cast prints a number where uint8_t would print a character.
void PrintTo(const StatusCase& c, std::ostream* os) { *os << int(c.status); }

class PrinterStatusTest : public ::testing::TestWithParam<StatusCase> {};

// The bits that count make the mask 0x6F. 0x90 has only bits 7 and 4, giving 0; 0xD0 adds bit 6
// and 0x98 adds bit 3, giving -1.
TEST_P(PrinterStatusTest, NotReadyWhenAnyOfBits0To3Or5Or6IsSet) {
  PrinterPc pc;
  pc.fixed.status = GetParam().status;
  EXPECT_EQ(PrinterStatus(pc), GetParam().expected) << "status " << int(GetParam().status);
}

INSTANTIATE_TEST_SUITE_P(StatusBytes, PrinterStatusTest,
                         ::testing::Values(StatusCase{0x90, 0}, StatusCase{0x30, -1},
                                           StatusCase{0x00, 0}, StatusCase{0x10, 0},
                                           StatusCase{0x80, 0}, StatusCase{0x01, -1},
                                           StatusCase{0x08, -1}, StatusCase{0x40, -1},
                                           StatusCase{0xD0, -1}, StatusCase{0x98, -1}));

TEST(PrinterStatusTest, MemoryPrinterReadyAndOutOfPaper) {
  HeadlessPc pc;
  EXPECT_EQ(PrinterStatus(pc), 0);
  pc.memory_printer().SetReady(false);
  EXPECT_EQ(PrinterStatus(pc), -1);
}

}  // namespace
}  // namespace talemo
