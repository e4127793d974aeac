// The index list's keys and mouse: DrawList's pages, moves at the edges,
// the header fields, the bottom bar's fields and clicks on list rows.
#include <gtest/gtest.h>

#include "tests/viewer_list/list_fixture.h"
#include "viewer/viewer_loop.h"

namespace talemo::testing_list {
namespace {

// Drives the list with queued keys and clicks and compares its rows, highlight and header with the
// expected entries. The fixture tests write a numbered database, queue input and checks in the
// order they must happen, and then call Run, which carries out the queue. The input has to end the
// viewer, by Esc or a click, for Run to return 0. The bottom bar's column test needs no run: it
// calls ListClick on a new viewer and reads the keyboard buffer.
class ListKeysTest : public ListTest {
 protected:
  // Moves to an entry with a title search (entry `n`'s own title), which
  // puts it on row 2 unless the last page is reached.
  void FindEntry(int n) { pc.Ext(scan::kF1).Keys(EntryTitle(n) + "\r"); }
  void ExpectList(int first, int last, int highlight_row, const char* where) {
    // The lambda runs later, inside Run, when this call's parameters are gone, so they are
    // captured by copy.
    Check([=, this] {
      EXPECT_EQ(ListRows(), ListOf(first, last)) << where;
      EXPECT_EQ(HighlightedRow(), highlight_row) << where;
    });
  }
};

TEST_F(ListKeysTest, TwelveEntries) {
  WriteNumbered(12);
  ExpectList(1, 12, 2, "start");
  // Eleven presses reach entry 12 on row 13; the other four must change nothing.
  for (int i = 0; i < 15; ++i) pc.Ext(scan::kDown);
  ExpectList(1, 12, 13, "Down stops at the last entry");
  pc.Ext(scan::kPgDn).Ext(scan::kEnd).Ext(scan::kF1).Ext(scan::kF2);
  ExpectList(1, 12, 13, "PgDn, End, F1 and F2 do nothing");
  Check([&] { EXPECT_EQ(EntryField(), "  12"); });
  pc.Ext(scan::kUp).Ext(scan::kUp);
  ExpectList(1, 12, 11, "Up");
  pc.Ext(scan::kHome);
  ExpectList(1, 12, 2, "Home");
  pc.Keys("\x1b");
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(pc.recording_speaker().Tones().empty());
}

TEST_F(ListKeysTest, ThirtyEntries) {
  WriteNumbered(30);
  for (int i = 0; i < 14; ++i) pc.Ext(scan::kDown);
  ExpectList(1, 20, 16, "entry 15 on row 16");
  pc.Ext(scan::kPgDn);
  ExpectList(1, 20, 16, "PgDn does nothing: 15 is more than 30 - 20");
  // The last full page starts at 30 - 20 + 1 = 11.
  pc.Ext(scan::kEnd);
  ExpectList(11, 30, 2, "End shows the last page from its first entry");
  Check([&] { EXPECT_EQ(EntryField(), "  11"); });
  pc.Keys("\x1b");
  EXPECT_EQ(Run(), 0);
}

TEST_F(ListKeysTest, HundredEntriesPageByPage) {
  WriteNumbered(100);
  FindEntry(47);
  // The search puts entry 47 on row 2, so three steps down give entry 50 on row 5. PgDn then
  // counts from the top entry, not the current one: 47 + 20 = 67.
  pc.Ext(scan::kDown).Ext(scan::kDown).Ext(scan::kDown);
  ExpectList(47, 66, 5, "entry 50 on row 5");
  pc.Ext(scan::kPgDn);
  ExpectList(67, 86, 2, "PgDn");
  pc.Ext(scan::kPgUp);
  ExpectList(47, 66, 2, "PgUp");
  pc.Ext(scan::kEnd).Ext(scan::kPgDn);
  ExpectList(81, 100, 2, "PgDn on the last page does nothing");
  // From 81 the top entry goes to 61, 41, 21 and 1; the fifth press finds nothing further up.
  pc.Ext(scan::kPgUp).Ext(scan::kPgUp).Ext(scan::kPgUp).Ext(scan::kPgUp).Ext(scan::kPgUp);
  ExpectList(1, 20, 2, "PgUp stops at the first entry");
  pc.Ext(scan::kPgUp);
  ExpectList(1, 20, 2, "PgUp on the first page does nothing");
  pc.Keys("\x1b");
  EXPECT_EQ(Run(), 0);
}

TEST_F(ListKeysTest, TwentyFiveEntriesASearchNearTheEndShowsTheLastPage) {
  WriteNumbered(25);
  // Entry 24 on row 2 would leave the page short, so the list shows 6 to 25 and the entry lands on
  // row 24 - 6 + 2 = 20.
  FindEntry(24);
  ExpectList(6, 25, 20, "entry 24 on row 20");
  pc.Keys("\x1b");
  EXPECT_EQ(Run(), 0);
}

TEST_F(ListKeysTest, DownAndUpScrollAtTheEdgeRows) {
  WriteNumbered(40);
  // Nineteen presses bring the highlight to row 21; the twentieth scrolls, so entry 21 is current
  // and entry 1 has left the screen.
  for (int i = 0; i < 20; ++i) pc.Ext(scan::kDown);
  ExpectList(2, 21, 21, "one line scrolled up");
  Check([&] {
    // The scroll must also repaint the old current row in the normal colour.
    EXPECT_EQ(Attr(20, 2), colour::kEntry);
    EXPECT_EQ(Attr(21, 79), colour::kCurrent);
    EXPECT_EQ(LinesField(), "    3");
  });
  // Nineteen presses lead to entry 2 on row 2, and the twentieth scrolls entry 1 back in.
  for (int i = 0; i < 20; ++i) pc.Ext(scan::kUp);
  ExpectList(1, 20, 2, "back to the top, scrolled down once");
  Check([&] { EXPECT_EQ(Attr(3, 2), colour::kEntry); });
  pc.Keys("\x1b");
  EXPECT_EQ(Run(), 0);
}

TEST_F(ListKeysTest, HeaderShowsALongEntryNumberWhole) {
  WriteNumbered(12345, 1);
  pc.Ext(scan::kF1).Keys("entry 10000\r");
  Check([&] {
    // The fields widen with the total's digits; the bracket stays closed.
    EXPECT_EQ(Cells(1, 3, 19), "[10000 of 12345]\xC4");
    EXPECT_EQ(Trim(Cells(2, 2, 79)), "Entry 10000");
  });
  pc.Keys("\x1b");
  EXPECT_EQ(Run(), 0);
}

TEST(ListClick, BottomBarColumnsBecomeKeys) {
  const std::string enter = "\r", esc = "\x1b";
  auto ext = [](uint8_t s) { return ExtendedKey(s); };
  struct Case {
    int first, last;
    std::string key;
  };
  // The ranges are inclusive and cover columns 1 to 80 without a gap, so the loop below tries each
  // column once.
  const Case cases[] = {
      {1, 9, enter},
      {10, 15, ext(scan::kHome)},
      {16, 19, ext(scan::kEnd)},
      {20, 22, ext(scan::kPgUp)},
      {23, 23, ext(scan::kUp)},
      {24, 24, ext(scan::kPgUp)},
      {25, 25, ext(scan::kDown)},
      {26, 32, ext(scan::kPgUp)},
      {33, 37, ext(scan::kPgDn)},
      {38, 42, ext(scan::kF1)},
      {43, 45, ext(scan::kF2)},
      {46, 50, ext(scan::kF9)},
      {51, 54, ext(scan::kF10)},
      {55, 67, ext(scan::kAltH)},
      {68, 78, esc},
      {79, 80, ""},
  };
  for (const Case& c : cases) {
    for (int column = c.first; column <= c.last; ++column) {
      // A new PC for each column keeps one click's keys out of the next result.
      HeadlessPc pc;
      Viewer v(pc);
      ListClick(v.pc, v.run, v.windows, v.db, v.list, v.search, 24, column);
      std::string stuffed;
      while (auto word = pc.keyboard().Pop()) stuffed += KeystrokeText(*word);
      EXPECT_EQ(stuffed, c.key) << "column " << column;
    }
  }
  // Column 5 gives Enter on row 24, so here the row alone makes the click void.
  for (int row : {1, 22, 23, 25}) {
    HeadlessPc pc;
    Viewer v(pc);
    ListClick(v.pc, v.run, v.windows, v.db, v.list, v.search, row, 5);
    EXPECT_TRUE(pc.keyboard().Empty()) << "row " << row;
  }
}

TEST_F(ListKeysTest, ClicksOnListRowsMoveTheHighlightAndOpenTheEntry) {
  WriteNumbered(12);
  // Entry n is on row n + 1: row 6 holds entry 5, while row 20 would be entry 19, past the last
  // one.
  ClickAt(6, 30);
  ExpectList(1, 12, 6, "a click below moves down");
  Check([&] { EXPECT_EQ(EntryField(), "   5"); });
  ClickAt(20, 30);
  ExpectList(1, 12, 13, "a click below the last entry stops there");
  ClickAt(4, 30);
  ExpectList(1, 12, 4, "a click above moves up");
  ClickAt(1, 30);
  ClickAt(22, 30);
  ClickAt(23, 30);
  ExpectList(1, 12, 4, "header and frame rows do nothing");
  ClickAt(4, 70);
  // A click on the highlighted row opens the document window.
  Check([&] { EXPECT_EQ(Cells(24, 2, 1 + static_cast<int>(kDocBar.size())), kDocBar); });
  pc.Keys("\x1b");
  Check([&] { EXPECT_EQ(Cells(24, 2, 1 + static_cast<int>(kListBar.size())), kListBar); });
  ClickAt(24, 28);  // PgUp through the bar: nothing on a short list
  ClickAt(24, 12);  // Home
  ExpectList(1, 12, 2, "bar Home");
  pc.Keys("\x1b");
  EXPECT_EQ(Run(), 0);
}

TEST_F(ListKeysTest, RightClickEndsTheProgram) {
  WriteNumbered(12);
  pc.Ext(scan::kDown);
  ClickAt(9, 40, MouseDriver::kRight);
  EXPECT_EQ(Run(), 0);
  // Read from the screen left after the run: Down had moved to row 3, and the right click on row 9
  // must not move it.
  EXPECT_EQ(HighlightedRow(), 3);
}

TEST_F(ListKeysTest, BottomBarEscEndsTheProgram) {
  WriteNumbered(3);
  // Column 70 lies in the bar's Esc range, 68 to 78. No Esc key is queued, so the click alone has
  // to end the run.
  ClickAt(24, 70);
  EXPECT_EQ(Run(), 0);
}

}  // namespace
}  // namespace talemo::testing_list
