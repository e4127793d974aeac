// The all-hits window (F3 in the list): counts and order, a document
// opened at its first hit and Esc back with the highlight kept, the key
// that stops the scan keeping what it found, and the list's moves it
// shares.
#include <gtest/gtest.h>

#include "finding_fixture.h"
#include "viewer/pick_window.h"
#include "viewer/text_scan.h"

namespace talemo::testing_viewer {
namespace {

const std::vector<Tone> kNotFound = {{1000, 2}, {500, 1}};
const std::vector<Tone> kFound = {{200, 2}};

class AllHitsTest : public FindingTest {
 protected:
  // Bravo: three hits on two lines; Charlie (45 lines): hits on lines 5
  // and 30; Echo (5 lines): one on line 4; Alpha and Delta none.
  void WriteHarbours() {
    Entry bravo{"Bravo", {"the harbour and the HARBOUR", "no", "Harbour again"}};
    Entry charlie = NumberedEntry("Charlie", 45);
    charlie.lines[5 - 2] = "near: harbour";
    charlie.lines[30 - 2] = "far down: harbour";
    Entry echo = NumberedEntry("Echo", 5);
    echo.lines[4 - 2] = "a harbour line";
    WriteDatabase({NumberedEntry("Alpha", 3), bravo, charlie, NumberedEntry("Delta", 3), echo});
  }
};

TEST_F(AllHitsTest, CountsInRecordOrderAndOpensEachDocumentAtItsFirstHit) {
  WriteHarbours();
  // Without a search text the key says what it needs, in a notice that any
  // key closes.
  pc.Ext(scan::kF3).Wait(kSettle).Then([&] {
    EXPECT_FALSE(PickShown());
    EXPECT_NE(Row(12).find("search with F9 first"), std::string::npos) << Row(12);
  });
  pc.Keys("x").Wait(kSettle).Then([&] { EXPECT_EQ(Row(12).find("F9 first"), std::string::npos); });
  // (A key typed during the full-text search would stop it.)
  pc.Ext(scan::kF9).Keys("harbour\r").Wait(kSettle).Ext(scan::kF3).Wait(kSettle).Then([&] {
    ASSERT_TRUE(PickShown());
    EXPECT_EQ(PickTitle(), "All hits of HARBOUR");
    EXPECT_EQ(PickRows(), (std::vector<std::string>{"3  Bravo", "2  Charlie", "1  Echo"}));
    EXPECT_EQ(PickFooter(), "3 entries, 6 hits");
    EXPECT_EQ(PickHighlight(), 1);
    EXPECT_EQ(AttrAt(4, 6), kEntryColour);
  });
  // Charlie opens with its first hit on the page's top row, marked.
  pc.Ext(kDown).Keys("\r").Wait(kSettle).Then([&] {
    EXPECT_FALSE(PickShown());
    EXPECT_EQ(TopLine(), 5);
    EXPECT_EQ(Cells(2, 8, 14), "harbour");
    EXPECT_EQ(AttrAt(2, 8), colour::kLink);
    EXPECT_EQ(AttrAt(2, 7), colour::kText);
  });
  // F2 goes on to the next hit: line 30, on the last page (26 to 45).
  pc.Ext(scan::kF2).Wait(kSettle).Then([&] {
    EXPECT_EQ(TopLine(), 26);
    EXPECT_EQ(Cells(6, 12, 18), "harbour");
    EXPECT_EQ(AttrAt(6, 12), colour::kLink);
  });
  // Esc comes back to the window with the highlight where it was.
  pc.Keys("\x1b").Wait(kSettle).Then([&] {
    ASSERT_TRUE(PickShown());
    EXPECT_EQ(PickHighlight(), 2);
    EXPECT_EQ(PickRows().size(), 3u);
  });
  // A document shorter than a page keeps its hit on its own row.
  pc.Ext(kDown).Keys("\r").Wait(kSettle).Then([&] {
    EXPECT_EQ(Trim(Cells(5, 2, 79)), "a harbour line");
    EXPECT_EQ(AttrAt(5, 4), colour::kLink);
    EXPECT_EQ(AttrAt(5, 3), colour::kText);
  });
  pc.Keys("\x1b").Wait(kSettle).Then([&] { EXPECT_EQ(PickHighlight(), 3); });
  // Esc closes the window over the list, whose current entry is the last
  // one opened.
  pc.Keys("\x1b").Wait(kSettle).Then([&] {
    EXPECT_FALSE(PickShown());
    EXPECT_EQ(Cells(1, 4, 7), "   5");
  });
  // F10 carries on from there as after a search hit.
  pc.Ext(kHome).Ext(scan::kF10).Wait(kSettle).Then([&] { EXPECT_EQ(Cells(1, 4, 7), "   2"); });
  pc.Keys("\x1b");
  EXPECT_EQ(RunViewer(), 0);
}

TEST_F(AllHitsTest, AClickMovesTheHighlightAndASecondOneOpens) {
  WriteHarbours();
  pc.Ext(scan::kF9).Keys("harbour\r").Wait(kSettle).Ext(scan::kF3).Wait(kSettle);
  pc.Click(5, 30).Wait(kSettle).Then([&] { EXPECT_EQ(PickHighlight(), 3); });
  // Clicks off the rows do nothing.
  pc.Click(12, 30).Click(5, 2).Wait(kSettle).Then([&] {
    ASSERT_TRUE(PickShown());
    EXPECT_EQ(PickHighlight(), 3);
  });
  pc.Click(5, 30).Wait(kSettle).Then([&] {
    EXPECT_FALSE(PickShown());
    EXPECT_EQ(Trim(Cells(5, 2, 79)), "a harbour line");
  });
  pc.Keys("\x1b\x1b\x1b");
  EXPECT_EQ(RunViewer(), 0);
}

TEST_F(AllHitsTest, TheWheelScrollsThreeRowsANotch) {
  std::vector<Entry> entries;
  for (int e = 1; e <= 30; ++e) entries.push_back({"Topic " + std::to_string(e), {"harbour"}});
  WriteDatabase(entries);
  pc.Ext(scan::kF9).Keys("harbour\r").Wait(kSettle).Ext(scan::kF3).Wait(kSettle);
  pc.Wheel(10, 40, 2).Wait(kSettle).Then([&] {
    EXPECT_EQ(PickHighlight(), 7);
    EXPECT_EQ(PickRows().front(), "1  Topic 1");
  });
  // Past the last shown row the rows scroll as the list's do.
  pc.Wheel(10, 40, 5).Wait(kSettle).Then([&] {
    EXPECT_EQ(PickHighlight(), 18);
    EXPECT_EQ(PickRows().front(), "1  Topic 5");
  });
  pc.Wheel(10, 40, -1).Wait(kSettle).Then([&] { EXPECT_EQ(PickHighlight(), 15); });
  pc.Keys("\x1b\x1b");
  EXPECT_EQ(RunViewer(), 0);
}

TEST_F(AllHitsTest, NoHitGivesAnEmptyWindowAndTheNotFoundSignal) {
  WriteHarbours();
  // The search from the list finds nothing either: the window says so.
  pc.Ext(scan::kF9).Keys("lighthouse\r").Wait(kSettle).Ext(scan::kF3).Wait(kSettle).Then([&] {
    ASSERT_TRUE(PickShown());
    EXPECT_TRUE(PickRows().empty());
    EXPECT_EQ(PickFooter(), "0 entries, 0 hits");
    EXPECT_EQ(pc.recording_speaker().Tones().size(), 4u);  // search, then window
  });
  // Enter on no row does nothing; Esc closes.
  pc.Keys("\r\x1b").Wait(kSettle).Then([&] { EXPECT_FALSE(PickShown()); });
  pc.Keys("\x1b");
  EXPECT_EQ(RunViewer(), 0);
}

TEST_F(AllHitsTest, AKeyStopsTheScanAndKeepsWhatItFound) {
  // A short first entry with the word, then eight of 30000 lines (some 17
  // MB), the last of them with the word too.
  std::vector<Entry> entries = {{"First", {"a needle here"}}};
  for (int e = 2; e <= 9; ++e) {
    entries.push_back(
        {"Long " + std::to_string(e), std::vector<std::string>(29999, std::string(70, 'a'))});
  }
  entries[8].lines.back() = "needle";
  WriteDatabase(entries);
  pc.SetPollQuantum(0.001);
  // The first F9 finds the first entry at once; F3 starts the long scan,
  // and the key comes a few key checks later.
  pc.Ext(scan::kF9).Keys("needle\r").Wait(0.5).Ext(scan::kF3).Wait(0.003).Keys("q");
  pc.Wait(kSettle).Then([&] {
    ASSERT_TRUE(PickShown());
    EXPECT_EQ(PickRows(), std::vector<std::string>{"1  First"});
    EXPECT_EQ(PickFooter().rfind("stopped after ", 0), 0u) << PickFooter();
    EXPECT_NE(PickFooter().find(" of 9: 1 entry, 1 hit"), std::string::npos) << PickFooter();
    EXPECT_TRUE(pc.keyboard().Empty());  // the key that stopped it is used up
  });
  // Without a key the same scan finds both.
  pc.Keys("\x1b").Ext(scan::kF3).Wait(kSettle).Then([&] {
    EXPECT_EQ(PickRows(), (std::vector<std::string>{"1  First", "1  Long 9"}));
    EXPECT_EQ(PickFooter(), "2 entries, 2 hits");
  });
  pc.Keys("\x1b\x1b");
  EXPECT_EQ(RunViewer(), 0);
}

// Many small documents are searched as one run of lines, a buffer at a
// time; each hit must still count for the entry it lies in, at the edges
// of entries, of the index's batches of records and of the buffers.
TEST_F(AllHitsTest, HitsAtTheEdgesCountForTheirOwnEntries) {
  // Lines of 40: a 1 MB buffer holds 26214 lines, the lines of entries 1
  // to 4369 (each a title and five lines).
  constexpr int kWidth = 40, kEntries = 4400;
  static_assert(kScanBufferBytes / kWidth == 4369 * 6);
  std::vector<Entry> entries;
  for (int e = 1; e <= kEntries; ++e)
    entries.push_back({"Topic " + std::to_string(e), std::vector<std::string>(5, "quay")});
  struct Place {
    int entry, line;  // line 0 is the title
    std::string text;
    int hits;
  };
  const Place places[] = {
      {1, 0, "Harbour first", 1},  // the text file's first bytes
      {1024, 5, "the last line of a batch: HARBOUR", 1},
      {1025, 0, "harbour opens a batch", 1},
      {2000, 3, "harb", 0},  // ... and "our" on the next line: no hit
      {3000, 2, "hArBoUr, harbour", 2},
      {4369, 5, "the buffer's last line harbour", 1},
      {4370, 0, "harbour in the next buffer", 1},
      {kEntries, 5, std::string(33, '.') + "harbour", 1},  // the file's last bytes
  };
  for (const Place& p : places) {
    Entry& e = entries[static_cast<std::size_t>(p.entry - 1)];
    (p.line == 0 ? e.title : e.lines[static_cast<std::size_t>(p.line - 1)]) = p.text;
  }
  entries[2000 - 1].lines[3] = "our";
  WriteDatabase(entries, {}, kWidth);
  std::vector<std::string> rows;
  int total = 0;
  for (const Place& p : places) {
    if (p.hits == 0) continue;
    const Entry& e = entries[static_cast<std::size_t>(p.entry - 1)];
    rows.push_back(std::to_string(p.hits) + "  " + e.title);
    total += p.hits;
  }
  pc.Ext(scan::kF9).Keys("harbour\r").Wait(kSettle).Ext(scan::kF3).Wait(kSettle).Then([&] {
    EXPECT_EQ(PickRows(), rows);
    EXPECT_EQ(PickFooter(),
              std::to_string(rows.size()) + " entries, " + std::to_string(total) + " hits");
  });
  pc.Keys("\x1b").Wait(kSettle);
  // F10 from the list goes from each of them to the next.
  for (const Place& p : places) {
    if (p.hits == 0 || p.entry == 1) continue;
    pc.Ext(scan::kF10).Wait(kSettle).Then([&, entry = p.entry] {
      EXPECT_EQ(Trim(Cells(1, 4, 7)), std::to_string(entry));
    });
  }
  pc.Keys("\x1b");
  EXPECT_EQ(RunViewer(), 0);
}

// The window's moves are the index list's, over 18 rows.
TEST(PickListTest, MovesAsTheIndexListDoes) {
  struct Case {
    int count, current, top;
    void (PickList::*move)();
    int want_current, want_top;
  };
  const Case cases[] = {
      {30, 1, 1, &PickList::Down, 2, 1},
      {30, 18, 1, &PickList::Down, 19, 2},
      {30, 30, 13, &PickList::Down, 30, 13},
      {30, 2, 2, &PickList::Up, 1, 1},
      {30, 1, 1, &PickList::Up, 1, 1},
      {30, 5, 1, &PickList::PageDown, 13, 13},
      {30, 13, 1, &PickList::PageDown, 13, 1},  // 13 is more than 30 - 18
      {100, 50, 47, &PickList::PageDown, 65, 65},
      {100, 65, 65, &PickList::PageUp, 47, 47},
      {30, 5, 1, &PickList::PageUp, 5, 1},
      {30, 20, 10, &PickList::Home, 1, 1},
      {30, 3, 1, &PickList::End, 13, 13},
      {12, 3, 1, &PickList::End, 3, 1},
      {12, 3, 1, &PickList::PageDown, 3, 1},
  };
  for (const Case& c : cases) {
    PickList list;
    list.count = c.count;
    list.current = c.current;
    list.top = c.top;
    (list.*c.move)();
    EXPECT_EQ(list.current, c.want_current) << c.count << " " << c.current << " " << c.top;
    EXPECT_EQ(list.top, c.want_top) << c.count << " " << c.current << " " << c.top;
  }
}

}  // namespace
}  // namespace talemo::testing_viewer
