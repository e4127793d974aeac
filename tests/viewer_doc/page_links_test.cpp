// Links followed as pages (o), back and forward along them (l, L), the
// next and previous link beyond the page (], [), the history of pages so
// reached, F5 in a nested window, the deepest window's signal, and the
// searches inside a nested window.
#include <gtest/gtest.h>

#include "finding_fixture.h"
#include "viewer/page_trail.h"

namespace talemo::testing_viewer {
namespace {

std::string L(const std::string& text) { return std::string(1, kOpen) + text + kClose; }

// A (30 lines): line 2 «Aye» «Bee», line 5 the anchor Aye.
// B (80 lines): line 30 the anchor Bee, line 33 «Aye» «Cee», then "needle
// 34" to "needle 80".
// C (40 lines): line 10 the anchor Cee, line 12 «Loop», line 20 the
// anchor Loop, whose window links to itself.
class PageLinksTest : public FindingTest {
 protected:
  void SetUp() override {
    FindingTest::SetUp();
    pc.recording_speaker().SetPlaysTones(false);
    Entry a = NumberedEntry("A", 30);
    a.lines[2 - 2] = L("Aye") + " " + L("Bee");
    a.lines[5 - 2] = "anchor Aye";
    Entry b = NumberedEntry("B", 80);
    b.lines[30 - 2] = "anchor Bee";
    b.lines[33 - 2] = L("Aye") + " " + L("Cee");
    for (int k = 34; k <= 80; ++k)
      b.lines[static_cast<std::size_t>(k - 2)] = "needle " + std::to_string(k);
    Entry c = NumberedEntry("C", 40);
    c.lines[10 - 2] = "anchor Cee";
    c.lines[12 - 2] = L("Loop");
    c.lines[20 - 2] = L("Loop") + " again";
    LayOut({a, b, c});
    WriteDatabase({a, b, c}, {{"Aye", TextLine(1, 5), 3},
                              {"Bee", TextLine(2, 30), 51},
                              {"Cee", TextLine(3, 10), 5},
                              {"Loop", TextLine(3, 20), 2}});
  }
  // Whether the link at (row, column) is drawn selected.
  bool Selected(int row, int column) const { return AttrAt(row, column) == colour::kSelectedLink; }
  int Bells() const { return pc.recording_speaker().Bells(); }
  // The title of a nested window, empty for the document window.
  std::string Title() const {
    const std::string s = Cells(1, 7, 74);
    const auto open = s.find('\xB4');
    if (open == std::string::npos) return "";
    std::string inner = s.substr(open + 1, s.find('\xC3') - open - 1);
    inner.erase(0, inner.find_first_not_of(' '));
    return Trim(inner);
  }
};

TEST_F(PageLinksTest, FollowedPagesGoBackAndForwardToTheLineAndLinkLeftAt) {
  // A, with its second link (Bee) selected, then o: B at Bee's anchor.
  pc.Keys("\r").Ext(kRight).Keys("o").Wait(kSettle).Then([&] {
    EXPECT_EQ(Title(), "");
    EXPECT_EQ(TopLine(), 30);
    EXPECT_EQ(Trim(Cells(2, 2, 79)), "anchor Bee");
  });
  // In B the second link of line 33 (Cee), then o: C at its anchor.
  pc.Ext(kRight).Keys("o").Wait(kSettle).Then([&] {
    EXPECT_EQ(TopLine(), 10);
    EXPECT_EQ(Trim(Cells(2, 2, 79)), "anchor Cee");
  });
  pc.Ext(kDown).Keys("l").Wait(kSettle).Then([&] {
    EXPECT_EQ(TopLine(), 30);
    EXPECT_TRUE(Selected(5, 9)) << "Cee, as it was left";
    EXPECT_FALSE(Selected(5, 3));
  });
  pc.Keys("l").Wait(kSettle).Then([&] {
    EXPECT_EQ(TopLine(), 1);
    EXPECT_TRUE(Selected(3, 9)) << "Bee, as it was left";
    EXPECT_FALSE(Selected(3, 3));
    EXPECT_EQ(Bells(), 0);
  });
  // Nothing before the first page: the not-found signal, and A stays.
  pc.Keys("l").Wait(kSettle).Then([&] {
    EXPECT_EQ(Bells(), 1);
    EXPECT_EQ(TopLine(), 1);
  });
  // Forward twice, to C as it was left (one line down), then no further.
  pc.Keys("L").Wait(kSettle).Then([&] {
    EXPECT_EQ(TopLine(), 30);
    EXPECT_TRUE(Selected(5, 9));
  });
  pc.Ext(static_cast<uint8_t>(157)).Wait(kSettle).Then([&] { EXPECT_EQ(TopLine(), 11); });
  pc.Keys("L").Wait(kSettle).Then([&] {
    EXPECT_EQ(Bells(), 2);
    EXPECT_EQ(TopLine(), 11);
  });
  // Alt-Left is back too; a new page from there forgets the way forward.
  pc.Ext(static_cast<uint8_t>(155)).Wait(kSettle).Then([&] { EXPECT_EQ(TopLine(), 30); });
  pc.Ext(kLeft).Keys("o").Wait(kSettle).Then([&] {
    EXPECT_EQ(Trim(Cells(2, 2, 79)), "anchor Aye");
    EXPECT_EQ(TopLine(), 5);
  });
  pc.Keys("L").Wait(kSettle).Then([&] { EXPECT_EQ(Bells(), 3); });
  pc.Keys("l").Wait(kSettle).Then([&] {
    EXPECT_EQ(TopLine(), 30);
    EXPECT_TRUE(Selected(5, 3)) << "Aye, as it was left";
  });
  pc.Keys("\x1b\x1b");
  EXPECT_EQ(RunViewer(), 0);
  EXPECT_TRUE(pc.ScriptDone());
}

TEST_F(PageLinksTest, APageReachedThroughALinkIsInTheHistory) {
  pc.Keys("\r").Ext(kRight).Keys("o").Ext(kRight).Keys("o\x1b");
  pc.Ext(scan::kF4).Wait(kSettle).Then([&] {
    ASSERT_TRUE(PickShown());
    EXPECT_EQ(PickFooter(), "3 documents, newest first");
  });
  pc.Keys("\x1b\x1b");
  ASSERT_EQ(RunViewer(), 0);
  EXPECT_EQ(ReadFile("DOC.HIS"), "3 10\r\n2 30\r\n1 1\r\n");
}

TEST_F(PageLinksTest, ALinkOfANestedWindowFollowedAsAPageReplacesTheWindows) {
  // Bee's window (B from line 30) holds «Aye» «Cee» on its row 4.
  pc.Keys("\r").Ext(kRight).Keys("\r").Ext(kRight).Wait(kSettle).Then(
      [&] { EXPECT_EQ(Title(), "Link: BEE"); });
  pc.Keys("o").Wait(kSettle).Then([&] {
    EXPECT_EQ(Title(), "");
    EXPECT_EQ(Trim(Cells(2, 2, 79)), "anchor Cee");
    EXPECT_EQ(TopLine(), 10);
  });
  // Back comes to A's page, not to the window that was over it.
  pc.Keys("l").Wait(kSettle).Then([&] {
    EXPECT_EQ(Title(), "");
    EXPECT_EQ(TopLine(), 1);
    EXPECT_TRUE(Selected(3, 9));
  });
  pc.Keys("\x1b\x1b");
  EXPECT_EQ(RunViewer(), 0);
}

TEST_F(PageLinksTest, ALinkWithoutAPageGivesTheSignal) {
  Entry a = NumberedEntry("A", 25);
  a.lines[0] = L("Nowhere");
  WriteDatabase({a}, {{"Other", TextLine(1, 20), 2}});
  pc.Keys("\ro").Wait(kSettle).Then([&] {
    EXPECT_EQ(Bells(), 1);
    EXPECT_EQ(TopLine(), 1);
  });
  pc.Keys("\x1b\x1b");
  EXPECT_EQ(RunViewer(), 0);
}

TEST_F(PageLinksTest, NextAndPreviousLinkAnywherePageToTheLink) {
  Entry d = NumberedEntry("D", 100);
  d.lines[5 - 2] = "first " + L("Aye");
  d.lines[50 - 2] = L("Bee") + " " + L("Cee");
  d.lines[90 - 2] = "last " + L("Aye");
  WriteDatabase({d}, {{"Aye", TextLine(1, 3), 1}});
  struct Step {
    std::string key;
    int top;
    int row, column;  // of the selected link
    int bells;
  };
  const Step steps[] = {
      {"]", 41, 11, 3, 0},                     // line 50, whole pages on: 41 to 60
      {"]", 41, 11, 9, 0},                     // its second link, on the page
      {"]", 81, 11, 8, 0},                     // line 90 on the last page
      {"]", 81, 11, 8, 1},                     // none below
      {"[", 41, 11, 9, 1},                     // line 50's last link
      {"[", 41, 11, 3, 1}, {"[", 1, 6, 9, 1},  // line 5
      {"[", 1, 6, 9, 2},                       // none above
  };
  pc.Keys("\r");
  for (const Step& s : steps) {
    pc.Keys(s.key).Wait(kSettle).Then([&, s] {
      SCOPED_TRACE(s.key + " to line " + std::to_string(s.top));
      EXPECT_EQ(TopLine(), s.top);
      EXPECT_TRUE(Selected(s.row, s.column));
      EXPECT_EQ(Bells(), s.bells);
    });
  }
  pc.Keys("\x1b\x1b");
  EXPECT_EQ(RunViewer(), 0);
  EXPECT_TRUE(pc.ScriptDone());
}

TEST_F(PageLinksTest, F5InANestedWindowListsTheLinksToTheEntryOfItsAnchor) {
  // In A, F5 lists the links into A (to Aye); in Bee's window those into B.
  pc.Keys("\r").Ext(scan::kF5).Wait(kSettle).Then([&] {
    EXPECT_EQ(PickTitle(), "Links to A");
    EXPECT_EQ(PickFooter(), "2 links");
  });
  pc.Keys("\x1b").Ext(kRight).Keys("\r").Ext(scan::kF5).Wait(kSettle).Then([&] {
    EXPECT_EQ(PickTitle(), "Links to B");
    EXPECT_EQ(PickRows(), (std::vector<std::string>{"A" + std::string(39, ' ') + "Bee"}));
  });
  // The place chosen opens as a page: back returns to A as it was left.
  pc.Keys("\r").Wait(kSettle).Then([&] {
    EXPECT_FALSE(PickShown());
    EXPECT_EQ(Title(), "");
    EXPECT_EQ(TopLine(), 2);
    EXPECT_TRUE(Selected(2, 9));
  });
  pc.Keys("l").Wait(kSettle).Then([&] {
    EXPECT_EQ(TopLine(), 1);
    EXPECT_EQ(Bells(), 0);
  });
  pc.Keys("\x1b\x1b");
  EXPECT_EQ(RunViewer(), 0);
}

TEST_F(PageLinksTest, EnterAtTheDeepestWindowSignalsAndSaysHowToGoOn) {
  struct Case {
    const char* name;
    std::vector<std::string> settings;
    int bells;
  };
  const Case cases[] = {{"sound", {}, 1}, {"SOUND=OFF", {"SOUND=OFF"}, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteParams(2, c.settings);
    pc.recording_speaker().Clear();
    bool checked = false;
    // C's «Loop» opens Loop's window, which links to itself: 14 windows.
    pc.Ext(kDown).Ext(kDown).Keys("\r");
    for (int i = 0; i < 14; ++i) pc.Keys("\r");
    pc.Wait(kSettle).Then([&] {
      EXPECT_EQ(Cells(22, 36, 45), "\xB4Level 14\xC3");
      EXPECT_EQ(Bells(), 0);
    });
    pc.Keys("\r").Wait(kSettle).Then([&] {
      checked = true;
      EXPECT_EQ(Bells(), c.bells);
      EXPECT_NE(Row(11).find("Deepest window"), std::string::npos) << Row(11);
      EXPECT_NE(Row(12).find("o opens the link as a page"), std::string::npos) << Row(12);
    });
    // Any key closes the notice; o then follows the link as a page.
    pc.Keys("x").Wait(kSettle).Then([&] {
      EXPECT_EQ(Row(12).find("o opens"), std::string::npos);
      EXPECT_EQ(Cells(22, 36, 45), "\xB4Level 14\xC3");
    });
    pc.Keys("o").Wait(kSettle).Then([&] {
      EXPECT_EQ(Title(), "");
      EXPECT_EQ(TopLine(), 20);
    });
    pc.Keys("\x1b\x1b");
    EXPECT_EQ(RunViewer(), 0);
    EXPECT_TRUE(checked);
    pc.DropScript();
  }
}

TEST_F(PageLinksTest, SearchesInsideANestedWindowsLines) {
  // Bee's window: B's lines 30 to 80, its last page from line 61.
  pc.Keys("\r").Ext(kRight).Keys("\r");
  struct Step {
    std::string keys;
    std::string top;  // the window's first row
    int mark_row;     // 0: no mark
    int bells;
  };
  const Step steps[] = {
      {"/needle 5\r", "needle 50", 2, 0},
      {"n", "needle 51", 2, 0},
      {"N", "needle 50", 2, 0},
      {"/needle 75\r", "needle 61", 16, 0},  // on the window's last page
      {"n", "needle 61", 0, 1},              // the only one
      {"N", "needle 61", 0, 2},
      {"?needle 3\r", "needle 39", 2, 2},
      {"/nowhere\r", "needle 39", 0, 3},
  };
  for (const Step& s : steps) {
    pc.Keys(s.keys).Wait(kSettle).Then([&, s] {
      SCOPED_TRACE(s.keys);
      EXPECT_EQ(Title(), "Link: BEE");
      EXPECT_EQ(Trim(Cells(2, 2, 79)), s.top);
      if (s.mark_row > 0) {
        EXPECT_EQ(AttrAt(s.mark_row, 2), colour::kLink);
        EXPECT_EQ(AttrAt(s.mark_row, 11), colour::kText) << "only the hit is marked";
      }
      EXPECT_EQ(Bells(), s.bells);
    });
  }
  pc.Keys("\x1b\x1b\x1b");
  EXPECT_EQ(RunViewer(), 0);
  EXPECT_TRUE(pc.ScriptDone());
}

// --- The trail itself. ---

TEST(PageTrail, KeepsTheLastHundredStepsEachWay) {
  PageTrail trail;
  EXPECT_FALSE(trail.CanGoBack());
  for (int e = 1; e <= 150; ++e) trail.Leave({e, e, 0, 0});
  PagePlace here{151, 1, 0, 0};
  for (int e = 150; e > 150 - PageTrail::kSteps; --e) {
    ASSERT_TRUE(trail.CanGoBack());
    const PagePlace back = trail.Back(here);
    EXPECT_EQ(back.entry, e);
    here = back;
  }
  EXPECT_FALSE(trail.CanGoBack()) << "the oldest went";
  for (int e = 52; e <= 151; ++e) {
    ASSERT_TRUE(trail.CanGoForward());
    here = trail.Forward(here);
    EXPECT_EQ(here.entry, e);
  }
  EXPECT_FALSE(trail.CanGoForward());
  trail.Back(here);
  trail.Leave({7, 1, 0, 0});
  EXPECT_FALSE(trail.CanGoForward()) << "a new page forgets the way forward";
}

}  // namespace
}  // namespace talemo::testing_viewer
