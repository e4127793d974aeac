// DrawWindow: title placement, frame styles and the remembered style, the
// shadow's geometry, and clipping of rectangles that leave the screen.
#include "dialog/window.h"

#include <gtest/gtest.h>

#include "platform/cp437.h"
#include "platform/headless.h"

namespace talemo {
namespace {

// Draws windows over a screen of known cells and then reads characters and attributes back. Draw
// fixes the colours and the blank fill so that a test varies only the rectangle, style, title and
// shadow. Screen and cell buffer live for the whole test, so later windows land on top of earlier
// ones and can take over their frame style. Window coordinates count from 1, those of pc.video()
// from 0.
class DrawWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A screen of known characters in an attribute with the top bit set.
    for (int r = 0; r < 25; ++r) {
      for (int c = 0; c < 80; ++c)
        pc.video().SetCell(r, c, static_cast<uint16_t>('a' + (r + c) % 26) | (0x9F << 8));
    }
  }
  void Draw(int top, int left, int bottom, int right, int style, std::string& title,
            int shadow = 0) {
    DrawWindow(pc, top, left, bottom, right, /*fill_attribute=*/0x1E, /*frame_style=*/style,
               /*frame_attribute=*/0x1F, /*fill_character=*/' ', title, /*title_attribute=*/0x4F,
               shadow, /*shadow_attribute=*/0x08, cells);
  }
  std::string Row(int row) { return ScreenRow(pc.video(), row); }
  static std::string Glyphs(const std::string& cp437) { return Cp437ToUtf8(cp437); }
  static std::string Times(int n, char code) {
    return std::string(static_cast<std::size_t>(n), code);
  }

  HeadlessPc pc;
  CellBuffer cells{};
};

TEST_F(DrawWindowTest, TitleOfTenOnFullWidthStartsAtColumn35) {
  std::string title = "0123456789";
  Draw(1, 1, 10, 80, frame::kSingle, title);
  // Corner, 31 lines, bracket and blank take columns 1 to 34, the title 35 to 44; blank, bracket,
  // 33 lines and corner fill 45 to 80.
  const std::string top =
      "\xDA" + Times(31, '\xC4') + "\xB4 0123456789 \xC3" + Times(33, '\xC4') + "\xBF";
  EXPECT_EQ(Row(1), Glyphs(top));
  EXPECT_EQ(title, "0123456789");
  EXPECT_EQ(pc.video().Attr(0, 34), 0x4F) << "title in its attribute";
  EXPECT_EQ(pc.video().Attr(0, 33), 0x1F) << "blank before the title in the frame attribute";
  EXPECT_EQ(Row(5), Glyphs("\xB3" + Times(78, ' ') + "\xB3"));
  EXPECT_EQ(Row(10), Glyphs("\xC0" + Times(78, '\xC4') + "\xD9"));
  EXPECT_EQ(pc.video().Attr(4, 1), 0x1E);
}

TEST_F(DrawWindowTest, TitleThatDoesNotFitIsDroppedAndCleared) {
  struct Case {
    int left, right;
    std::string title;
    int column;  // where it starts; 0 = not drawn
  };
  // The start column equals (left + right) / 2 - length / 2 in whole numbers, and must be at least
  // left + 4. For "ABC" in 10 to 20 that is 15 - 1 = 14; for "ABCD" it is 15 - 2 = 13, one too
  // few. Across 80 columns, 71 characters start at 40 - 35 = 5 and 72 would start at 4.
  const std::vector<Case> cases = {
      {10, 20, "ABC", 14},  // four columns in from the corner
      {10, 20, "ABCD", 0},  // would start at 13: too close
      {1, 80, std::string(71, 'T'), 5},
      {1, 80, std::string(72, 'T'), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title.size());
    std::string title = c.title;
    Draw(3, c.left, 6, c.right, frame::kDouble, title);
    // The title is passed by reference, and a dropped one comes back empty.
    EXPECT_EQ(title, c.column ? c.title : "");
    if (c.column) {
      EXPECT_EQ(pc.video().Char(2, c.column - 1), static_cast<uint8_t>(c.title[0]));
      EXPECT_EQ(pc.video().Char(2, c.column - 3), 185) << "bracket, then a blank";
    } else {
      // Without a title the top edge runs unbroken between the corners, with no brackets left
      // over.
      for (int col = c.left + 1; col < c.right; ++col) EXPECT_EQ(pc.video().Char(2, col - 1), 205);
    }
  }
}

TEST_F(DrawWindowTest, StyleZeroFillsOnly) {
  std::string title = "Title";
  Draw(2, 2, 5, 30, frame::kNone, title);
  EXPECT_EQ(Row(2).substr(1, 29), std::string(29, ' '));
  EXPECT_EQ(Row(2).find("Title"), std::string::npos);
  // Style zero skips the title but, unlike a title that does not fit, leaves the caller's string
  // alone.
  EXPECT_EQ(title, "Title");
  EXPECT_EQ(pc.video().Attr(1, 1), 0x1E);
  EXPECT_EQ(pc.video().Attr(1, 29), 0x1E);
  EXPECT_EQ(pc.video().Attr(1, 30), 0x9F) << "nothing right of the window";
}

