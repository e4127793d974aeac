// The list at any size and any entry count: the header's fields in their
// columns, SCREEN=FIT's rows, pages and clicks, a resize that keeps the
// highlight's row, and wheel notches made while a window that takes no
// wheel is up.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/viewer_list/list_fixture.h"

namespace talemo::testing_list {
namespace {

using ListScreenTest = ListTest;

std::string RightAligned4(int n) {
  const std::string digits = std::to_string(n);
  return std::string(4 - digits.size(), ' ') + digits;
}

TEST_F(ListScreenTest, TheHeaderKeepsItsFieldsForAnyEntryCount) {
  struct Case {
    int entries;
    std::string header;  // columns 3 on, the entry field at the start
    std::string at_end;  // the entry field after End, from column 3
  };
  const Case cases[] = {
      {12, "[   1 of 12  ]", "[   1"},
      {9999, "[   1 of 9999]", "[9980"},
      {10000, "[    1 of 10000]", "[ 9981"},
      {12760, "[    1 of 12760]", "[12741"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entries);
    pc.DropScript();
    WriteNumbered(c.entries, 1);
    const int last = 3 + static_cast<int>(c.header.size()) - 1;
    Check([&] {
      EXPECT_EQ(Cells(1, 3, last), c.header);
      EXPECT_EQ(Cells(1, last + 1, last + 1), "\xC4") << "the frame goes on after the field";
    });
    pc.Ext(scan::kEnd);
    Check([&] {
      EXPECT_EQ(Cells(1, 3, 2 + static_cast<int>(c.at_end.size())), c.at_end);
      EXPECT_EQ(Cells(1, last, last), "]");
    });
    pc.Keys("\x1b");
    EXPECT_EQ(Run(), 0);
  }
}

class FitListTest : public ListTest {
 protected:
  void Start(int rows, int columns, int entries = 200) {
    WriteParams("", {"SCREEN=FIT"});
    WriteNumbered(entries);
    pc.SetHostScreenSize({rows, columns});
  }
  int R() const { return pc.video().Rows(); }
  int C() const { return pc.video().Columns(); }
  // The title on list row `row` and the row in the current entry's colour.
  std::string TitleAt(int row) const { return Trim(Cells(row, 2, C() - 1)); }
  int Highlight() const {
    for (int r = 2; r <= R() - 4; ++r) {
      if (Attr(r, C() - 1) == colour::kCurrent) return r;
    }
    return 0;
  }
};

TEST_F(FitListTest, RowsPagesAndClicksFollowTheSize) {
  struct Case {
    int rows, columns;
  };
  for (const Case& c : {Case{43, 132}, Case{50, 200}}) {
    SCOPED_TRACE(c.columns);
    pc.DropScript();
    Start(c.rows, c.columns);
    const int page = c.rows - 5;
    Check([&] {
      EXPECT_EQ(TitleAt(2), EntryTitle(1));
      EXPECT_EQ(TitleAt(R() - 4), EntryTitle(page)) << "R - 5 titles";
      EXPECT_EQ(Cells(R() - 3, 1, 1), "\xC0");
    });
    pc.Ext(scan::kPgDn);
    Check([&] {
      EXPECT_EQ(TitleAt(2), EntryTitle(page + 1)) << "PgDn by R - 5";
      EXPECT_EQ(EntryField(), RightAligned4(page + 1));
    });
    pc.Ext(scan::kEnd);
    Check([&] {
      EXPECT_EQ(TitleAt(2), EntryTitle(200 - page + 1));
      EXPECT_EQ(TitleAt(R() - 4), EntryTitle(200));
    });
    pc.Ext(scan::kHome);
    // A click on the last list row makes its entry current; one on the
    // bar's Enter field opens it, one on its Esc field closes it again.
    ClickAt(c.rows - 4, c.columns - 2);
    Check([&] {
      EXPECT_EQ(Highlight(), R() - 4);
      EXPECT_EQ(EntryField(), RightAligned4(page));
    });
    ClickAt(c.rows - 1, 4);
    Check([&] { EXPECT_EQ(TitleAt(2), EntryTitle(page)) << "its document's title line"; });
    ClickAt(c.rows - 1, 70);
    Check([&] { EXPECT_EQ(Highlight(), R() - 4) << "back in the list"; });
    pc.Keys("\x1b");
    EXPECT_EQ(Run(), 0);
  }
}

TEST_F(FitListTest, AResizeKeepsTheCurrentEntryOnItsRowWhereItFits) {
  Start(50, 200);
  for (int i = 0; i < 38; ++i) pc.Ext(scan::kDown);
  Check([&] { EXPECT_EQ(Highlight(), 40); });
  pc.Resize(43, 132);
  Check([&] {
    EXPECT_EQ(C(), 132);
    EXPECT_EQ(Highlight(), 39) << "the last row of the smaller list";
    EXPECT_EQ(TitleAt(39), EntryTitle(39));
    EXPECT_EQ(TitleAt(2), EntryTitle(2));
  });
  pc.Ext(scan::kUp).Ext(scan::kUp);
  pc.Resize(60, 150);
  Check([&] {
    EXPECT_EQ(Highlight(), 37) << "a larger list keeps the row";
    EXPECT_EQ(TitleAt(37), EntryTitle(37));
    EXPECT_EQ(Cells(1, 150 - 13, 150 - 9), "    3");
  });
  pc.Resize(25, 80).Wait(0.5).Ext(scan::kEnd);
  Check([&] {
    EXPECT_EQ(Highlight(), 2);
    EXPECT_EQ(TitleAt(2), EntryTitle(181));
  });
  pc.Resize(60, 150);
  Check([&] {
    EXPECT_EQ(Highlight(), 37) << "the last page stays full";
    EXPECT_EQ(TitleAt(2), EntryTitle(146));
    EXPECT_EQ(TitleAt(56), EntryTitle(200));
  });
  pc.Keys("\x1b");
  EXPECT_EQ(Run(), 0);
}

TEST_F(ListScreenTest, WheelNotchesWhileAWindowWithoutWheelIsUpAreDropped) {
  std::vector<std::string> titles;
  std::vector<std::vector<std::string>> docs;
  for (int e = 1; e <= 30; ++e) {
    titles.push_back(EntryTitle(e));
    docs.push_back({});
    for (int l = 2; l <= 60; ++l) docs.back().push_back("line " + std::to_string(l));
  }
  WriteDatabase(titles, docs);
  WriteParams("", {});
  struct Case {
    const char* window;
    std::function<void()> open;  // opens the window; the notch follows
    std::string close;
    bool in_document;
  };
  const Case cases[] = {
      {"help", [&] { pc.Ext(scan::kAltH); }, "x", false},
      {"prompt", [&] { pc.Ext(scan::kF1); }, "\x1b", false},
      {"help over a document", [&] { pc.Keys("\r").Ext(scan::kAltH); }, "x", true},
      {"auto-scroll", [&] { pc.Keys("\r").Ext(scan::kAltA); }, "x", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.window);
    pc.DropScript();
    c.open();
    pc.Wait(0.5).Wheel(5, 10, +1).Wait(0.5).Keys(c.close);
    Check([&] {
      if (c.in_document) {
        // Auto-scroll's own steps (2 seconds apart) move it a line at most.
        EXPECT_LE(std::stoi(Cells(22, 34, 38)), 21) << Row(22);
      } else {
        EXPECT_EQ(EntryField(), "   1");
      }
    });
    // The wheel still scrolls once the window is closed.
    pc.Wheel(5, 10, +1);
    Check([&] {
      if (c.in_document) {
        EXPECT_GE(std::stoi(Cells(22, 34, 38)), 23) << Row(22);
      } else {
        EXPECT_EQ(EntryField(), "   4");
      }
    });
    pc.Keys("\x1b\x1b");
    EXPECT_EQ(Run(), 0);
  }
}

}  // namespace
}  // namespace talemo::testing_list
