// SCREEN=FIT: the list, document and nested windows at the host window's
// size (frames, bars, page size, mouse hits, the boxes that keep their
// size), and the whole stack drawn anew when the window changes size.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/common/screen_mode.h"
#include "viewer_fixture.h"

namespace talemo::testing_viewer {
namespace {

std::string L(const std::string& text) { return std::string(1, kOpen) + text + kClose; }

constexpr char kTopLeft = '\xDA', kTopRight = '\xBF', kBottomLeft = '\xC0', kBottomRight = '\xD9';

struct Size {
  int rows, columns;
};

// "%5d", as the position field writes its numbers.
std::string RightAligned5(int n) {
  std::string digits = std::to_string(n);
  return std::string(5 - digits.size(), ' ') + digits;
}

class FitScreenTest : public ViewerTest {
 protected:
  // Entry 1 "Keys" of 120 lines holds the links' windows; entry 2 "Long"
  // has 300 lines, each wider than any screen, with a link on line 10 and
  // one far to the right on line 11.
  void SetUp() override {
    ViewerTest::SetUp();
    Entry keys = NumberedEntry("Keys", 120);
    Entry doc = NumberedEntry("Long", 300);
    for (std::string& line : doc.lines) line += " " + std::string(260 - line.size() - 1, '.');
    doc.lines[10 - 2] = L("Near") + " first";
    doc.lines[11 - 2] = std::string(150, '-') + L("Far") + std::string(20, '-');
    LayOut({keys, doc});
    WriteDatabase({keys, doc}, {{"Far", TextLine(1, 2), 100}, {"Near", TextLine(1, 10), 4}});
    WriteParams(2, {"SCREEN=FIT"});
  }
  void Fit(Size s) { pc.SetHostScreenSize({s.rows, s.columns}); }
  void ClickAt(int row, int column) {
    pc.MouseMove(row, column).MouseDown(MouseDriver::kLeft).Wait(0.05).MouseUp();
  }
  int R() const { return pc.video().Rows(); }
  int C() const { return pc.video().Columns(); }
  char At(int row, int column) const {
    return static_cast<char>(pc.video().Char(row - 1, column - 1));
  }
  // The frame of a window over rows top..bottom and all the screen's
  // columns.
  void ExpectFrame(int top, int bottom) const {
    EXPECT_EQ(At(top, 1), kTopLeft);
    EXPECT_EQ(At(top, C()), kTopRight);
    EXPECT_EQ(At(bottom, 1), kBottomLeft);
    EXPECT_EQ(At(bottom, C()), kBottomRight);
  }
  std::string BarText() const { return Cells(R() - 1, 2, C() - 1); }
  // The line-position field with its frame glyphs.
  std::string PositionAt() const { return Cells(R() - 3, C() / 2 - 7, C() / 2 + 8); }
  std::string Field(int bottom) const { return "\xB4" + RightAligned5(bottom) + " of   300\xC3"; }
};

TEST_F(FitScreenTest, TheScreenIsTheWindowsSizeWithinTheLeastAndTheMost) {
  struct Case {
    Size host, screen;
  };
  for (const Case& c :
       {Case{{50, 200}, {50, 200}}, Case{{43, 132}, {43, 132}}, Case{{25, 80}, {25, 80}},
        Case{{24, 120}, {25, 80}}, Case{{60, 79}, {25, 80}}, Case{{120, 300}, {100, 255}}}) {
    SCOPED_TRACE(std::to_string(c.host.rows) + "x" + std::to_string(c.host.columns));
    pc.DropScript();
    Fit(c.host);
    pc.Wait(kSettle).Then([&] {
      EXPECT_EQ(R(), c.screen.rows);
      EXPECT_EQ(C(), c.screen.columns);
      // The list window, the bar box and the bar's text.
      ExpectFrame(1, R() - 3);
      ExpectFrame(R() - 2, R());
      EXPECT_NE(BarText().find("list bar"), std::string::npos);
      // The header's line count, kept 9 columns from the right frame.
      EXPECT_EQ(Cells(1, C() - 13, C() - 8), "  120 ");
    });
    EXPECT_EQ(RunViewer(), std::nullopt);
  }
}

TEST_F(FitScreenTest, WithoutTheSettingTheScreenStaysThePCs) {
  if (testing_support::FitScreenRun()) GTEST_SKIP() << "this run sets SCREEN=FIT everywhere";
  WriteParams();
  Fit({50, 200});
  pc.Wait(kSettle).Then([&] {
    EXPECT_EQ(R(), 25);
    EXPECT_EQ(C(), 80);
  });
  EXPECT_EQ(RunViewer(), std::nullopt);
}

TEST_F(FitScreenTest, TheDocumentPageFollowsTheSize) {
  for (const Size s : {Size{50, 200}, Size{43, 132}}) {
    SCOPED_TRACE(std::to_string(s.columns));
    pc.DropScript();
    Fit(s);
    const int page = s.rows - 5;
    pc.Ext(kDown).Keys("\r").Wait(kSettle).Then([&] {
      ExpectFrame(1, R() - 3);
      EXPECT_NE(BarText().find("Esc Close"), std::string::npos);
      // Line 2 of the entry on row 3, as wide as the text columns.
      EXPECT_EQ(Cells(3, 2, 16), "Line 02 of Long");
      EXPECT_EQ(At(3, C() - 1), '.');
      EXPECT_EQ(At(3, C()), '\xB3') << "the frame after the last text column";
      EXPECT_EQ(Cells(R() - 4, 2, 8), "Line " + std::to_string(page));
      EXPECT_EQ(PositionAt(), Field(page));
      // The down and right indicators end two columns before the frame.
      EXPECT_EQ(Cells(1, C() - 4, C() - 2), "\xB4\x19\xC3");
      EXPECT_EQ(Cells(R() - 3, C() - 4, C() - 2), "\xB4\x1A\xC3");
    });
    pc.Ext(kPgDn).Wait(kSettle).Then([&] {
      EXPECT_EQ(PositionAt(), Field(2 * page));
      EXPECT_EQ(Cells(2, 2, 8), "Line " + std::to_string(page + 1));
    });
    pc.Ext(kPgUp).Ext(kDown).Wait(kSettle).Then([&] { EXPECT_EQ(PositionAt(), Field(page + 1)); });
    EXPECT_EQ(RunViewer(), std::nullopt);
  }
}

TEST_F(FitScreenTest, ClicksHitWhereTheWindowsAre) {
  Fit({50, 200});
  // The last list row (below the entries: the last entry becomes current),
  // then the Enter field of the bar at the bottom.
  ClickAt(46, 100);
  pc.Wait(kSettle).Then([&] { EXPECT_EQ(AttrAt(3, 2), 0x4E) << "Long is current"; });
  ClickAt(49, 3);
  pc.Wait(kSettle).Then([&] {
    EXPECT_NE(BarText().find("Esc Close"), std::string::npos);
    EXPECT_EQ(AttrAt(11, 3), colour::kSelectedLink) << "the first link";
    EXPECT_EQ(AttrAt(12, 153), colour::kLink);
  });
  // The link beyond column 80, then PgDn in the bar (its field stays where
  // the bar's text puts it).
  ClickAt(12, 154);
  pc.Wait(kSettle).Then([&] {
    EXPECT_EQ(AttrAt(12, 153), colour::kSelectedLink);
    EXPECT_EQ(AttrAt(11, 3), colour::kLink);
  });
  ClickAt(49, 37);
  pc.Wait(kSettle).Then([&] { EXPECT_EQ(PositionAt(), Field(90)); });
  EXPECT_EQ(RunViewer(), std::nullopt);
}

TEST_F(FitScreenTest, ANestedWindowHasTheFullSizeAndItsCaptionInTheMiddle) {
  Fit({43, 132});
  pc.Ext(kDown).Keys("\r").Ext(talemo::scan::kRight).Keys("\r").Wait(kSettle).Then([&] {
    ExpectFrame(1, 40);
    EXPECT_EQ(Cells(40, 63, 71), "\xB4Level 1\xC3");
    EXPECT_EQ(At(39, 132), '\x19') << "more lines below";
    EXPECT_EQ(Cells(2, 2, 16), "Line 02 of Keys");
    EXPECT_EQ(Cells(39, 2, 16), "Line 39 of Keys");
  });
  pc.Ext(kPgDn).Wait(kSettle).Then([&] {
    EXPECT_EQ(Cells(2, 2, 16), "Line 40 of Keys") << "a page of 38 lines";
    EXPECT_EQ(At(2, 1), '\x18');
  });
  EXPECT_EQ(RunViewer(), std::nullopt);
}

TEST_F(FitScreenTest, HelpAndPromptKeepTheirSizeCentred) {
  Fit({50, 200});
  // Rows and columns move by (50 - 25) / 2 = 12 and (200 - 80) / 2 = 60.
  pc.Ext(talemo::scan::kAltH).Wait(kSettle).Then([&] {
    EXPECT_EQ(At(13, 61), kTopLeft);
    EXPECT_EQ(At(34, 140), kBottomRight);
    EXPECT_EQ(At(37, 140), kBottomRight);
    EXPECT_EQ(At(1, 200), kTopRight) << "the list's frame around it";
  });
  pc.Keys(" ").Ext(kDown).Keys("\r").Ext(talemo::scan::kF1).Wait(kSettle).Then([&] {
    EXPECT_NE(Cells(23, 82, 121).find("Search for"), std::string::npos) << Cells(23, 1, 200);
  });
  pc.Keys("\x1b");
  EXPECT_EQ(RunViewer(), std::nullopt);
}

TEST_F(FitScreenTest, AResizeDrawsTheWholeStackAnewKeepingEachWindowsPlace) {
  Fit({43, 132});
  // Entry 2 current on list row 3; its document from line 5 with its
  // second link selected; a nested window scrolled on by one line.
  pc.Ext(kDown).Keys("\r").Ext(kDown).Ext(kDown).Ext(kDown).Ext(kDown);
  pc.Ext(talemo::scan::kRight).Keys("\r").Ext(kDown).Wait(kSettle).Then([&] {
    EXPECT_EQ(Cells(2, 2, 16), "Line 03 of Keys");
  });
  pc.Resize(50, 200).Wait(kSettle).Then([&] {
    EXPECT_EQ(C(), 200);
    ExpectFrame(1, 47);
    EXPECT_EQ(Cells(47, 97, 105), "\xB4Level 1\xC3");
    EXPECT_EQ(Cells(2, 2, 16), "Line 03 of Keys") << "the window's top line";
    EXPECT_EQ(Cells(46, 2, 16), "Line 47 of Keys");
    EXPECT_NE(BarText().find("Esc Close"), std::string::npos);
  });
  pc.Keys("\x1b").Wait(kSettle).Then([&] {
    ExpectFrame(1, 47);
    EXPECT_EQ(Cells(2, 2, 8), "Line 05");
    EXPECT_EQ(AttrAt(8, 153), colour::kSelectedLink) << "the link that was selected";
    EXPECT_EQ(PositionAt(), Field(49));
  });
  pc.Resize(24, 100).Wait(kSettle).Then([&] {
    EXPECT_EQ(R(), 25) << "too small: the PC's screen, which the terminal asks room for";
    EXPECT_EQ(C(), 80);
    EXPECT_EQ(Cells(2, 2, 8), "Line 05");
    EXPECT_EQ(PositionAt(), Field(24));
  });
  pc.Keys("\x1b").Wait(kSettle).Then([&] {
    ExpectFrame(1, 22);
    EXPECT_EQ(Cells(2, 2, 5), "Keys");
    EXPECT_EQ(AttrAt(3, 2), 0x4E) << "entry 2 current on the row it was on";
  });
  EXPECT_EQ(RunViewer(), std::nullopt);
}

// A help screen or pick window open while the window changes size: the
// windows under it are drawn at the new size at once, and it stays open
// over them, centred anew, with what it showed.
TEST_F(FitScreenTest, AResizeUnderHelpOrAPickWindowDrawsTheStackAtOnce) {
  Fit({43, 132});
  // Help over the list, then 50 x 200: shifts 12 and 60.
  pc.Ext(talemo::scan::kAltH).Wait(kSettle).Resize(50, 200).Wait(kSettle).Then([&] {
    ASSERT_EQ(C(), 200);
    ExpectFrame(1, 47);
    EXPECT_EQ(At(13, 61), kTopLeft) << "the help screen centred anew";
    EXPECT_EQ(At(34, 140), kBottomRight);
  });
  // The keys page over a document, then 43 x 132: shifts 9 and 26.
  pc.Keys("\x1b\r").Wait(kSettle).Keys("h").Wait(kSettle).Resize(43, 132).Wait(kSettle).Then([&] {
    ASSERT_EQ(C(), 132);
    ExpectFrame(1, 40);
    EXPECT_EQ(Cells(3, 2, 15), "Line 02 of Key") << "the document under it";
    EXPECT_EQ(At(11, 30), kTopLeft) << "the page centred anew";
    EXPECT_EQ(At(30, 103), kBottomRight);
  });
  // The links here, with their rows, then 50 x 200.
  pc.Keys("\x1b").Ext(talemo::scan::kF5).Wait(kSettle).Resize(50, 200).Wait(kSettle).Then([&] {
    ASSERT_EQ(C(), 200);
    ExpectFrame(1, 47);
    EXPECT_EQ(At(14, 64), kTopLeft);
    EXPECT_NE(Cells(15, 65, 135).find("Long"), std::string::npos) << Cells(15, 1, 200);
  });
  // The document's help, then 43 x 132.
  pc.Keys("\x1b").Ext(talemo::scan::kAltH).Wait(kSettle).Resize(43, 132).Wait(kSettle).Then([&] {
    ASSERT_EQ(C(), 132);
    ExpectFrame(1, 40);
    EXPECT_EQ(At(10, 27), kTopLeft);
  });
  // The history over the list, then 50 x 200; Esc finds the list drawn.
  pc.Keys("\x1b\x1b").Ext(talemo::scan::kF4).Wait(kSettle).Resize(50, 200).Wait(kSettle).Then([&] {
    ASSERT_EQ(C(), 200);
    EXPECT_EQ(At(14, 64), kTopLeft);
    EXPECT_NE(Cells(15, 65, 135).find("Keys"), std::string::npos) << Cells(15, 1, 200);
  });
  pc.Keys("\x1b").Wait(kSettle).Then([&] {
    ExpectFrame(1, 47);
    EXPECT_EQ(Cells(2, 2, 5), "Keys");
  });
  EXPECT_EQ(RunViewer(), std::nullopt);
}

// A prompt open while the size changes: the windows under it drawn anew,
// the prompt over them centred anew with what was typed, and typing goes
// on where it was.
TEST_F(FitScreenTest, AResizeUnderAPromptKeepsWhatWasTyped) {
  Fit({43, 132});
  // F9 over the list, then 50 x 200: the field at row 12 + 12, column
  // 42 - 20 + 60 + 2.
  pc.Ext(talemo::scan::kF9).Wait(kSettle).Keys("lin").Wait(kSettle).Resize(50, 200);
  pc.Wait(kSettle).Keys("e").Wait(kSettle).Then([&] {
    ASSERT_EQ(C(), 200);
    ExpectFrame(1, 47);
    EXPECT_NE(Cells(23, 82, 121).find("Search for"), std::string::npos) << Cells(23, 1, 200);
    EXPECT_EQ(Cells(24, 84, 89), "line__");
    EXPECT_EQ(pc.video().CursorRow(), 24 - 1);
    EXPECT_EQ(pc.video().CursorColumn(), 88 - 1);
  });
  // Esc; then F1 in the document of 300 lines, then 43 x 132: row 12 + 9,
  // column 42 - 20 + 26 + 2.
  pc.Keys("\x1b").Ext(kDown).Keys("\r").Ext(talemo::scan::kF1).Wait(kSettle).Keys("ne");
  pc.Wait(kSettle).Resize(43, 132).Wait(kSettle).Then([&] {
    ASSERT_EQ(C(), 132);
    ExpectFrame(1, 40);
    EXPECT_EQ(Cells(21, 50, 52), "ne_");
  });
  // The export's name as well, then 50 x 200.
  pc.Keys("\x1b").Ext(talemo::scan::kAltF).Wait(kSettle).Keys("OUT").Wait(kSettle);
  pc.Resize(50, 200).Wait(kSettle).Then([&] {
    ASSERT_EQ(C(), 200);
    EXPECT_EQ(Cells(24, 94, 97), "OUT_");
  });
  EXPECT_EQ(RunViewer(), std::nullopt);
}

// The window of choices that TALEMO TOPIC asks for, over the list.
TEST_F(FitScreenTest, AResizeUnderTheStartsPickWindowDrawsTheListAtOnce) {
  WriteParams(2, {"SCREEN=FIT", "PICK=chmod"});
  std::ofstream("PICK.LST", std::ios::binary) << "ONE: chmod\r\nTWO: chmod bits\r\n";
  Fit({43, 132});
  pc.Wait(kSettle).Resize(50, 200).Wait(kSettle).Then([&] {
    ASSERT_EQ(C(), 200);
    ExpectFrame(1, 47);
    EXPECT_EQ(At(14, 64), kTopLeft);
    EXPECT_NE(Cells(15, 65, 135).find("ONE: chmod"), std::string::npos) << Cells(15, 1, 200);
  });
  EXPECT_EQ(RunViewer(), std::nullopt);
}

}  // namespace
}  // namespace talemo::testing_viewer