TEST_F(DrawWindowTest, StyleFourAsFirstWindowWritesCharacterZeroEdges) {
  std::string title;
  DrawWindow(pc, /*top=*/1, /*left=*/1, /*bottom=*/3, /*right=*/80, /*fill_attribute=*/95,
             /*frame_style=*/frame::kRepeat, /*frame_attribute=*/0, /*fill_character=*/0, title,
             /*title_attribute=*/0, /*shadow=*/0, /*shadow_attribute=*/0, cells);
  for (int c = 0; c < 80; ++c) {
    for (int r : {0, 2}) {
      // With no earlier style to repeat, the top and bottom edges get character 0 in attribute 0
      // over the first 78 columns. The last two keep the fill, character 0 in attribute 95.
      EXPECT_EQ(pc.video().Cell(r, c), c < 78 ? 0 : (95 << 8)) << r << "," << c;
    }
    EXPECT_EQ(pc.video().Cell(1, c), 95 << 8) << "no sides";
  }
}

TEST_F(DrawWindowTest, OtherStylesRepeatTheLastRealStyle) {
  std::string title;
  Draw(1, 1, 3, 10, frame::kDouble, title);
  Draw(5, 1, 7, 10, frame::kSingle + 2 * 3, title);  // style 7
  // Rows come back as UTF-8, where a frame character takes several bytes, so the length to compare
  // is that of the converted glyphs.
  EXPECT_EQ(Row(5).substr(0, Glyphs("\xC9").size()), Glyphs("\xC9"));
  Draw(10, 1, 12, 10, frame::kSolid, title);
  Draw(14, 1, 16, 10, 3, title);
  // The solid frame has full blocks at the corner and side, upper half blocks along the top and
  // lower half blocks along the bottom.
  EXPECT_EQ(Row(14).substr(0, Glyphs("\xDB\xDF\xDF").size()), Glyphs("\xDB\xDF\xDF"));
  EXPECT_EQ(Row(15).substr(0, Glyphs("\xDB").size()), Glyphs("\xDB"));
  EXPECT_EQ(Row(16).substr(0, Glyphs("\xDB\xDC").size()), Glyphs("\xDB\xDC"));
}

TEST_F(DrawWindowTest, ShadowFallsOneRowDownTwoColumnsLeft) {
  std::string title;
  const uint16_t before_row21_col4 = pc.video().Cell(20, 3);
  Draw(3, 6, 20, 75, frame::kSingle, title, 1);
  auto attr = [&](int row, int column) { return pc.video().Attr(row - 1, column - 1); };
  // The window spans columns 6 to 75, so its shadow spans 4 to 73. Beside the window only columns
  // 4 and 5 show, from row 4 down, since row 3 has no shadow.
  for (int c = 4; c <= 73; ++c) EXPECT_EQ(attr(21, c), 0x08) << "row 21 column " << c;
  for (int r = 4; r <= 20; ++r) {
    EXPECT_EQ(attr(r, 4), 0x08) << r;
    EXPECT_EQ(attr(r, 5), 0x08) << r;
    EXPECT_EQ(attr(r, 3), 0x9F) << r;
  }
  EXPECT_EQ(attr(21, 3), 0x9F);
  EXPECT_EQ(attr(21, 74), 0x9F);
  EXPECT_EQ(attr(3, 4), 0x9F);
  EXPECT_EQ(attr(3, 5), 0x9F);
  EXPECT_EQ(pc.video().Char(20, 3), before_row21_col4 & 0xFF) << "characters stay readable";
}

TEST_F(DrawWindowTest, RectanglesLeavingTheScreenAreClipped) {
  std::string title = "Clipped";
  // The shadow would start two columns left of column 1: nothing may wrap
  // onto the row above's last columns.
  Draw(5, 1, 8, 10, frame::kSingle, title, 1);
  EXPECT_EQ(pc.video().Attr(3, 79), 0x9F);
  EXPECT_EQ(pc.video().Attr(3, 78), 0x9F);
  EXPECT_EQ(pc.video().Attr(8, 0), 0x08) << "shadow row under the window";
  EXPECT_EQ(pc.video().Attr(8, 8), 0x9F) << "shadow ends two columns left of the right edge";

  // These rectangles lie partly or wholly off the screen, are upside down, or reach the 16-bit
  // extremes. The loop itself only requires that each call returns. The one-cell window has to
  // follow the full-range one, which covers the same cell.
  const std::vector<std::array<int, 4>> wild = {
      {0, -5, 30, 100}, {-40, -40, -30, -30},           {24, 79, 40, 200},
      {10, 10, 5, 5},   {-32768, -32768, 32767, 32767}, {12, 40, 12, 40},
      {3, 3, 9, 4}};
  for (const auto& r : wild) {
    std::string t = "Wild title";
    Draw(r[0], r[1], r[2], r[3], frame::kDouble, t, 1);
  }
  EXPECT_EQ(pc.video().Attr(11, 39), 0x1F) << "a one-cell window holds its top edge";
}

TEST_F(DrawWindowTest, NarrowWindowFrameStaysInsideIt) {
  std::string title;
  Draw(3, 3, 9, 4, frame::kDouble, title);
  // Two columns leave room for the corners alone, side by side.
  EXPECT_EQ(pc.video().Char(2, 2), 201);
  EXPECT_EQ(pc.video().Char(2, 3), 187);
  EXPECT_EQ(pc.video().Attr(2, 4), 0x9F) << "nothing beyond the right edge";
  EXPECT_EQ(pc.video().Char(8, 2), 200);
  EXPECT_EQ(pc.video().Char(8, 3), 188);
}

}  // namespace
}  // namespace talemo
