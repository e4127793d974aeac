// Start-up of the viewer: the command tail, TALEMO.TMP, and what a missing
// or damaged start-up file does.
#include "viewer/startup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "dialog/startup_file.h"
#include "tests/common/test_database.h"
#include "tests/viewer_list/list_fixture.h"
#include "viewer/viewer.h"

namespace talemo::testing_list {
namespace {

// Checks the start of the viewer from its two inputs, the command tail and TALEMO.TMP, up to the
// first list screen or the notice of a refused start. The tests of the tail and the parameters
// call the parsers directly and compare the fields they fill. The fixture's tests write their
// files first, then queue keys and checks on pc, and only then call Run, which plays them in
// order; the queue has to close with the Esc that ends the viewer. Tests of a refused start call
// TalOvlMain on a HeadlessPc of their own and read the notice from its top row.
struct TailCase {
  std::vector<std::string> args;
  std::string work, param_dir, title, home;
};

TEST(CommandTail, CutsFiveFieldsOfTheCapitalisedTail) {
  const TailCase cases[] = {
      {{"DATA\\MANUAL/X/C:\\TMP\\/MANUAL/C:\\DB\\MANUAL"},
       "DATA\\MANUAL",
       "C:\\TMP\\",
       "MANUAL",
       "C:\\DB\\MANUAL"},
      // Arguments are joined by single blanks; leading blanks go, a to z
      // become capitals, inner blanks of a field stay.
      {{"  data\\manual/x//my", "list/home"}, "DATA\\MANUAL", "", "MY LIST", "HOME"},
      {{"db/x"}, "DB", "", "", ""},
      {{}, "", "", "", ""},
      {{"a/b/ dir\\/t/h/extra"}, "A", " DIR\\", "T", "H"},
  };
  for (const TailCase& c : cases) {
    HeadlessPc pc;
    Viewer v(pc);
    const std::string tail = ViewerCommandTail(c.args);
    CutCommandTail(v.run, tail);
    // The tail's second field has no expectation here. A/B/ DIR\/T/H/EXTRA gives A, " DIR\", T and
    // H: B is passed over, and EXTRA, a sixth field, does not run into the home name.
    EXPECT_EQ(v.run.WorkName, c.work) << tail;
    EXPECT_EQ(v.run.ParamDir, c.param_dir) << tail;
    EXPECT_EQ(v.run.ListTitle, c.title) << tail;
    EXPECT_EQ(v.run.HomeName, c.home) << tail;
  }
}

TEST(StartupParams, ReadsNumbersAsAStreamThenThreeLines) {
  std::string numbers;
  for (int i = 1; i <= 26; ++i) {
    numbers += std::to_string(i);
    // The separators are mixed on purpose: 1,2,3 4,5,6, a line end, then 7,8,9 10 and so on.
    // Nothing follows 26, so each case adds the line end of its own kind.
    if (i < 26) numbers += i == 6 ? "\r\n" : (i % 3 == 0 ? " " : ",");
  }
  struct Case {
    std::string content;
    std::string info1, info2, saver;
  };
  const Case cases[] = {
      {numbers + "\r\nFirst\r\nSecond\r\nSAVER.EXE /X\r\n", "First", "Second", "SAVER.EXE /X"},
      {numbers + "\nFirst\nSecond\nSaver\n", "First", "Second", "Saver"},
      // Blanks before the comma and line ends before a number are skipped.
      {"1 ,2,3,4,5,6\n\n  7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26\n a \n\nc",
       " a ", "", "c"},
      // Missing text lines are empty.
      {numbers + "\n", "", "", ""},
  };
  for (const Case& c : cases) {
    StartupParams p;
    ASSERT_TRUE(ParseStartupParams(c.content, p)) << c.content;
    EXPECT_EQ(p.AutoScrollSeconds, 1);
    EXPECT_EQ(p.ListBorder, 2);
    // Each number equals its place in the file, so a wrong value shows which place was read
    // instead. Fields 6 and 7 stand on either side of the line end.
    EXPECT_EQ(p.MouseCursorMask, 6);
    EXPECT_EQ(p.ListColour, 7);
    EXPECT_EQ(p.DocColour, 24);
    EXPECT_EQ(p.LinkOpenChar, 25);
    EXPECT_EQ(p.LinkCloseChar, 26);
    // The line end after 26 closes the numbers and is not an empty first text line. In the third
    // case " a " keeps its blanks, the empty line after it is the second text, and "c" counts
    // without a line end.
    EXPECT_EQ(p.InfoLine1, c.info1);
    EXPECT_EQ(p.InfoLine2, c.info2);
    EXPECT_EQ(p.SaverCommand, c.saver);
  }
}

TEST(StartupParams, ShortFileFailsAndNonNumbersReadAsZero) {
  StartupParams p;
  // All 26 numbers must be there; three are too few, even on a line that is properly ended.
  EXPECT_FALSE(ParseStartupParams("1,2,3\r\n", p));
  EXPECT_FALSE(ParseStartupParams("", p));
  // x has no digits and gives 0, a sign is accepted, and 12abc gives 12 with the rest of the field
  // dropped, so the fifth number is still read from its own place.
  std::string text = "x,-3,+4,12abc";
  for (int i = 5; i <= 26; ++i) text += "," + std::to_string(i);
  ASSERT_TRUE(ParseStartupParams(text + "\r\n", p));
  EXPECT_EQ(p.AutoScrollSeconds, 0);
  EXPECT_EQ(p.ListBorder, -3);
  EXPECT_EQ(p.DocBorder, 4);
  EXPECT_EQ(p.IdleMinutes, 12);
}

// Fuzzing found an IdleMinutes of 307190464, whose 60 times overflowed
// the idle countdown; the minutes are brought into 0..60 as IDLE is.
TEST(StartupParams, IdleMinutesOutsideTheHourAreBroughtIn) {
  // The two ends differ: 61 comes down to 60, but -3 becomes 5 rather than 0, while a plain 0
  // stays 0. 307190464 times 60 is 18431427840, far above the 2147483647 of a 32-bit int.
  for (const auto& [field, minutes] : std::vector<std::pair<std::string, int>>{
           {"307190464", 60}, {"61", 60}, {"-3", 5}, {"0", 0}}) {
    std::string text = "2,1,1," + field;
    for (int i = 5; i <= 26; ++i) text += "," + std::to_string(i);
    StartupParams p;
    ASSERT_TRUE(ParseStartupParams(text + "\r\n", p));
    EXPECT_EQ(p.IdleMinutes, minutes) << field;
  }
}

class StartupTest : public ListTest {};

TEST_F(StartupTest, DosNamesFindFilesWhateverTheirCase) {
  testing_support::ScratchDirectory::Write("params/x");
  WriteParams("params/");
  std::filesystem::create_directories("data");
  WriteDatabase({"Alpha", "Beta"}, {}, "data/Manual");
  Check([&] {
    EXPECT_EQ(Trim(Cells(2, 2, 79)), "Alpha");
    EXPECT_EQ(Trim(Cells(3, 2, 79)), "Beta");
  });
  pc.Keys("\x1b");
  EXPECT_EQ(Run("data\\manual/x/PARAMS\\/Guide/data\\manual"), 0);
  EXPECT_NE(Row(1).find(" GUIDE "), std::string::npos) << Row(1);
}

TEST_F(StartupTest, TheListScreenAtStart) {
  WriteNumbered(3);
  pc.Keys("\x1b");
  ASSERT_EQ(Run(), 0);
  // Rows and columns count from 1 and both end columns are included: 3 to 16 are the 14 characters
  // of the counter. The screen is read after Run, so it must still stand once the viewer has
  // ended.
  EXPECT_EQ(Cells(1, 3, 16), "[   1 of 3   ]");
  EXPECT_EQ(Cells(1, 66, 78), "[    3 lines]");
  EXPECT_EQ(Attr(1, 3), colour::kList);
  EXPECT_EQ(Attr(1, 5), colour::kList);
  EXPECT_NE(Row(1).find(" LIST "), std::string::npos);
  EXPECT_EQ(Cells(24, 2, 1 + static_cast<int>(kListBar.size())), kListBar);
  EXPECT_EQ(Attr(24, 2), colour::kBarText);
  EXPECT_EQ(Attr(24, 80), colour::kBar);
  // Where char is signed, byte 218 would read as -38 and never equal 218, hence the cast.
  EXPECT_EQ(static_cast<unsigned char>(Cells(23, 1, 1)[0]), 218);  // the bar's frame
  EXPECT_EQ(static_cast<unsigned char>(Cells(22, 80, 80)[0]), 217);
  EXPECT_EQ(ListRows(), ListOf(1, 3));
  // Row 1 holds the frame's top line, so entry n of an unscrolled list stands on row n + 1.
  EXPECT_EQ(HighlightedRow(), 2);
  EXPECT_EQ(pc.video().Border(), colour::kListBorder);
  EXPECT_FALSE(pc.video().CursorVisible());
}

TEST_F(StartupTest, ATextWidthThatIsNoNumberReadsAs78) {
  // Entry 2's document is line 3 of the text file: found only when each
  // line is read as 78 bytes.
  std::vector<std::string> titles;
  for (int e = 1; e <= 3; ++e) titles.push_back(EntryTitle(e));
  WriteDatabase(titles, {{}, {"needle here"}, {}}, "DB", " x7");
  pc.Ext(scan::kF9).Keys("needle\r");
  Check([&] { EXPECT_EQ(HighlightedRow(), 3); });
  pc.Keys("\x1b");
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(pc.recording_speaker().Tones(), (std::vector<Tone>{{200, 2}}));
}

// One way to spoil a good set of files; damage runs after they are written, and notice is the
// whole text expected on the top row.
struct MissingCase {
  const char* what;
  std::function<void(ListTest&)> damage;
  std::string notice;
};

TEST_F(StartupTest, MissingOrShortFilesAreNamedAndEndTheRun) {
  const MissingCase cases[] = {
      {"parameter file", [](ListTest&) { std::filesystem::remove("TALEMO.TMP"); }, "TALEMO.TMP ?"},
      {"short parameter file",
       [](ListTest&) { testing_support::ScratchDirectory::Write("TALEMO.TMP", "1,2,3\r\n"); },
       "TALEMO.TMP ?"},
      {"index file", [](ListTest&) { std::filesystem::remove("DB.NDX"); }, "DB.NDX ?"},
      {"short index", [](ListTest&) { testing_support::ScratchDirectory::Write("DB.NDX", "abc"); },
       "DB.NDX ?"},
      {"text file", [](ListTest&) { std::filesystem::remove("DB"); }, "DB ?"},
      {"message file", [](ListTest&) { std::filesystem::remove("TAL_OVL.MSG"); }, "TAL_OVL.MSG ?"},
  };
  for (const MissingCase& c : cases) {
    // Every case starts from whole files, since the damage of the case before is still on disk.
    // Without this, a removed TALEMO.TMP would end the later runs before they reached their own
    // fault.
    WriteMessages();
    WriteParams();
    WriteNumbered(3);
    c.damage(*this);
    // A new PC for each case keeps the last notice from being read as this one's.
    HeadlessPc fresh;
    std::optional<int> status =
        fresh.Run([](Platform& p) { return TalOvlMain(p, {"DB/X//LIST/DB"}); });
    // An empty status must stop the test here, as the next line dereferences it.
    ASSERT_TRUE(status.has_value()) << c.what;
    EXPECT_NE(*status, 0) << c.what;
    std::string row1;
    // Char counts rows and columns from 0, unlike the fixture's Cells, so row 0 here is the
    // screen's row 1.
    for (int col = 0; col < 80; ++col)
      row1.push_back(static_cast<char>(fresh.video().Char(0, col)));
    EXPECT_EQ(Trim(row1), c.notice) << c.what;
  }
}

// A build killed between its last entry and the trailer leaves an index
// whose last record is an entry: the viewer refuses it, naming the file,
// rather than take the entry's title for a text width (78) and show every
// line shifted.
TEST_F(StartupTest, AnIndexWithoutItsTrailerIsRefused) {
  WriteMessages();
  WriteParams();
  WriteNumbered(4);
  // The cut comes after the whole database is written. Unlike the three bytes "abc" above, what
  // remains still holds entries, so the refusal has to come from what the last record is.
  testing_support::spoil::HostFile("DB.NDX", testing_support::spoil::CutTrailer);
  HeadlessPc fresh;
  std::optional<int> status =
      fresh.Run([](Platform& p) { return TalOvlMain(p, {"DB/X//LIST/DB"}); });
  ASSERT_TRUE(status.has_value());
  EXPECT_NE(*status, 0);
  std::string row1;
  for (int col = 0; col < 80; ++col) row1.push_back(static_cast<char>(fresh.video().Char(0, col)));
  EXPECT_EQ(Trim(row1), "DB.NDX ?");
}

TEST_F(StartupTest, AnIndexWithoutEntriesShowsAnEmptyList) {
  WriteDatabase({});
  // With no entry to act on, these keys and the click must leave the list as it was; the check
  // queued after them sees their joint effect.
  pc.Keys("\r").Ext(scan::kDown).Ext(scan::kEnd).Ext(scan::kF9).Ext(scan::kF10);
  ClickAt(5, 10);
  Check([&] {
    EXPECT_EQ(ListRows(), std::vector<std::string>(20));
    // 0 stands for no highlighted row, as the first entry would be on row 2.
    EXPECT_EQ(HighlightedRow(), 0);
    EXPECT_EQ(EntryField(), "   0");
    EXPECT_EQ(Cells(1, 8, 13), " of 0 ");
    EXPECT_EQ(Attr(24, 2), colour::kBarText);  // no window has opened
  });
  pc.Ext(scan::kAltH);
  Check([&] { EXPECT_EQ(Trim(Cells(12, 8, 75)), "list help 1"); });
  // The x closes the help, so that the Esc reaches the list and ends the run.
  pc.Keys("x").Keys("\x1b");
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(pc.recording_speaker().Tones().empty());
}

}  // namespace
}  // namespace talemo::testing_list
