// The finding keys' names in the bottom bars: none on the PC's 80 columns,
// after the fixed fields on a wider screen, each name a field for a click.
#include "viewer/finding_bar.h"

#include <gtest/gtest.h>

#include "platform/headless.h"
#include "platform/keyboard.h"
#include "viewer/viewer_state.h"

namespace talemo {
namespace {

// Draws the finding keys' names with ShowFindingBar and asks FindingBarKey which key a click on a
// column stands for, on screens of three widths. Both work from the same viewer state, so each
// test sets the size first, then compares the cells drawn with the keys given back. The bar is the
// screen's last row but one.
class FindingBarTest : public ::testing::Test {
 protected:
  // The windows' idea of the screen and the video itself must get the same size, or the names
  // would be laid out for a screen other than the one read back.
  void SizeTo(int rows, int columns) {
    v.windows.screen.R = rows;
    v.windows.screen.C = columns;
    pc.video().Resize({rows, columns});
  }
  std::string Cells(int row, int first, int last) {
    std::string out;
    for (int c = first; c <= last; ++c) {
      out.push_back(static_cast<char>(pc.video().Char(row - 1, c - 1)));
    }
    return out;
  }
  HeadlessPc pc;
  Viewer v{pc};
};

TEST_F(FindingBarTest, ThePcsScreenKeepsItsBars) {
  const std::string before = Cells(24, 1, 80);
  ShowFindingBar(v.pc, v.run, v.windows, FindingBar::kList);
  ShowFindingBar(v.pc, v.run, v.windows, FindingBar::kDocument);
  EXPECT_EQ(Cells(24, 1, 80), before);
  for (int column = 1; column <= 80; ++column) {
    EXPECT_EQ(FindingBarKey(v.run, v.windows, FindingBar::kList, column), "") << column;
  }
}

TEST_F(FindingBarTest, AWideScreenNamesTheKeysAndTheirColumnsGiveThem) {
  SizeTo(43, 132);
  ShowFindingBar(v.pc, v.run, v.windows, FindingBar::kList);
  EXPECT_EQ(Cells(42, 81, 131), "F3 All hits  F4 History" + std::string(28, ' '));
  const std::string f3 = ExtendedKey(scan::kF3), f4 = ExtendedKey(scan::kF4);
  // "F3 All hits" has 11 characters and fills columns 81 to 91; after two blanks "F4 History"
  // fills 94 to 103. The cases try both edges of each name and the gap.
  const struct {
    int column;
    std::string key;
  } clicks[] = {{80, ""}, {81, f3}, {86, f3},  {91, f3},  {92, ""},
                {93, ""}, {94, f4}, {103, f4}, {104, ""}, {131, ""}};
  for (const auto& c : clicks) {
    EXPECT_EQ(FindingBarKey(v.run, v.windows, FindingBar::kList, c.column), c.key) << c.column;
  }
  // The document's bar covers the list's names.
  ShowFindingBar(v.pc, v.run, v.windows, FindingBar::kDocument);
  EXPECT_EQ(Cells(42, 81, 131), "F5 Links here" + std::string(38, ' '));
  EXPECT_EQ(FindingBarKey(v.run, v.windows, FindingBar::kDocument, 85), ExtendedKey(scan::kF5));
  // "F5 Links here" ends at column 93, so 94, where F4 began in the list's bar, gives nothing.
  EXPECT_EQ(FindingBarKey(v.run, v.windows, FindingBar::kDocument, 94), "");
}

TEST_F(FindingBarTest, NamesWithoutRoomAreLeftOutWhole) {
  // Columns 81 to 89 are nine cells, too few for the 11 of F3's name or the 13 of F5's.
  SizeTo(25, 90);
  ShowFindingBar(v.pc, v.run, v.windows, FindingBar::kList);
  EXPECT_EQ(Cells(24, 81, 89), std::string(9, ' '));
  EXPECT_EQ(FindingBarKey(v.run, v.windows, FindingBar::kList, 81), "");
  ShowFindingBar(v.pc, v.run, v.windows, FindingBar::kDocument);
  EXPECT_EQ(Cells(24, 81, 89), std::string(9, ' '));
}

}  // namespace
}  // namespace talemo
