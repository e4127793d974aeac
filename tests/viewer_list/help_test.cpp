// The help screen by window level, its date and running clock, its mouse
// commands, and the prompt dialog's geometry.
#include "viewer/help.h"

#include <gtest/gtest.h>

#include "tests/viewer_list/list_fixture.h"

namespace talemo::testing_list {
namespace {

// Checks the help screen and the prompt in two ways. The HelpTest cases call ShowHelp and AskText
// directly on a viewer state of their own, with windows opened to the level wanted; the ListTest
// cases run the whole viewer and reach the help by Alt-H. In both, keys, clicks and checks are
// queued before the call, since the call returns only when the help or prompt has closed. A check
// queued ahead of the closing key therefore sees the window still open.
constexpr unsigned char kShade = 176;

// A viewer state with the fixture's messages and colours, for calling the
// help screen and the prompt directly at any level.
class HelpTest : public ListTest {
 protected:
  // Each help text carries its own message number, so a row on the screen tells which message was
  // put there.
  HelpTest() : v(pc) {
    v.run.messages[16] = kHelpBottom;
    for (int n = 1; n <= 15; ++n) v.run.messages[n] = "help " + std::to_string(n);
    v.run.messages[26] = "Free memory:";
    StartupParams& p = v.run.params;
    p.FrameColour = colour::kFrame;
    p.BarTextColour = colour::kBarText;
    p.GlyphColour = colour::kGlyph;
    p.InfoColour = colour::kInfo;
    p.NoteColour = colour::kNote;
    p.DialogColour = colour::kDialog;
    p.DocBorder = colour::kDocBorder;
    p.InfoLine1 = "Info one";
    p.InfoLine2 = "Info two";
    p.IdleMinutes = 5;
    v.windows.mouse = -1;
  }
  // The windows are closed and opened anew for each call, so a level left by an earlier call does
  // not matter. The result 0 is reached only after ShowHelp has returned.
  std::optional<int> Help(int level) {
    OpenWindowsTo(v, level);
    return pc.Run([&](Platform&) {
      (void)ShowHelp(v.pc, v.run, v.windows);
      return 0;
    });
  }
  Viewer v;
};

// Rows count from 1. The box encloses its lines: six messages from row 12 end at 17, between the
// borders at 11 and 18. Two levels below the document five messages end at row 16, and the free
// memory takes row 17.
struct LevelCase {
  int level;  // of the window that calls the help
  int box_top, box_bottom, first_row;
  std::vector<int> messages;
  bool free_memory;
};

TEST_F(HelpTest, HelpLinesByLevel) {
  const LevelCase cases[] = {
      {kListLevel, 11, 18, 12, {1, 2, 3, 4, 5, 6}, false},
      {kDocumentLevel, 10, 20, 11, {7, 8, 9, 10, 11, 12, 13, 14, 15}, false},
      {kDocumentLevel + 2, 11, 18, 12, {11, 12, 13, 14, 15}, true},
  };
  for (const LevelCase& c : cases) {
    const std::string before = ScreenText(pc.video());
    // Each case starts with the list's border colour, so the document's colour seen in the first
    // case must have been set by the help screen.
    pc.video().SetBorder(colour::kListBorder);
    pc.Then([&] {
      // The help takes one window above its caller; the level checked after the call shows that it
      // gave it back.
      EXPECT_EQ(v.windows.Level(), c.level + 1);
      EXPECT_EQ(static_cast<unsigned char>(Cells(2, 2, 2)[0]), kShade);
      EXPECT_EQ(Attr(2, 2), colour::kFrame);
      // 218 and 217 are the upper left and lower right corners in CP437. The cast is needed
      // because a plain char may be signed, and such a glyph would then compare as negative.
      EXPECT_EQ(static_cast<unsigned char>(Cells(c.box_top, 6, 6)[0]), 218) << c.level;
      EXPECT_EQ(static_cast<unsigned char>(Cells(c.box_bottom, 77, 77)[0]), 217) << c.level;
      for (std::size_t i = 0; i < c.messages.size(); ++i) {
        const int row = c.first_row + static_cast<int>(i);
        EXPECT_EQ(Trim(Cells(row, 8, 75)), "help " + std::to_string(c.messages[i])) << row;
        EXPECT_EQ(Attr(row, 8), colour::kBarText);
      }
      if (c.free_memory) {
        EXPECT_EQ(Cells(17, 8, 20), "Free memory: ");
        // The amount is not fixed, so it need only be a number above 0.
        EXPECT_GT(std::stol(Trim(Cells(17, 21, 40))), 0);
      }
      EXPECT_EQ(pc.video().Border(),
                c.level == kListLevel ? colour::kDocBorder : colour::kListBorder);
      EXPECT_EQ(Cells(24, 34, 46), kHelpBottom);
      EXPECT_EQ(Attr(24, 34), colour::kGlyph);
      EXPECT_EQ(Cells(4, 35, 42), "Info one");
      EXPECT_EQ(Attr(4, 35), colour::kNote);
      EXPECT_EQ(Cells(6, 24, 31), "Info two");
      EXPECT_EQ(Attr(6, 24), colour::kInfo);
      EXPECT_EQ(static_cast<unsigned char>(Cells(3, 17, 17)[0]), 218);
      // The shadows fall one row down and two columns to the left.
      EXPECT_EQ(Attr(4, 15), 8) << "shadow of the information box";
      EXPECT_EQ(Attr(c.box_top + 1, 4), 8) << "shadow of the help box";
    });
    pc.Keys("x");
    EXPECT_EQ(Help(c.level), 0);
    EXPECT_EQ(v.windows.Level(), c.level);
    EXPECT_EQ(ScreenText(pc.video()), before) << "the screen below comes back";
  }
}

TEST_F(HelpTest, DateAndRunningClock) {
  pc.virtual_clock().SetDate({1999, 12, 25, 6});
  pc.virtual_clock().SetTime(23, 59, 58);
  pc.Then([&] {
    EXPECT_EQ(Cells(4, 18, 26), "25-Dec-99");
    EXPECT_EQ(Attr(4, 18), colour::kInfo);
    EXPECT_EQ(Cells(4, 60, 67), "23:59:58");
  });
  // One and a half seconds after 23:59:58 the clock is halfway through 23:59:59, clear of both the
  // tick before and midnight.
  pc.Wait(1.5).Then([&] { EXPECT_EQ(Cells(4, 60, 67), "23:59:59"); });
  pc.Keys("x");
  EXPECT_EQ(Help(kListLevel), 0);
  // A day of one digit gets a leading zero, and the year shows its last two digits.
  pc.virtual_clock().SetDate({2004, 3, 7, 0});
  pc.Then([&] { EXPECT_EQ(Cells(4, 18, 26), "07-Mar-04"); }).Keys("x");
  EXPECT_EQ(Help(kListLevel), 0);
}

TEST_F(HelpTest, MouseOnTheHelpScreen) {
  // From the list a left click does nothing; a right click closes.
  ClickAt(12, 20);
  pc.Then([&] { EXPECT_EQ(v.windows.Level(), kListLevel + 1); });
  ClickAt(5, 5, MouseDriver::kRight);
  EXPECT_EQ(Help(kListLevel), 0);
  EXPECT_EQ(v.windows.Level(), kListLevel);
  // From the document window a left click off the command lines closes it
  // without a command.
  ClickAt(17, 20);
  EXPECT_EQ(Help(kDocumentLevel), 0);
  ClickAt(12, 43);
  EXPECT_EQ(Help(kDocumentLevel), 0);
  EXPECT_EQ(v.windows.Level(), kDocumentLevel);
  EXPECT_TRUE(pc.memory_printer().Output().empty());
}

// The width is that of the whole box, and the field leaves two columns free at each side: width 40
// gives columns 22 to 61 and a field of 36, from 24 to 59.
struct AskCase {
  int width;
  int left, right;  // the box
  int field_first, field_last;
};

TEST_F(HelpTest, AskTextGeometryAndAnswer) {
  const AskCase cases[] = {{40, 22, 61, 24, 59}, {20, 32, 51, 34, 49}};
  for (const AskCase& c : cases) {
    OpenWindowsTo(v, kListLevel);
    std::string answer;
    pc.Then([&] {
      EXPECT_EQ(v.windows.Level(), kListLevel + 1);
      EXPECT_EQ(static_cast<unsigned char>(Cells(11, c.left, c.left)[0]), 219) << c.width;
      EXPECT_EQ(static_cast<unsigned char>(Cells(13, c.right, c.right)[0]), 219) << c.width;
      EXPECT_NE(static_cast<unsigned char>(Cells(12, c.right + 1, c.right + 1)[0]), 219);
      EXPECT_NE(Cells(11, c.left, c.right).find("Ask"), std::string::npos);
      EXPECT_EQ(Cells(12, c.field_first, c.field_last),
                std::string(static_cast<std::size_t>(c.field_last - c.field_first + 1), '_'));
      EXPECT_NE(Cells(12, c.field_first - 1, c.field_first - 1), "_");
      EXPECT_NE(Cells(12, c.field_last + 1, c.field_last + 1), "_");
      EXPECT_EQ(Attr(12, c.field_first), colour::kDialog);
      EXPECT_EQ(Attr(12, c.left - 1), 8) << "shadow";
    });
    // The blanks around the text are cut from the answer, the one inside it stays.
    pc.Keys("  sea map \r");
    ASSERT_EQ(pc.Run([&](Platform&) {
      answer = AskText("Ask", c.width, v.pc, v.run, v.windows);
      return 0;
    }),
              0);
    EXPECT_EQ(answer, "sea map");
    EXPECT_EQ(v.windows.Level(), kListLevel);
    EXPECT_FALSE(pc.video().CursorVisible());
  }
}

// Runs the viewer twice over the same database, first without message 29 and then with it, and
// compares the rows around the free line. The clock's row is left out because it may differ
// between the runs.
TEST_F(ListTest, TheKeysOfLessAndManFillTheHelpScreensFreeLine) {
  WriteNumbered(30, 25);
  // Rows 1 to 25 but the clock's (4) and the key line's (5).
  auto other_rows = [this] {
    std::vector<std::string> rows;
    for (int r = 1; r <= 25; ++r) {
      if (r != 4 && r != 5) rows.push_back(ScreenRow(pc.video(), r));
    }
    return rows;
  };
  std::vector<std::string> without, with;
  pc.Ext(scan::kAltH);
  Check([&] {
    without = other_rows();
    EXPECT_EQ(Cells(5, 18, 67), std::string(50, '\0'));  // the box's fill
  });
  pc.Keys("x\x1b");
  ASSERT_EQ(Run(), 0);
  pc.DropScript();

  // The first text is the usual message 3, so that the other rows stay comparable. The second has
  // 15 + 60 = 75 characters; the box takes 50, which leaves 35 of the dots.
  WriteMessages("list help 3", "q Esc  j k line" + std::string(60, '.'));
  pc.Ext(scan::kAltH);
  Check([&] {
    with = other_rows();
    // The information box's middle row, cut to the box.
    EXPECT_EQ(Cells(5, 18, 67), "q Esc  j k line" + std::string(35, '.'));
    EXPECT_EQ(Cells(5, 68, 68), Cells(6, 68, 68)) << "the frame stays";
  });
  // The document's help screen shows it too.
  pc.Keys("x\r").Ext(scan::kAltH);
  Check([&] { EXPECT_EQ(Cells(5, 18, 32), "q Esc  j k line"); });
  pc.Keys("x\x1b\x1b");
  ASSERT_EQ(Run(), 0);
  EXPECT_EQ(with, without) << "nothing else on the help screen changes";
  // The whole list is compared: one warning in all, though two help screens showed the line.
  EXPECT_EQ(pc.Reports(), std::vector<std::string>{"TAL_OVL.MSG:29: warning: message 29 is shown "
                                                   "cut to 50 characters, the help screen's free "
                                                   "line"});
}

TEST_F(ListTest, LongHelpLinesAreCutTo68) {
  // 80 characters for a box whose text runs from column 8 to 75, so the twelve of "b" must go.
  // Message 3 is the list help's third line, at row 14.
  WriteMessages(std::string(68, 'a') + std::string(12, 'b'));
  WriteNumbered(3);
  pc.Ext(scan::kAltH);
  Check([&] {
    EXPECT_EQ(Cells(14, 8, 75), std::string(68, 'a'));
    EXPECT_NE(Cells(14, 76, 76), "b");
  });
  pc.Keys("x");
  Check([&] { EXPECT_EQ(pc.video().Border(), colour::kListBorder); });
  pc.Keys("\x1b");
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(pc.Reports(), std::vector<std::string>{"TAL_OVL.MSG:3: warning: message 3 is cut to "
                                                   "68 characters, the help boxes' width"});
}

// The click falls on the row of message 12, and the printer's output shows that a command ran. Two
// Escs then suffice to leave the document and the list, as the click has closed the help.
TEST_F(ListTest, HelpFromTheDocumentPrintsOnAClick) {
  WriteNumbered(3, 5);
  pc.Keys("\r").Ext(scan::kAltH);
  Check([&] { EXPECT_EQ(Trim(Cells(16, 8, 75)), "doc help 12"); });
  ClickAt(16, 20);
  Check([&] { EXPECT_FALSE(pc.memory_printer().Output().empty()); });
  pc.Keys("\x1b\x1b");
  EXPECT_EQ(Run(), 0);
}

}  // namespace
}  // namespace talemo::testing_list
