// Links on the page and the nested windows they open: colours, selection by
// keys and mouse, sideways scrolling, nesting to the deepest level, closing,
// scrolling, and the batch-file and picture commands.
#include <gtest/gtest.h>

#include "viewer_fixture.h"

namespace talemo::testing_viewer {
namespace {

std::string L(const std::string& text) { return std::string(1, kOpen) + text + kClose; }

class NestedWindowTest : public ViewerTest {
 protected:
  // Entry T's page: row 2 "abcde«no»xyz«Sea Map»" (links 1, 2), row 3 the
  // commands and a lower-case link (3, 4, 5), row 4 a link without key (6),
  // row 5 a chain A -> B -> C (7), row 6 a window that links to itself (8).
  void SetUp() override {
    ViewerTest::SetUp();
    Entry t = NumberedEntry("T", 25);
    t.lines[0] = "abcde" + L("no") + "xyz" + L("Sea Map");
    t.lines[1] = L("SETUP.BAT") + " and " + L("PHOTO.GIF") + " and " + L("sea map");
    t.lines[2] = L("Other");
    t.lines[3] = L("A");
    t.lines[4] = L("Loop");
    Entry k = NumberedEntry("K", 40);
    k.lines[33 - 2] = "Window A " + L("B");
    k.lines[35 - 2] = "Window B " + L("x") + " " + L("C");
    k.lines[37 - 2] = "Window C";
    k.lines[39 - 2] = L("Loop") + " again";
    k.lines[32 - 2] = "Setup window";
    LayOut({t, k});
    WriteDatabase({t, k}, {{"Sea Map", TextLine(2, 2), 30},
                           {"SETUP.BAT", TextLine(2, 32), 3},
                           {"A", TextLine(2, 33), 5},
                           {"B", TextLine(2, 35), 3},
                           {"C", TextLine(2, 37), 2},
                           {"Loop", TextLine(2, 39), 2}});
  }
  // Opens entry T and selects link n with Right.
  void SelectLinkOf(int n) {
    pc.Keys("\r");
    for (int i = 1; i < n; ++i) pc.Ext(kRight);
  }
  // The title of a nested window (between the frame's brackets), empty for
  // the document window.
  std::string Title() const { return Bracketed(1); }
  // The level caption of a nested window, "Level n".
  std::string Caption() const { return Bracketed(22); }
  std::string Bracketed(int row) const {
    const std::string s = Cells(row, 7, 74);
    const auto open = s.find('\xB4');
    const auto close = s.find('\xC3', open == std::string::npos ? 0 : open);
    if (open == std::string::npos || close == std::string::npos) return "";
    std::string inner = s.substr(open + 1, close - open - 1);
    inner.erase(0, inner.find_first_not_of(' '));
    return Trim(inner);
  }
};

TEST_F(NestedWindowTest, LinksAreColouredAndTheFirstIsSelected) {
  pc.Keys("\r").Wait(kSettle).Then([&] {
    EXPECT_EQ(Cells(3, 8, 9), "no");
    EXPECT_EQ(AttrAt(3, 8), colour::kSelectedLink);
    EXPECT_EQ(AttrAt(3, 7), colour::kText);  // the open character
    EXPECT_EQ(AttrAt(3, 15), colour::kLink);
    EXPECT_EQ(AttrAt(5, 3), colour::kLink);
  });
  pc.Ext(kRight).Ext(kRight).Wait(kSettle).Then([&] {
    EXPECT_EQ(AttrAt(3, 8), colour::kLink);
    EXPECT_EQ(AttrAt(4, 3), colour::kSelectedLink);
  });
  pc.Ext(talemo::scan::kLeft).Wait(kSettle).Then([&] {
    EXPECT_EQ(AttrAt(3, 15), colour::kSelectedLink);
  });
  EXPECT_EQ(RunViewer(), std::nullopt);
  EXPECT_TRUE(pc.ScriptDone());
}

TEST_F(NestedWindowTest, EnterOpensTheKeysWindowAndEscBringsThePageBack) {
  std::string page;
  SelectLinkOf(2);
  pc.Wait(kSettle).Then([&] { page = ScreenText(pc.video()); });
  pc.Keys("\r").Wait(kSettle).Then([&] {
    EXPECT_EQ(Title(), "Link: SEAMAP");
    EXPECT_EQ(AttrAt(1, 35), colour::kLink);
    EXPECT_EQ(Cells(22, 37, 45), "\xB4Level 1\xC3");
    EXPECT_EQ(AttrAt(22, 37), colour::kDoc);
    EXPECT_EQ(Trim(Cells(2, 2, 79)), "Line 02 of K");  // the anchor line
    EXPECT_EQ(Trim(Cells(21, 2, 79)), "Line 21 of K");
    EXPECT_EQ(Cells(21, 80, 80), "\x19");
    EXPECT_EQ(AttrAt(21, 80), colour::kArrow);
    EXPECT_EQ(Cells(2, 1, 1), "\xB3");
  });
  pc.Keys("\x1b").Wait(kSettle).Then([&] { EXPECT_EQ(ScreenText(pc.video()), page); });
  // A lower-case link finds the same key.
  pc.Ext(kRight).Ext(kRight).Ext(kRight).Keys("\r").Wait(kSettle).Then(
      [&] { EXPECT_EQ(Title(), "Link: SEAMAP"); });
  EXPECT_EQ(RunViewer(), std::nullopt);
  EXPECT_TRUE(pc.ScriptDone());
}

TEST_F(NestedWindowTest, NestedWindowsScrollWithinTheirWindowOfLines) {
  struct Step {
    uint8_t key;
    int first_line;  // line of K on page row 1
    bool up, down;
  };
  const Step steps[] = {
      {kDown, 3, true, true},  {kEnd, 12, true, false},  {kDown, 12, true, false},
      {kUp, 11, true, true},   {kPgUp, 2, false, true},  {kPgDn, 12, true, false},
      {kHome, 2, false, true}, {kPgDn, 12, true, false}, {kUp, 11, true, true},
  };
  SelectLinkOf(2);
  pc.Keys("\r");
  for (const Step& s : steps) {
    pc.Ext(s.key).Wait(kSettle).Then([&, s] {
      char expected[32];
      std::snprintf(expected, sizeof expected, "Line %02d of K", s.first_line);
      EXPECT_EQ(Trim(Cells(2, 2, 79)), expected) << "key " << int(s.key);
      EXPECT_EQ(Cells(2, 1, 1), s.up ? "\x18" : "\xB3");
      EXPECT_EQ(Cells(21, 80, 80), s.down ? "\x19" : "\xB3");
    });
  }
  EXPECT_EQ(RunViewer(), std::nullopt);
  EXPECT_TRUE(pc.ScriptDone());
}

TEST_F(NestedWindowTest, SidewaysScrolledLinksAreShownAndClickedWhereTheyStand) {
  // FirstColumn 11: Sea Map (LinkColumn 15) stands at column 5, "no"
  // (LinkColumn 8) is not drawn.
  pc.Keys("\r\t\t").Wait(kSettle).Then([&] {
    EXPECT_EQ(Cells(3, 5, 11), "Sea Map");
    EXPECT_EQ(AttrAt(3, 5), colour::kLink);
    EXPECT_EQ(AttrAt(3, 2), colour::kText);
  });
  // A click where "no" would stand does nothing; one on Sea Map selects it,
  // a second click on it follows it.
  pc.Click(3, 1).Wait(kSettle).Then([&] { EXPECT_EQ(AttrAt(3, 5), colour::kLink); });
  pc.Click(3, 6).Wait(kSettle).Then([&] {
    EXPECT_EQ(AttrAt(3, 5), colour::kSelectedLink);
    EXPECT_EQ(Title(), "");
  });
  pc.Click(3, 11).Wait(kSettle).Then([&] { EXPECT_EQ(Title(), "Link: SEAMAP"); });
  EXPECT_EQ(RunViewer(), std::nullopt);
  EXPECT_TRUE(pc.ScriptDone());
}

TEST_F(NestedWindowTest, EachLevelKeepsItsSelectionWhenTheWindowAboveCloses) {
  SelectLinkOf(7);  // A
  pc.Keys("\r\r").Ext(kRight).Wait(kSettle).Then([&] {
    EXPECT_EQ(Title(), "Link: B");
    EXPECT_EQ(AttrAt(2, 16), colour::kSelectedLink);  // C at level 5
  });
  pc.Keys("\r").Wait(kSettle).Then([&] {
    EXPECT_EQ(Title(), "Link: C");
    EXPECT_EQ(Caption(), "Level 3");
  });
  pc.Keys("\x1b").Wait(kSettle).Then([&] {
    EXPECT_EQ(Title(), "Link: B");
    EXPECT_EQ(AttrAt(2, 16), colour::kSelectedLink);
    EXPECT_EQ(AttrAt(2, 12), colour::kLink);
  });
  pc.Keys("\r").Wait(kSettle).Then([&] { EXPECT_EQ(Title(), "Link: C"); });
  pc.Keys("\x1b\x1b").Wait(kSettle).Then([&] { EXPECT_EQ(Title(), "Link: A"); });
  EXPECT_EQ(RunViewer(), std::nullopt);
  EXPECT_TRUE(pc.ScriptDone());
}

TEST_F(NestedWindowTest, WindowsNestUpToLevelSeventeen) {
  SelectLinkOf(8);  // Loop, which links to itself
  for (int i = 0; i < 20; ++i) pc.Keys("\r");
  pc.Wait(kSettle).Then([&] {
    EXPECT_EQ(Title(), "Link: LOOP");
    EXPECT_EQ(Cells(22, 36, 45), "\xB4Level 14\xC3");
  });
  for (int i = 0; i < 14; ++i) pc.Keys("\x1b");
  pc.Wait(kSettle).Then([&] {
    EXPECT_EQ(Title(), "");
    EXPECT_EQ(Trim(Cells(7, 2, 79)), L("Loop"));
  });
  pc.Keys("\x1b\x1b");
  EXPECT_EQ(RunViewer(), 0);
  EXPECT_TRUE(pc.ScriptDone());
}

TEST_F(NestedWindowTest, ALinkWithoutKeyDoesNothing) {
  std::string page;
  SelectLinkOf(6);
  pc.Wait(kSettle).Then([&] { page = ScreenText(pc.video()); });
  pc.Keys("\r").Wait(kSettle).Then([&] {
    EXPECT_EQ(ScreenText(pc.video()), page);
    EXPECT_TRUE(pc.recording_speaker().Tones().empty());
    EXPECT_TRUE(pc.recording_shell().Lines().empty());
  });
  EXPECT_EQ(RunViewer(), std::nullopt);
  EXPECT_TRUE(pc.ScriptDone());
}

TEST_F(NestedWindowTest, ABatchLinkOpensItsWindowThenRunsTheBatchFileUntilEsc) {
  std::string window;
  pc.recording_shell().SetHandler([&](const CommandLine&, int* exit_code) {
    // The command runs on a cleared screen with a black border.
    EXPECT_EQ(Trim(Cells(2, 1, 80)), "");
    EXPECT_EQ(pc.video().Border(), 0);
    pc.video().SetBlink(false);
    *exit_code = 0;
    return 0;
  });
  SelectLinkOf(3);
  pc.Keys("\r").Wait(kSettle).Then([&] {
    EXPECT_EQ(Title(), "Link: SETUP.BAT");
    EXPECT_TRUE(pc.recording_shell().Lines().empty());
    window = ScreenText(pc.video());
  });
  pc.Keys("\r").Wait(kSettle).Then([&] {
    EXPECT_EQ(pc.recording_shell().Lines(), std::vector<std::string>{"SETUP.BAT"});
    EXPECT_EQ(ScreenText(pc.video()), window);
    EXPECT_EQ(pc.video().Border(), colour::kDocBorder);
    EXPECT_TRUE(pc.video().Blink());
  });
  pc.Keys("\r").Wait(kSettle).Then([&] { EXPECT_EQ(pc.recording_shell().Lines().size(), 2u); });
  // Esc closes the window and disarms: Enter follows the link again.
  pc.Keys("\x1b\r").Wait(kSettle).Then([&] {
    EXPECT_EQ(pc.recording_shell().Lines().size(), 2u);
    EXPECT_EQ(Title(), "Link: SETUP.BAT");
  });
  EXPECT_EQ(RunViewer(), std::nullopt);
  EXPECT_TRUE(pc.ScriptDone());
  EXPECT_TRUE(pc.recording_speaker().Tones().empty());
}

TEST_F(NestedWindowTest, APictureLinkWithoutKeyArmsThenShowsThePicture) {
  SelectLinkOf(4);
  pc.Keys("\r").Wait(kSettle).Then([&] {
    EXPECT_TRUE(pc.recording_shell().Lines().empty());
    EXPECT_EQ(Title(), "");
  });
  pc.Keys("\r").Wait(kSettle).Then([&] {
    EXPECT_EQ(pc.recording_shell().Lines(), std::vector<std::string>{"TAL_PIC>NUL PHOTO.GIF"});
    // Without a handler the program is not found: that is signalled.
    EXPECT_EQ(pc.recording_speaker().Tones(), (std::vector<Tone>{{1000, 2}, {500, 1}}));
  });
  EXPECT_EQ(RunViewer(), std::nullopt);
  EXPECT_TRUE(pc.ScriptDone());
}

TEST_F(NestedWindowTest, WithoutAKeyFileLinksAreNeitherColouredNorFollowed) {
  std::remove("DOC.KEY");
  std::string page;
  pc.Keys("\r").Wait(kSettle).Then([&] {
    EXPECT_EQ(AttrAt(3, 8), colour::kText);
    page = ScreenText(pc.video());
  });
  pc.Ext(kRight).Keys("\r").Wait(kSettle).Then([&] { EXPECT_EQ(ScreenText(pc.video()), page); });
  EXPECT_EQ(RunViewer(), std::nullopt);
  EXPECT_TRUE(pc.ScriptDone());
}

// The keys that belong to the top-level document do nothing in a nested
// window; auto-scroll steps the nested window itself and gives its title
// back.
TEST_F(NestedWindowTest, TopLevelKeysLeaveANestedWindowAloneAndAutoScrollStepsIt) {
  const std::string index = ReadFile("DOC.NDX");
  std::string window;
  SelectLinkOf(2);
  pc.Keys("\r").Wait(kSettle).Then([&] { window = ScreenText(pc.video()); });
  pc.Ext(talemo::scan::kF1)
      .Ext(talemo::scan::kF2)
      .Ext(talemo::scan::kAltM)
      .Ext(talemo::scan::kAltJ)
      .Ext(talemo::scan::kShiftTab)
      .Keys("\t7")
      .Wait(kSettle)
      .Then([&] {
        EXPECT_EQ(ScreenText(pc.video()), window);
        EXPECT_TRUE(pc.recording_speaker().Tones().empty());
      });
  pc.Ext(talemo::scan::kAltA).Wait(2.5).Then([&] {
    EXPECT_EQ(Trim(Cells(2, 2, 79)), "Line 03 of K");
  });
  pc.Keys("q").Wait(kSettle).Then([&] { EXPECT_EQ(Title(), "Link: SEAMAP"); });
  EXPECT_EQ(RunViewer(), std::nullopt);
  EXPECT_TRUE(pc.ScriptDone());
  EXPECT_EQ(ReadFile("DOC.NDX"), index);
}

}  // namespace
}  // namespace talemo::testing_viewer
