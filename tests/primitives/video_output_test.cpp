// PrintAt, PrintArrayWindow and the screen rectangle copies, on the
// headless PC's video memory.
#include "primitives/video_output.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/headless.h"

namespace talemo {
namespace {

class VideoOutputTest : public ::testing::Test {
 protected:
  // The cell at a 1-based row and column.
  uint16_t CellAt(int row, int column) { return pc.video().Cell(row - 1, column - 1); }
  std::string RowText(int row) { return ScreenRow(pc.video(), row); }

  HeadlessPc pc;
};

TEST_F(VideoOutputTest, PrintAtWritesCharactersAndAttribute) {
  PrintAt(pc, "Hi", 3, 10, 0x1E);
  // A cell is one word with the attribute in the high byte and the character in the low byte.
  EXPECT_EQ(CellAt(3, 10), 0x1E00 | 'H');
  EXPECT_EQ(CellAt(3, 11), 0x1E00 | 'i');
  EXPECT_EQ(CellAt(3, 12), 0x0700 | ' ');
  // PrintAt takes its place from the arguments alone; the cursor is neither used nor moved.
  EXPECT_EQ(pc.video().CursorRow(), 0);
  EXPECT_EQ(pc.video().CursorColumn(), 0);
}

TEST_F(VideoOutputTest, EmptyTextWritesNothing) {
  // The attributes are compared as well, since a changed attribute on a blank cell would not show
  // in the text.
  const std::string before = ScreenText(pc.video()) + ScreenAttributes(pc.video());
  PrintAt(pc, "", 1, 1, 0x70);
  EXPECT_EQ(ScreenText(pc.video()) + ScreenAttributes(pc.video()), before);
}

TEST_F(VideoOutputTest, AttributeKeepValueLeavesEveryAttribute) {
  PrintAt(pc, "abc", 5, 1, 0x4F);
  // Gives the third cell an attribute of its own, so the test can tell keeping each cell's
  // attribute from spreading the first one over the whole text.
  PrintAt(pc, "X", 5, 3, 0x12);
  PrintAt(pc, "XYZ", 5, 1, kKeepAttribute);
  EXPECT_EQ(CellAt(5, 1), 0x4F00 | 'X');
  EXPECT_EQ(CellAt(5, 2), 0x4F00 | 'Y');
  EXPECT_EQ(CellAt(5, 3), 0x1200 | 'Z');
  // Only the low 8 bits count: 0x1FF is the keep value too.
  PrintAt(pc, "Q", 5, 1, 0x1FF);
  EXPECT_EQ(CellAt(5, 1), 0x4F00 | 'Q');
}

TEST_F(VideoOutputTest, ControlCodesAreStoredAsCharacters) {
  PrintAt(pc, std::string("\x07\x0A\x0D", 3), 1, 1, 0x07);
  EXPECT_EQ(CellAt(1, 1) & 0xFF, 7);
  EXPECT_EQ(CellAt(1, 2) & 0xFF, 10);
  EXPECT_EQ(CellAt(1, 3) & 0xFF, 13);
  // The row comes back as UTF-8 with the screen's symbols for these codes. Each symbol takes three
  // bytes, so nine bytes cover three cells.
  EXPECT_EQ(RowText(1).substr(0, 9), "•◙♪");
}

TEST_F(VideoOutputTest, TextPastTheLastColumnContinuesOnTheNextRow) {
  // Rows lie one after the other in video memory, so the text simply runs on: two characters fit
  // in columns 79 and 80, and the other two land in row 3.
  PrintAt(pc, "ABCD", 2, 79, 0x07);
  EXPECT_EQ(CellAt(2, 79) & 0xFF, 'A');
  EXPECT_EQ(CellAt(2, 80) & 0xFF, 'B');
  EXPECT_EQ(CellAt(3, 1) & 0xFF, 'C');
  EXPECT_EQ(CellAt(3, 2) & 0xFF, 'D');
}

TEST_F(VideoOutputTest, PrintAtNeverWritesOutsideVideoMemory) {
  // Past the bottom right corner, below the screen, and before it.
  PrintAt(pc, std::string(5000, 'w'), 24, 1, 0x70);
  // Only two cells are left from column 79 of the last row, so "E" and "N" are stored and "D!" is
  // dropped.
  PrintAt(pc, "END!", 25, 79, 0x1F);
  PrintAt(pc, std::string(300, 'z'), 26, 1, 0x70);
  // Column -5 of row 1 is cell -6, and the three characters would fill cells -6 to -4, all before
  // the screen. Nothing is stored, and the text does not slide to the first cell.
  PrintAt(pc, "neg", 1, -5, 0x70);
  EXPECT_EQ(CellAt(24, 1), 0x7000 | 'w');
  EXPECT_EQ(CellAt(25, 79), 0x1F00 | 'E');
  EXPECT_EQ(CellAt(25, 80), 0x1F00 | 'N');
  EXPECT_EQ(CellAt(1, 1), 0x0700 | ' ');
  EXPECT_EQ(CellAt(23, 80), 0x0700 | ' ');
}

TEST_F(VideoOutputTest, ColumnZeroStartsAtTheEndOfThePreviousRow) {
  // The cell index is (4 - 1) * 80 + (0 - 1) = 239, which is column 80 of row 3.
  PrintAt(pc, "ab", 4, 0, 0x07);
  EXPECT_EQ(CellAt(3, 80) & 0xFF, 'a');
  EXPECT_EQ(CellAt(4, 1) & 0xFF, 'b');
}

TEST_F(VideoOutputTest, PrintArrayWindowCutsAndPadsEachRow) {
  const std::array<std::string, 2> texts = {"ABCDEFG", "AB"};
  PrintAt(pc, "##########", 10, 20, 0x07);
  PrintAt(pc, "##########", 11, 20, 0x07);
  pc.video().SetCursorPosition(9, 21);  // row 10, column 22
  // The window's top left corner is the cursor position, here columns 22 to 26. From character 3
  // the first text supplies "CDEFG"; the second is shorter than that, so its row is filled with
  // five blanks.
  PrintArrayWindow(pc, texts.data(), /*row_count=*/2, /*first_char=*/3, /*width=*/5,
                   /*attribute=*/0x1F);
  EXPECT_EQ(RowText(10).substr(19, 10), "##CDEFG###");
  EXPECT_EQ(RowText(11).substr(19, 10), "##     ###");
  // The padding carries the window's attribute too, while column 27, just past the window, keeps
  // the old cell.
  EXPECT_EQ(CellAt(11, 22), 0x1F00 | ' ');
  EXPECT_EQ(CellAt(11, 27), 0x0700 | '#');
  EXPECT_EQ(pc.video().CursorRow(), 9);
  EXPECT_EQ(pc.video().CursorColumn(), 21);
}

TEST_F(VideoOutputTest, PrintArrayWindowStartsAtTheGivenElement) {
  const std::vector<std::string> texts = {"zero", "one", "two", "three"};
  pc.video().SetCursorPosition(0, 0);
  // The caller picks the first element by passing its address. Exactly row_count strings are read
  // from there, so the array must hold that many; "three" is not shown.
  PrintArrayWindow(pc, &texts[1], /*row_count=*/2, /*first_char=*/1, /*width=*/4,
                   /*attribute=*/kKeepAttribute);
  EXPECT_EQ(RowText(1).substr(0, 5), "one  ");
  EXPECT_EQ(RowText(2).substr(0, 5), "two  ");
  EXPECT_EQ(RowText(3).substr(0, 5), "     ");
  EXPECT_EQ(CellAt(1, 1), 0x0700 | 'o');
}

TEST_F(VideoOutputTest, PrintArrayWindowFirstCharacterZeroShowsABlankFirst) {
  const std::string text = "AB";
  // Characters count from 1, so position 0 lies before the text and shows as a blank. That blank
  // uses up one of the three columns, leaving two for "AB".
  PrintArrayWindow(pc, &text, /*row_count=*/1, /*first_char=*/0, /*width=*/3, /*attribute=*/0x07);
  EXPECT_EQ(RowText(1).substr(0, 4), " AB ");
}

TEST_F(VideoOutputTest, PrintArrayWindowBelowTheScreenWritesNothing) {
  const std::vector<std::string> texts(30, std::string(200, 'q'));
  pc.video().SetCursorPosition(20, 70);
  // Thirty rows from row 21 would end far below the screen. The rows that exist are written down
  // to the last cell, and the cell left of the window is untouched.
  PrintArrayWindow(pc, texts.data(), /*row_count=*/30, /*first_char=*/1, /*width=*/200,
                   /*attribute=*/0x70);
  EXPECT_EQ(CellAt(21, 71) & 0xFF, 'q');
  EXPECT_EQ(CellAt(25, 80), 0x7000 | 'q');
  EXPECT_EQ(CellAt(21, 70), 0x0700 | ' ');
  // A cursor off the screen (row 255, as CursorAt row 0 leaves it).
  pc.video().SetCursorPosition(255, 255);
  PrintArrayWindow(pc, texts.data(), /*row_count=*/3, /*first_char=*/1, /*width=*/10,
                   /*attribute=*/0x70);
  // With the cursor off the screen nothing may wrap round to the top, so the first cell is still
  // blank.
  EXPECT_EQ(CellAt(1, 1), 0x0700 | ' ');
}

TEST_F(VideoOutputTest, SaveThenRestoreGivesBackTheRectangle) {
  for (int r = 1; r <= 25; ++r) {
    // Every row gets its own letter and attribute, row 5 being "F" with attribute 5, so a cell
    // restored to the wrong row would be noticed.
    PrintAt(pc, std::string(80, static_cast<char>('A' + r)), r, 1, r);
  }
  // Both edges belong to the rectangle: rows 5 to 10 are 6 rows and columns 10 to 20 are 11
  // columns. Row 6 therefore starts at index 11.
  std::vector<uint16_t> buffer(6 * 11);
  SaveScreenRect(pc, 5, 10, 10, 20, buffer);
  EXPECT_EQ(buffer[0], (5 << 8) | ('A' + 5));
  EXPECT_EQ(buffer[11], (6 << 8) | ('A' + 6));  // rows follow each other
  PrintAt(pc, std::string(2000, '.'), 1, 1, 0x4E);
  RestoreScreenRect(pc, 5, 10, 10, 20, buffer);
  EXPECT_EQ(CellAt(5, 10), (5 << 8) | ('A' + 5));
  EXPECT_EQ(CellAt(10, 20), (10 << 8) | ('A' + 10));
  // The cells just left, right and below must still hold the dots, which shows that the restore
  // did not spill over its edges.
  EXPECT_EQ(CellAt(5, 9), 0x4E00 | '.');
  EXPECT_EQ(CellAt(10, 21), 0x4E00 | '.');
  EXPECT_EQ(CellAt(11, 10), 0x4E00 | '.');
}

// The characters run from 171 to 195, where a signed char is negative; sign extension while
// building a cell would spoil its attribute. The attributes go up to 25 * 7 = 175 and so never
// meet the keep value 0xFF.
TEST_F(VideoOutputTest, FullScreenRoundTripIsExact) {
  for (int r = 1; r <= 25; ++r)
    PrintAt(pc, std::string(80, static_cast<char>(r + 170)), r, 1, r * 7);
  const std::string text = ScreenText(pc.video());
  const std::string attributes = ScreenAttributes(pc.video());
  std::vector<uint16_t> buffer(2000);
  SaveScreenRect(pc, 1, 1, 25, 80, buffer);
  // Blanks the whole screen with attribute 0, so that everything compared afterwards must have
  // come from the buffer.
  PrintAt(pc, std::string(2000, ' '), 1, 1, 0);
  RestoreScreenRect(pc, 1, 1, 25, 80, buffer);
  EXPECT_EQ(ScreenText(pc.video()), text);
  EXPECT_EQ(ScreenAttributes(pc.video()), attributes);
}

TEST_F(VideoOutputTest, OneByOneRectangleCopiesExactlyOneCell) {
  PrintAt(pc, "k", 7, 7, 0x5A);
  // The second and third words are markers that must survive, since a rectangle with equal edges
  // is one cell and not empty.
  std::array<uint16_t, 3> buffer = {0xAAAA, 0xBBBB, 0xCCCC};
  SaveScreenRect(pc, 7, 7, 7, 7, buffer);
  EXPECT_EQ(buffer[0], 0x5A00 | 'k');
  EXPECT_EQ(buffer[1], 0xBBBB);
  EXPECT_EQ(buffer[2], 0xCCCC);
  const std::array<uint16_t, 2> back = {0x3100 | 'm', 0x3100 | 'n'};
  RestoreScreenRect(pc, 3, 3, 3, 3, back);
  EXPECT_EQ(CellAt(3, 3), 0x3100 | 'm');
  EXPECT_EQ(CellAt(3, 4), 0x0700 | ' ');
}

TEST_F(VideoOutputTest, RectangleCopiesStopAtTheBufferEnd) {
  PrintAt(pc, "abcdef", 1, 1, 0x07);
  // Exactly sized heap buffers, so that the sanitizer sees any overrun.
  std::vector<uint16_t> small(4);
  // The rectangle has 2 * 3 = 6 cells but the buffer only 4 words. The copy goes row by row and
  // stops when the buffer is full, with the last word taken from the start of row 2.
  SaveScreenRect(pc, 1, 1, 2, 3, small);
  EXPECT_EQ(small[2] & 0xFF, 'c');
  EXPECT_EQ(small[3] & 0xFF, ' ');  // row 2, column 1
  const std::vector<uint16_t> two = {0x0700 | 'X', 0x0700 | 'Y'};
  // Two words are available for six cells, so only "X" and "Y" are written and the remaining cells
  // keep what they had.
  RestoreScreenRect(pc, 1, 1, 2, 3, two);
  EXPECT_EQ(RowText(1).substr(0, 6), "XYcdef");
  EXPECT_EQ(RowText(2).substr(0, 3), "   ");
}

TEST_F(VideoOutputTest, RectanglesOffTheScreenAreClipped) {
  std::vector<uint16_t> buffer(3 * 5, 0xEEEE);
  // Rows 24 to 26: the last row lies below the screen.
  PrintAt(pc, "ABCDE", 25, 76, 0x07);
  SaveScreenRect(pc, 24, 76, 26, 80, buffer);
  // Each row is 5 columns wide, so row 25 starts at index 5 and row 26 at index 10. The row below
  // the screen keeps its place in the buffer, but its words are not written.
  EXPECT_EQ(buffer[5] & 0xFF, 'A');
  EXPECT_EQ(buffer[10], 0xEEEE);
  RestoreScreenRect(pc, 30, 1, 40, 80, std::vector<uint16_t>(11 * 80, 0x4141));
  EXPECT_EQ(ScreenRow(pc.video(), 25).substr(75, 5), "ABCDE");
  // An edge on the wrong side copies nothing.
  std::array<uint16_t, 4> untouched = {1, 2, 3, 4};
  // Here the bottom row is above the top one; in the next call the right column is left of the
  // left one. The edges are not swapped to make a valid rectangle.
  SaveScreenRect(pc, 5, 5, 4, 6, untouched);
  SaveScreenRect(pc, 5, 5, 6, 4, untouched);
  EXPECT_EQ(untouched, (std::array<uint16_t, 4>{1, 2, 3, 4}));
}

}  // namespace
}  // namespace talemo
