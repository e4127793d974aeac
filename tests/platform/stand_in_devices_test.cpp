// Devices of the stand-in PC: DOS memory, video memory and its BIOS
// services, the keyboard ring and the screen dump glyphs.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/dos_error.h"
#include "platform/headless.h"

namespace talemo {
namespace {

// Drives the devices of the PC one by one through their own calls, with no script or program
// running. DosMemory is built on a VideoMemory and turns a linear address into a pointer, either
// into one of its blocks or into the screen, so a byte written there shows in the video device.
// Allocate counts paragraphs of 16 bytes, Resolve counts bytes. A screen cell holds the character
// in its low byte and the attribute in its high byte, and the dumps at the end split the two
// again.
TEST(DosMemoryTest, FirstFitReusesAFreedGap) {
  VideoMemory video;
  DosMemory memory(video);
  uint32_t a = 0, b = 0, c = 0, d = 0;
  ASSERT_EQ(memory.Allocate(1, &a), dos::kOk);
  ASSERT_EQ(memory.Allocate(4, &b), dos::kOk);
  ASSERT_EQ(memory.Allocate(1, &c), dos::kOk);
  EXPECT_LT(a, b);
  EXPECT_LT(b, c);
  ASSERT_EQ(memory.Free(b), dos::kOk);
  // The gap of four paragraphs left by b takes these two, ahead of the free room behind c.
  ASSERT_EQ(memory.Allocate(2, &d), dos::kOk);
  EXPECT_EQ(d, b);
  EXPECT_GE(a, DosMemory::kArenaStart);
  EXPECT_EQ(a % 16, 0u);
}

TEST(DosMemoryTest, BlocksNeverTouchSoAnOverrunNeverResolves) {
  VideoMemory video;
  DosMemory memory(video);
  uint32_t a = 0, b = 0;
  ASSERT_EQ(memory.Allocate(1, &a), dos::kOk);
  ASSERT_EQ(memory.Allocate(1, &b), dos::kOk);
  EXPECT_NE(memory.Resolve(a, 16), nullptr);
  // One paragraph is 16 bytes, so byte 17 is already outside, even though another block was
  // allocated next.
  EXPECT_EQ(memory.Resolve(a, 17), nullptr);
  EXPECT_EQ(memory.Resolve(a + 16, 1), nullptr);
  EXPECT_EQ(memory.Resolve(a - 1, 1), nullptr);
  // In 32 bits this start plus 0x20 wraps round to 0x10, so a check of the end alone would take it
  // for a low address.
  EXPECT_EQ(memory.Resolve(0xFFFFFFF0u, 0x20), nullptr);
}

TEST(DosMemoryTest, LimitAndFreeOfABadAddress) {
  VideoMemory video;
  DosMemory memory(video);
  // The limit is in bytes: 7 paragraphs are 112 and do not fit, 6 are 96 and leave the 4 that
  // Available reports.
  memory.SetLimit(100);
  uint32_t a = 7;
  EXPECT_EQ(memory.Allocate(7, &a), dos::kInsufficientMemory);
  // A failed Allocate leaves the caller's address as it was.
  EXPECT_EQ(a, 7u);
  ASSERT_EQ(memory.Allocate(6, &a), dos::kOk);
  EXPECT_EQ(memory.Available(), 4u);
  // An address inside a block is refused; Free wants the start that Allocate gave.
  EXPECT_EQ(memory.Free(a + 16), dos::kInvalidBlock);
  EXPECT_EQ(memory.Free(0), dos::kInvalidBlock);
  EXPECT_EQ(memory.BlockCount(), 1u);
  EXPECT_EQ(memory.Free(a), dos::kOk);
  EXPECT_EQ(memory.InUse(), 0u);
}

TEST(DosMemoryTest, VideoMemoryResolvesAtB8000) {
  VideoMemory video;
  DosMemory memory(video);
  // Two bytes on is the second cell of the top row, row 0 and column 1.
  uint8_t* cell = memory.Resolve(VideoMemory::kLinearAddress + 2, 2);
  ASSERT_NE(cell, nullptr);
  cell[0] = 'V';
  EXPECT_EQ(video.Char(0, 1), 'V');
  // One byte too many refuses the whole range; it is not cut to what fits.
  EXPECT_EQ(memory.Resolve(VideoMemory::kLinearAddress, VideoMemory::kBytes + 1), nullptr);
}

class VideoBiosTest : public ::testing::Test {
 protected:
  // Gives row r the letter 'a' + r, so after a scroll the letter tells which row it came from.
  void Fill() {
    for (int r = 0; r < VideoMemory::kRows; ++r)
      for (int c = 0; c < VideoMemory::kColumns; ++c)
        video.SetCell(r, c, static_cast<uint16_t>(('a' + r) | (0x07 << 8)));
  }
  VideoMemory video;
};

TEST_F(VideoBiosTest, ScrollUpAndDownInsideARectangle) {
  Fill();
  // The corners belong to the rectangle. Rows 2 to 4 held c, d, e; one line up they hold d, e and
  // a blank in the new attribute.
  video.ScrollUp(/*lines=*/1, /*attribute=*/0x1E, /*top=*/2, /*left=*/10, /*bottom=*/4,
                 /*right=*/12);
  EXPECT_EQ(video.Char(2, 10), 'd');
  EXPECT_EQ(video.Char(3, 12), 'e');
  EXPECT_EQ(video.Cell(4, 11), 0x1E00 | ' ');
  EXPECT_EQ(video.Char(2, 9), 'c');  // outside the rectangle
  EXPECT_EQ(video.Char(5, 11), 'f');
  // Works on what the first scroll left. Row 0 was outside that rectangle, so its 'a' now lands in
  // row 2.
  video.ScrollDown(/*lines=*/2, /*attribute=*/0x70, /*top=*/0, /*left=*/0, /*bottom=*/24,
                   /*right=*/79);
  EXPECT_EQ(video.Cell(1, 0), 0x7000 | ' ');
  EXPECT_EQ(video.Char(2, 0), 'a');
}

TEST_F(VideoBiosTest, ScrollOfZeroLinesClearsAndRectanglesAreClipped) {
  Fill();
  // Zero lines clear the whole rectangle, and the corner 40, 100 is cut to 24, 79.
  video.ScrollUp(/*lines=*/0, /*attribute=*/0x4F, /*top=*/20, /*left=*/70, /*bottom=*/40,
                 /*right=*/100);
  EXPECT_EQ(video.Cell(24, 79), 0x4F00 | ' ');
  EXPECT_EQ(video.Cell(20, 70), 0x4F00 | ' ');
  EXPECT_EQ(video.Char(19, 70), 't');
  video.ScrollUp(/*lines=*/1, /*attribute=*/0x4F, /*top=*/10, /*left=*/10, /*bottom=*/5,
                 /*right=*/5);  // bottom above top: nothing
  EXPECT_EQ(video.Char(5, 5), 'f');
}

TEST_F(VideoBiosTest, TeletypeWritesWrapsAndScrolls) {
  video.SetCell(0, 0, 0x3100);
  video.SetCursorPosition(0, 0);
  EXPECT_FALSE(video.Teletype('H'));
  EXPECT_EQ(video.Cell(0, 0), 0x3100 | 'H');  // keeps the cell's attribute
  EXPECT_EQ(video.CursorColumn(), 1);
  video.Teletype('\r');
  EXPECT_EQ(video.CursorColumn(), 0);
  video.Teletype('\n');
  EXPECT_EQ(video.CursorRow(), 1);
  // Backspace in column 0 stays there and does not go back to the row above.
  video.Teletype(8);
  EXPECT_EQ(video.CursorColumn(), 0);
  // The bell is reported by the result, which was false for 'H', and leaves the cell blank.
  EXPECT_TRUE(video.Teletype(7));
  EXPECT_EQ(video.Char(1, 0), ' ');
  video.SetCursorPosition(0, 79);
  video.Teletype('W');
  EXPECT_EQ(video.CursorRow(), 1);
  EXPECT_EQ(video.CursorColumn(), 0);
  video.SetCursorPosition(24, 79);
  // Writing the last cell moves the cursor past the screen, so everything scrolls and the Z ends
  // up one row higher.
  video.Teletype('Z');
  EXPECT_EQ(video.CursorRow(), 24);
  EXPECT_EQ(video.CursorColumn(), 0);
  EXPECT_EQ(video.Char(23, 79), 'Z');  // the screen moved up one row
  EXPECT_EQ(video.Char(24, 79), ' ');
}

TEST_F(VideoBiosTest, GridAccessOutsideIsIgnored) {
  const uint64_t before = video.Generation();
  video.Poke(VideoMemory::kBytes, 1);
  video.SetCell(25, 0, 0x4141);
  video.SetCell(0, -1, 0x4141);
  EXPECT_EQ(video.Peek(VideoMemory::kBytes + 10), 0);
  EXPECT_EQ(video.Cell(-1, 0), 0);
  // Writes that hit no cell must not count as a change.
  EXPECT_EQ(video.Generation(), before);
  // The screen has 25 * 80 = 2000 cells, so the count of 5000 has to be cut.
  video.WriteCharAttr('*', 0x2A, 5000);  // from the top left to the end, no further
  EXPECT_EQ(video.Cell(24, 79), 0x2A00 | '*');
}

TEST(KeyboardBufferTest, RingHoldsFifteenAndWrapsAround) {
  KeyboardBuffer keyboard;
  for (int i = 0; i < 15; ++i) EXPECT_TRUE(keyboard.Push(static_cast<uint16_t>('a' + i)));
  EXPECT_FALSE(keyboard.Push('z'));
  // Forty rounds on a full ring carry both of its ends past the wrap more than once.
  for (int round = 0; round < 40; ++round) {
    ASSERT_TRUE(keyboard.Pop().has_value());
    ASSERT_TRUE(keyboard.Push(static_cast<uint16_t>(round)));
    EXPECT_EQ(keyboard.Count(), 15);
  }
}

TEST(KeyboardBufferTest, StuffReplacesTheContentAfterTheRingHasTurned) {
  KeyboardBuffer keyboard;
  // Leaves the ring empty but with its ends ten places on, so Stuff cannot pass by luck of
  // starting at the first slot.
  for (int i = 0; i < 10; ++i) {
    keyboard.Push('x');
    keyboard.Pop();
  }
  keyboard.Push('q');
  // Of the 21 bytes 15 fit. The "q" is gone, as the first Pop shows, and the 0 at the end has no
  // scan code after it.
  keyboard.Stuff(std::string(20, 'k') + std::string("\0", 1));
  EXPECT_EQ(keyboard.Count(), 15);
  EXPECT_EQ(keyboard.Pop(), std::optional<uint16_t>('k'));
  keyboard.Stuff(std::string("\0\x48", 2) + "!");
  // The byte after a 0 goes into the high byte, 0x48 to 0x4800. A plain character such as '!' is
  // stored without a scan code.
  EXPECT_EQ(keyboard.Pop(), std::optional<uint16_t>(0x4800));
  EXPECT_EQ(keyboard.Pop(), std::optional<uint16_t>('!'));
  EXPECT_TRUE(keyboard.Empty());
}

TEST(KeyboardBufferTest, InsertFlagToggles) {
  KeyboardBuffer keyboard;
  EXPECT_FALSE(keyboard.InsertActive());
  keyboard.ToggleInsert();
  EXPECT_TRUE(keyboard.InsertActive());
  EXPECT_EQ(keyboard.Flags(), KeyboardBuffer::kInsertFlag);
}

struct GlyphCase {
  uint8_t code;
  const char* glyph;
};

// The cast prints a number; a uint8_t would be streamed as a character, and codes such as 7 or 10
// are control characters.
void PrintTo(const GlyphCase& c, std::ostream* os) { *os << int(c.code); }

class ScreenTextTest : public ::testing::TestWithParam<GlyphCase> {};

TEST_P(ScreenTextTest, CellShowsItsPcGlyph) {
  VideoMemory video;
  video.SetCell(2, 0, static_cast<uint16_t>(GetParam().code | 0x0700));
  // ScreenRow counts from 1, so 3 is the row set as 2. A glyph may take several UTF-8 bytes, hence
  // the comparison over its length in bytes.
  EXPECT_EQ(ScreenRow(video, 3).substr(0, std::string(GetParam().glyph).size()), GetParam().glyph);
}

INSTANTIATE_TEST_SUITE_P(Glyphs, ScreenTextTest,
                         ::testing::Values(GlyphCase{0, " "}, GlyphCase{32, " "}, GlyphCase{1, "☺"},
                                           GlyphCase{176, "░"}, GlyphCase{196, "─"},
                                           GlyphCase{7, "•"}, GlyphCase{10, "◙"},
                                           GlyphCase{27, "←"}, GlyphCase{127, "⌂"},
                                           GlyphCase{219, "█"}, GlyphCase{'A', "A"},
                                           GlyphCase{255, "\u00A0"}));

TEST(ScreenTextTest, WholeScreenIs25LinesOf80GlyphsAndAttributesInHex) {
  VideoMemory video;
  // Attribute 0x1F with code 0xC4, which is 196, the horizontal line.
  video.SetCell(0, 79, 0x1FC4);
  const std::string text = ScreenText(video);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 25);
  EXPECT_EQ(text.substr(0, text.find('\n')), std::string(79, ' ') + "─");
  const std::string attributes = ScreenAttributes(video);
  std::string first_row;
  for (int c = 0; c < 79; ++c) first_row += "07";
  // Two hex digits a cell and a line end make 80 * 2 + 1 = 161 characters. The untouched cells
  // show 07.
  EXPECT_EQ(attributes.substr(0, 161), first_row + "1F\n");
  EXPECT_EQ(attributes.size(), 25u * 161);
}

}  // namespace
}  // namespace talemo
