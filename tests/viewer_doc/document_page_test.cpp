// The top-level document window: pages, scrolling keys, indicators.
#include <gtest/gtest.h>

#include "viewer/document_window.h"
#include "viewer/viewer_state.h"
#include "viewer_fixture.h"

namespace talemo::testing_viewer {
namespace {

class DocumentPageTest : public ViewerTest {
 protected:
  // The document line numbers the page rows show ("Line NN of T"; the
  // title line counts as line 1), 0 for a row that shows something else.
  std::vector<int> ShownLines() const {
    // PageText gives the page's rows in order, so the result has one entry per row and comparing
    // it with Lines checks both which lines show and on which row.
    std::vector<int> shown;
    for (const std::string& row : PageText()) {
      int n = 0;
      if (row == "T") {
        n = 1;
      } else if (std::sscanf(row.c_str(), "Line %d of T", &n) != 1) {
        n = 0;
      }
      shown.push_back(n);
    }
    return shown;
  }
  // The value ShownLines must return when lines first to last fill the page from its top. The
  // zeros pad it to the 20 rows, so Lines(1, 7) also demands that the 13 rows below show no
  // document line.
  std::vector<int> Lines(int first, int last) const {
    std::vector<int> lines;
    for (int n = first; n <= last; ++n) lines.push_back(n);
    while (lines.size() < 20) lines.push_back(0);
    return lines;
  }
};

TEST_F(DocumentPageTest, ShortDocumentFillsItsRowsAndIgnoresEveryScrollKey) {
  WriteDatabase({NumberedEntry("T", 7), NumberedEntry("U", 30)});
  const std::string frame(3, '\xC4');
  // Run after the opening and again after each key, so one key that scrolls, or draws an arrow
  // into the frame, fails by itself.
  auto check = [&] {
    EXPECT_EQ(ShownLines(), Lines(1, 7));
    for (int r = 9; r <= 21; ++r) EXPECT_EQ(Trim(Cells(r, 2, 79)), "") << "row " << r;
    EXPECT_EQ(Cells(1, 76, 78), frame);
    EXPECT_EQ(Cells(1, 3, 5), frame);
    EXPECT_EQ(Cells(22, 3, 5), frame);
    // The place of the position field: 14 characters between a bracket at column 33 and one at 48.
    // A document that fits its page shows plain frame here.
    EXPECT_EQ(Cells(22, 33, 48), std::string(16, '\xC4'));
    EXPECT_EQ(AttrAt(2, 2), colour::kText);
  };
  pc.Keys("\r").Wait(kSettle).Then(check);
  for (uint8_t key : {kDown, kUp, kPgDn, kPgUp, kEnd, kHome, scan::kF1, scan::kF2}) {
    pc.Ext(key).Wait(kSettle).Then(check);
  }
  // The script never leaves the document with Esc, so the run ends without an exit status;
  // ScriptDone then shows that no step was left unplayed.
  EXPECT_EQ(RunViewer(), std::nullopt);
  EXPECT_TRUE(pc.ScriptDone());
  // F1 asked nothing (no prompt was drawn over the page): the checks above
  // saw the page after it.
  EXPECT_TRUE(pc.recording_speaker().Tones().empty());
}

// With 45 lines and 20 rows the last page starts at 45 - 20 + 1 = 26, and no key may take the top
// line beyond that or above 1. The position field gives the last line in view, not the first.
TEST_F(DocumentPageTest, LongDocumentScrollsByLineAndPage) {
  WriteDatabase({NumberedEntry("T", 45)});
  pc.Keys("\r").Wait(kSettle).Then([&] {
    EXPECT_EQ(ShownLines(), Lines(1, 20));
    EXPECT_EQ(PositionField(), "   20 of    45");
    EXPECT_EQ(AttrAt(22, 34), colour::kPosition);
    EXPECT_EQ(Cells(22, 33, 33), "\xB4");
    EXPECT_EQ(Cells(22, 48, 48), "\xC3");
    EXPECT_EQ(Cells(1, 76, 78), "\xB4\x19\xC3");
    EXPECT_EQ(AttrAt(1, 77), colour::kGlyph);
    EXPECT_EQ(AttrAt(1, 76), colour::kFrame);
    EXPECT_EQ(Cells(1, 3, 5), std::string(3, '\xC4'));
  });
  pc.Ext(kDown).Wait(kSettle).Then([&] {
    EXPECT_EQ(ShownLines(), Lines(2, 21));
    EXPECT_EQ(PositionField(), "   21 of    45");
    EXPECT_EQ(Cells(1, 3, 5), "\xB4\x18\xC3");
  });
  pc.Ext(kHome).Ext(kPgDn).Wait(kSettle).Then([&] {
    EXPECT_EQ(ShownLines(), Lines(21, 40));
    EXPECT_EQ(PositionField(), "   40 of    45");
  });
  pc.Ext(kPgDn).Wait(kSettle).Then([&] {
    EXPECT_EQ(ShownLines(), Lines(26, 45));
    EXPECT_EQ(PositionField(), "   45 of    45");
    EXPECT_EQ(Cells(1, 76, 78), std::string(3, '\xC4'));
  });
  pc.Ext(kPgDn).Ext(kDown).Wait(kSettle).Then([&] { EXPECT_EQ(ShownLines(), Lines(26, 45)); });
  pc.Ext(kPgUp).Wait(kSettle).Then([&] {
    EXPECT_EQ(ShownLines(), Lines(6, 25));
    EXPECT_EQ(PositionField(), "   25 of    45");
  });
  // A full page up from 6 would pass the start, so the top stops at 1.
  pc.Ext(kPgUp).Wait(kSettle).Then([&] { EXPECT_EQ(ShownLines(), Lines(1, 20)); });
  pc.Ext(kEnd).Ext(kUp).Wait(kSettle).Then([&] {
    EXPECT_EQ(ShownLines(), Lines(25, 44));
    EXPECT_EQ(PositionField(), "   44 of    45");
  });
  EXPECT_EQ(RunViewer(), std::nullopt);
  EXPECT_TRUE(pc.ScriptDone());
}

TEST_F(DocumentPageTest, EscBringsTheListBackAsItWas) {
  WriteDatabase({NumberedEntry("T", 45), NumberedEntry("U", 3)});
  std::string list_screen;
  int list_border = -1;
  pc.Wait(kSettle).Then([&] {
    list_screen = ScreenText(pc.video());
    list_border = pc.video().Border();
  });
  // The border must differ while the document is open, or the comparison after Esc would prove
  // little.
  pc.Keys("\r").Wait(kSettle).Then([&] { EXPECT_EQ(pc.video().Border(), colour::kDocBorder); });
  // Page and sideways position are both disturbed before Esc. A view left shifted to the right
  // would hide the one-letter title that the reopened document must show at column 2.
  pc.Ext(kPgDn).Keys("\t\x1b").Wait(kSettle).Then([&] {
    EXPECT_EQ(ScreenText(pc.video()), list_screen);
    EXPECT_EQ(pc.video().Border(), list_border);
  });
  // FirstColumn is back at 1 for the next document.
  pc.Keys("\r").Wait(kSettle).Then([&] { EXPECT_EQ(Trim(Cells(2, 2, 79)), "T"); });
  pc.Keys("\x1b\x1b");
  EXPECT_EQ(RunViewer(), 0);
}

TEST_F(DocumentPageTest, LinesBeyondTheTextFileShowAsBlankRows) {
  WriteDatabase({NumberedEntry("T", 10)});
  // Cut the text file after line 6 of the document.
  const std::string text = ReadFile("DOC");
  // Each line takes the same number of bytes in the text file, so the size divided by the 10 lines
  // written gives the width, and a multiple of it cuts between lines.
  const std::size_t width = text.size() / 10;
  std::FILE* f = std::fopen("DOC", "wb");
  std::fwrite(text.data(), 1, width * 6, f);
  std::fclose(f);
  pc.Keys("\r").Wait(kSettle).Then([&] {
    EXPECT_EQ(ShownLines(), Lines(1, 6));
    for (int r = 8; r <= 11; ++r) EXPECT_EQ(Trim(Cells(r, 2, 79)), "");
  });
  EXPECT_EQ(RunViewer(), std::nullopt);
}

// A text file cut short shows its missing lines as blank rows: the reader
// is told which file misses which entries, and a whole one is opened
// without a word.
TEST_F(DocumentPageTest, ATextFileCutShortIsNamedWithItsFirstEntryBeyondTheEnd) {
  const struct {
    int keep_lines;
    std::string report;  // after the file's name
  } kCases[] = {
      {13, ""},
      {11,
       ": warning: entry 2 \"U\": lines 11 to 13 lie outside the text file's 11 lines; "
       "lines past the end show as blanks"},
      {6,
       ": warning: entry 1 \"T\": lines 1 to 10 lie outside the text file's 6 lines (and 1 "
       "entry after it); lines past the end show as blanks"},
      {0,
       ": warning: entry 1 \"T\": lines 1 to 10 lie outside the text file's 0 lines (and 1 "
       "entry after it); lines past the end show as blanks"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.keep_lines);
    // Written anew for each case, as the case before has cut the file.
    WriteDatabase({NumberedEntry("T", 10), NumberedEntry("U", 3)});
    const std::string text = ReadFile("DOC");
    const std::size_t width = text.size() / 13;
    std::FILE* f = std::fopen("DOC", "wb");
    std::fwrite(text.data(), 1, width * static_cast<std::size_t>(c.keep_lines), f);
    std::fclose(f);
    // A fresh PC per case, so that Reports holds this run's messages only. The single Esc leaves
    // from the list: the warning must come without a document being opened.
    HeadlessPc run;
    run.Keys("\x1b");
    EXPECT_EQ(RunViewerOn(run), 0);
    if (c.report.empty()) {
      // The message after << is evaluated only on failure, when there is a report to index.
      EXPECT_TRUE(run.Reports().empty()) << run.Reports()[0];
    } else {
      // ASSERT, since the next line indexes the first report.
      ASSERT_EQ(run.Reports().size(), 1u);
      EXPECT_TRUE(run.Reports()[0].ends_with("/DOC" + c.report)) << run.Reports()[0];
    }
  }
}

TEST_F(DocumentPageTest, BottomBarClicksBecomeKeys) {
  WriteDatabase({NumberedEntry("T", 45), NumberedEntry("U", 3)});
  struct Case {
    int column;
    // The top line after this click, counted on from the clicks before it: 1, PgDn 21, Down 22, Up
    // 21, Home 1, End 26, PgUp 6, and still 6 after the column without a key.
    int top_line;
  };
  pc.Keys("\r");
  // PgDn, Down, Up, Home, End, PgUp (column 27), nothing (column 50).
  for (const Case& c : {Case{36, 21}, Case{25, 22}, Case{24, 21}, Case{11, 1}, Case{17, 26},
                        Case{27, 6}, Case{50, 6}}) {
    // c is captured by value because the step runs inside RunViewer, when the loop's variable is
    // gone.
    pc.Click(24, c.column).Wait(kSettle).Then([&, c] {
      EXPECT_EQ(TopLine(), c.top_line) << "column " << c.column;
    });
  }
  // Esc from the bar closes the window; a right click in the list ends the
  // viewer like Esc.
  pc.Click(24, 70).Wait(kSettle).Then(
      [&] { EXPECT_EQ(PositionField().find("of"), std::string::npos); });
  pc.Click(10, 10, talemo::MouseDriver::kRight);
  EXPECT_EQ(RunViewer(), 0);
}

TEST(DocumentClick, BottomBarColumnsBecomeKeys) {
  const std::string enter = "\r", tab = "\t", esc = "\x1b";
  auto ext = [](uint8_t s) { return ExtendedKey(s); };
  struct Case {
    // Both ends are inclusive, and the ranges cover columns 1 to 80 without a gap; an empty key
    // means the click stuffs nothing.
    int first, last;
    std::string key;
  };
  const Case cases[] = {
      {1, 10, enter},     {11, 16, ext(kHome)}, {17, 20, ext(kEnd)},      {21, 23, ext(kPgUp)},
      {24, 24, ext(kUp)}, {25, 25, ext(kDown)}, {26, 26, ext(kShiftTab)}, {27, 27, ext(kPgUp)},
      {28, 28, tab},      {29, 35, ext(kPgUp)}, {36, 40, ext(kPgDn)},     {41, 45, ext(kF1)},
      {46, 48, ext(kF2)}, {49, 56, ""},         {57, 67, ext(kAltH)},     {68, 78, esc},
      {79, 80, ""},
  };
  for (const Case& c : cases) {
    for (int column = c.first; column <= c.last; ++column) {
      // A new PC and viewer for each column keep a key or a window state from one click out of the
      // next.
      HeadlessPc pc;
      Viewer v(pc);
      OpenWindowsTo(v, kDocumentLevel);
      DocumentClick(v.pc, v.run, v.windows, v.doc, v.nested, 24, column);
      // Pops until the keyboard is empty, so a click that stuffed a second key would fail too.
      std::string stuffed;
      while (auto word = pc.keyboard().Pop()) stuffed += KeystrokeText(*word);
      EXPECT_EQ(stuffed, c.key) << "column " << column;
    }
  }
  // Column 30 means PgUp on row 24, so an empty keyboard here is due to the row alone; 23 and 25
  // are the bar's direct neighbours.
  for (int row : {1, 2, 22, 23, 25}) {
    HeadlessPc pc;
    Viewer v(pc);
    OpenWindowsTo(v, kDocumentLevel);
    DocumentClick(v.pc, v.run, v.windows, v.doc, v.nested, row, 30);
    EXPECT_TRUE(pc.keyboard().Empty()) << "row " << row;
  }
}

}  // namespace
}  // namespace talemo::testing_viewer
