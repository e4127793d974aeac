// The document window's tools: search, sideways indicators, bookmarks and
// auto-scroll.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "database/record_files.h"
#include "tests/common/faulty_files.h"
#include "tests/common/test_database.h"
#include "viewer_fixture.h"

namespace talemo::testing_viewer {
namespace {

const std::vector<Tone> kFound = {{200, 2}};
const std::vector<Tone> kNotFound = {{1000, 2}, {500, 1}};

class DocumentToolsTest : public ViewerTest {};

TEST_F(DocumentToolsTest, SearchHitsBecomeThePageTopOrTheirRowOnTheLastPage) {
  struct Case {
    const char* text;
    int top_line;
    int mark_row;
  };
  for (const Case& c : {Case{"LINE 40", 26, 16}, Case{"line 10", 10, 2}}) {
    SCOPED_TRACE(c.text);
    talemo::HeadlessPc run;
    WriteDatabase({NumberedEntry("T", 45)});
    run.Keys("\r").Ext(kF1).Keys(c.text).Keys("\r").Wait(kSettle).Then([&] {
      EXPECT_EQ(TopLine(), c.top_line);
      const std::string hit = c.text[0] == 'L' ? "Line 40" : "Line 10";
      EXPECT_EQ(Cells(c.mark_row, 2, 8), hit);
      EXPECT_EQ(AttrAt(c.mark_row, 2), colour::kLink);
      EXPECT_EQ(AttrAt(c.mark_row, 9), colour::kText);
    });
    EXPECT_EQ(RunViewerOn(run), std::nullopt);
    EXPECT_TRUE(run.ScriptDone());
  }
}

TEST_F(DocumentToolsTest, SearchWithoutHitKeepsThePageAndSoundsNotFound) {
  WriteDatabase({NumberedEntry("T", 45)});
  pc.Keys("\r").Ext(kDown).Ext(kF1).Keys("NOWHERE\r").Wait(kSettle).Then([&] {
    EXPECT_EQ(TopLine(), 2);
    EXPECT_EQ(PositionField(), "   21 of    45");
    EXPECT_EQ(pc.recording_speaker().Tones(), kNotFound);
  });
  EXPECT_EQ(RunViewer(), std::nullopt);
  EXPECT_TRUE(pc.ScriptDone());
}

TEST_F(DocumentToolsTest, F2TakesTheFullTextSearchOnceThenRepeatsBelowThePageTop) {
  WriteDatabase({NumberedEntry("T", 45), NumberedEntry("U", 3)});
  // F9 in the list searches all documents; Enter opens the one found.
  pc.Ext(talemo::scan::kF9)
      .Keys("line 1\r")
      .Wait(kSettle)
      .Keys("\r")
      .Ext(kF2)
      .Wait(kSettle)
      .Then([&] {
        EXPECT_EQ(TopLine(), 10);
        EXPECT_EQ(Cells(2, 2, 7), "Line 1");
        EXPECT_EQ(AttrAt(2, 2), colour::kLink);
      });
  pc.Ext(kF2).Wait(kSettle).Then([&] { EXPECT_EQ(TopLine(), 11); });
  EXPECT_EQ(RunViewer(), std::nullopt);
  EXPECT_TRUE(pc.ScriptDone());
}

TEST_F(DocumentToolsTest, SidewaysArrowsFollowTheLongestLineOfThePage) {
  Entry entry = NumberedEntry("T", 25);
  entry.lines[3] = std::string(94, 'x') + "y";  // 95 characters
  WriteDatabase({entry}, {}, 100);
  const std::string left = "\xB4\x1B\xC3", right = "\xB4\x1A\xC3", frame(3, '\xC4');
  pc.Keys("\r").Wait(kSettle).Then([&] {
    EXPECT_EQ(Cells(22, 3, 5), frame);
    EXPECT_EQ(Cells(22, 76, 78), right);
  });
  pc.Keys("\t\t\t").Wait(kSettle).Then([&] {
    EXPECT_EQ(Cells(22, 3, 5), left);
    EXPECT_EQ(Cells(22, 76, 78), right);
    EXPECT_EQ(Cells(6, 2, 79), std::string(78, 'x'));  // characters 16 to 93
  });
  pc.Keys("\t").Wait(kSettle).Then([&] {
    EXPECT_EQ(Cells(22, 3, 5), left);
    EXPECT_EQ(Cells(22, 76, 78), frame);
  });
  pc.Ext(talemo::scan::kShiftTab).Wait(kSettle).Then([&] { EXPECT_EQ(Cells(22, 76, 78), right); });
  pc.Keys("7").Wait(kSettle).Then([&] {
    EXPECT_EQ(Cells(22, 3, 5), frame);
    EXPECT_EQ(Trim(Cells(3, 2, 79)), "Line 02 of T");
  });
  EXPECT_EQ(RunViewer(), std::nullopt);
  EXPECT_TRUE(pc.ScriptDone());
}

// Lines wider than the window: what lies beyond column 79 stays out of
// sight instead of running on into the frame and the row below.
TEST_F(DocumentToolsTest, WideLinesKeepLinksAndMarksInsideTheWindow) {
  const auto link = [](const std::string& text) { return kOpen + text + kClose; };
  Entry entry = NumberedEntry("T", 25);
  entry.lines[0] = std::string(86, 'a') + link("Far");      // row 3, shown column 89
  entry.lines[2] = std::string(74, 'b') + link("Partial");  // row 5, shown column 77
  entry.lines[8] = std::string(89, 'c') + "zz";             // document line 10, column 90
  LayOut({entry});
  WriteDatabase({entry}, {{"FAR", TextLine(1, 2), 1}, {"PARTIAL", TextLine(1, 2), 1}}, 100);
  pc.Keys("\r").Wait(kSettle).Then([&] {
    EXPECT_EQ(Cells(3, 2, 79), std::string(78, 'a'));
    EXPECT_EQ(Cells(4, 2, 13), "Line 03 of T");
    EXPECT_EQ(AttrAt(4, 10), colour::kText);
    EXPECT_EQ(Cells(5, 77, 79), "Par");
    EXPECT_EQ(AttrAt(5, 77), colour::kLink);
    EXPECT_EQ(Row(6).substr(0, 4), "\xB3Lin");
    EXPECT_EQ(AttrAt(6, 2), colour::kText);
  });
  // The part in view is clickable.
  pc.Click(5, 79).Wait(kSettle).Then([&] { EXPECT_EQ(AttrAt(5, 77), colour::kSelectedLink); });
  // A hit beyond the view: the last page, the hit's row 6, nothing on row 7.
  pc.Ext(kF1).Keys("zz\r").Wait(kSettle).Then([&] {
    EXPECT_EQ(TopLine(), 6);
    EXPECT_EQ(Cells(6, 2, 79), std::string(78, 'c'));
    EXPECT_EQ(AttrAt(6, 79), colour::kText);
    EXPECT_EQ(Cells(7, 2, 13), "Line 11 of T");
    EXPECT_EQ(AttrAt(7, 11), colour::kText);
  });
  // Sideways, the hit's characters come into view (the mark is the next
  // redraw's only, and that was the first Tab's).
  pc.Ext(kF1).Keys("zz\r\t\t\t").Wait(kSettle).Then([&] {
    EXPECT_EQ(Cells(6, 76, 77), "zz");  // characters 90, 91 from FirstColumn 16
  });
  // From FirstColumn 91 only the hit's last character is in view.
  pc.Keys("7" + std::string(18, '\t')).Ext(kF1).Keys("zz\r").Wait(kSettle).Then([&] {
    EXPECT_EQ(Cells(6, 2, 3), "z ");
    EXPECT_EQ(AttrAt(6, 2), colour::kLink);
    EXPECT_EQ(AttrAt(6, 3), colour::kText);
  });
  EXPECT_EQ(RunViewer(), std::nullopt);
  EXPECT_TRUE(pc.ScriptDone());
}

class BookmarkTest : public ViewerTest {
 protected:
  void SetUp() override {
    ViewerTest::SetUp();
    WriteDatabase({NumberedEntry("S", 5), NumberedEntry("T", 60)});
  }
  // Opens entry 2, puts line 31 at the top of the page and sets the
  // bookmark there.
  void MarkLine31(talemo::HeadlessPc& on) {
    on.Ext(kDown).Wait(kSettle).Keys("\r").Ext(kPgDn);
    for (int i = 0; i < 10; ++i) on.Ext(kDown);
    on.Ext(kAltM).Wait(kSettle);
  }
  int16_t StoredBookmark(const std::string& file, int record) const {
    return testing_support::BookmarkOf(ReadFile(file), record);
  }
};

TEST_F(BookmarkTest, TheBookmarkSurvivesARestartAndChangesOnlyItsRecord) {
  const std::string before = ReadFile("DOC.NDX");
  MarkLine31(pc);
  pc.Ext(kHome).Ext(kAltJ).Wait(kSettle).Then([&] { EXPECT_EQ(TopLine(), 31); });
  EXPECT_EQ(RunViewer(), std::nullopt);
  EXPECT_EQ(pc.recording_speaker().Tones(), kFound);
  const std::string after = ReadFile("DOC.NDX");
  ASSERT_EQ(after.size(), before.size());
  EXPECT_EQ(StoredBookmark("DOC.NDX", 2), 31);
  EXPECT_EQ(after, testing_support::WithBookmark(before, 2, 31));

  talemo::HeadlessPc again;
  again.Ext(kDown).Wait(kSettle).Keys("\r").Ext(kAltJ).Wait(kSettle).Then(
      [&] { EXPECT_EQ(TopLine(), 31); });
  EXPECT_EQ(RunViewerOn(again), std::nullopt);
  EXPECT_TRUE(again.ScriptDone());
}

TEST_F(BookmarkTest, TheSecondIndexFileIsWrittenOnlyWhenItHoldsTheRecord) {
  const std::string index = ReadFile("DOC.NDX");
  struct Case {
    const char* name;
    std::string home_content;  // empty: no such file
    bool written;
  };
  const Case cases[] = {
      {"holds the record", index, true},
      {"missing", "", false},
      {"too short", index.substr(0, index_layout::kRecordSize + 40), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::remove("HOME.NDX");
    if (!c.home_content.empty()) {
      std::FILE* f = std::fopen("HOME.NDX", "wb");
      std::fwrite(c.home_content.data(), 1, c.home_content.size(), f);
      std::fclose(f);
    }
    talemo::HeadlessPc run;
    MarkLine31(run);
    EXPECT_EQ(RunViewerOn(run, "HOME"), std::nullopt);
    EXPECT_EQ(run.recording_speaker().Tones(), kFound);
    if (c.home_content.empty()) {
      EXPECT_FALSE(std::ifstream("HOME.NDX").good());
    } else if (c.written) {
      EXPECT_EQ(ReadFile("HOME.NDX"), ReadFile("DOC.NDX"));
    } else {
      EXPECT_EQ(ReadFile("HOME.NDX"), c.home_content);
    }
  }
}

// A rebuild while the viewer is open puts other entries into the index: a
// bookmark set then writes nothing into it (the old record would overwrite
// the new entry's title and lines), says that the database changed, and
// the viewer's own copy gets only its two bytes.
TEST_F(BookmarkTest, ABookmarkAfterARebuildWritesNothingIntoTheNewIndex) {
  const std::string index = ReadFile("DOC.NDX");
  std::FILE* f = std::fopen("HOME.NDX", "wb");
  std::fwrite(index.data(), 1, index.size(), f);
  std::fclose(f);
  // Other entries, the first one longer: a record whose bookmark the
  // viewer would write now holds another entry.
  testing_support::TestDatabase rebuilt;
  rebuilt.AddRecord({"S", 1, 5, 1, 0}).AddRecord({"New two", 6, 2, 1, 0});
  rebuilt.AddRecord({"T", 8, 60, 1, 0}).Width(20);
  std::string after_rebuild;
  pc.Ext(kDown).Wait(kSettle).Keys("\r").Wait(kSettle).Then([&] {
    ASSERT_TRUE(rebuilt.WriteIndex(pc.host_files(), "HOME.NDX").ok());
    after_rebuild = ReadFile("HOME.NDX");
  });
  pc.Ext(kPgDn);
  for (int i = 0; i < 10; ++i) pc.Ext(kDown);
  pc.Ext(kAltM).Wait(kSettle).Then([&] {
    EXPECT_NE(Row(11).find("Database changed"), std::string::npos) << Row(11);
    EXPECT_NE(Row(12).find("HOME.NDX"), std::string::npos) << Row(12);
  });
  EXPECT_EQ(RunViewer("HOME"), std::nullopt);
  EXPECT_EQ(pc.recording_speaker().Tones(), kNotFound);
  EXPECT_EQ(ReadFile("HOME.NDX"), after_rebuild);
  EXPECT_EQ(ReadFile("DOC.NDX"), testing_support::WithBookmark(index, 2, 31));
}

// The names in the command tail are host paths: a database in proj/ beside
// a PROJ/ keeps its bookmark and its history in proj/.
TEST_F(BookmarkTest, TheLetterCaseOfAHostPathIsKept) {
  const std::string index = ReadFile("DOC.NDX");
  for (const char* dir : {"proj", "PROJ"}) {
    std::filesystem::create_directory(dir);
    std::FILE* f = std::fopen((std::string(dir) + "/DB.NDX").c_str(), "wb");
    std::fwrite(index.data(), 1, index.size(), f);
    std::fclose(f);
  }
  MarkLine31(pc);
  pc.Keys("\x1b\x1b");  // the history is written as the document is left
  EXPECT_EQ(RunViewer("proj\\DB"), 0);
  EXPECT_EQ(StoredBookmark("proj/DB.NDX", 2), 31);
  EXPECT_EQ(ReadFile("PROJ/DB.NDX"), index);
  EXPECT_TRUE(std::filesystem::exists("proj/DB.HIS"));
  EXPECT_FALSE(std::filesystem::exists("PROJ/DB.HIS"));
}

TEST_F(BookmarkTest, AFailedWriteSoundsNotFound) {
  talemo::testing_support::ReadOnlyFiles files(pc.host_files(), ".NDX");  // the index files
  pc.SetFiles(&files);
  const std::string before = ReadFile("DOC.NDX");
  MarkLine31(pc);
  EXPECT_EQ(RunViewer(), std::nullopt);
  EXPECT_EQ(pc.recording_speaker().Tones(), kNotFound);
  EXPECT_EQ(ReadFile("DOC.NDX"), before);
}

class AutoScrollTest : public ViewerTest {};

TEST_F(AutoScrollTest, StepsEveryIntervalAndPlusMinusChangeIt) {
  WriteParams(1);
  WriteDatabase({NumberedEntry("T", 45)});
  pc.virtual_clock().SetTime(12, 0, 0);
  int label_column = 0;
  pc.Keys("\r").Ext(kAltA).Wait(0.3).Then([&] {
    EXPECT_EQ(TopLine(), 1);
    const std::string label = "[Auto 1]";
    label_column = 40 - static_cast<int>(label.size()) / 2;
    EXPECT_EQ(Cells(1, label_column, label_column + 7), label);
    EXPECT_EQ(AttrAt(1, label_column), colour::kFrame);
  });
  pc.Wait(1.0).Then([&] { EXPECT_EQ(TopLine(), 2); });
  // "-" does not go below 1.
  pc.Keys("-").Wait(1.0).Then([&] { EXPECT_EQ(TopLine(), 3); });
  pc.Keys("++").Wait(1.0).Then([&] {
    EXPECT_EQ(TopLine(), 4);  // the step that was already counting down
    EXPECT_EQ(Cells(1, label_column, label_column + 7), "[Auto 3]");
  });
  pc.Wait(2.0).Then([&] { EXPECT_EQ(TopLine(), 4); });
  pc.Wait(1.0).Then([&] { EXPECT_EQ(TopLine(), 5); });
  // An ordinary key ends it and is used up: the window stays open.
  pc.Keys("\x1b").Wait(kSettle).Then([&] {
    EXPECT_EQ(Cells(1, label_column, label_column + 7), std::string(8, '\xC4'));
    EXPECT_EQ(AttrAt(1, label_column), colour::kFrame);
  });
  pc.Wait(3.0).Then([&] {
    EXPECT_EQ(TopLine(), 5);
    EXPECT_EQ(PositionField(), "   24 of    45");
  });
  EXPECT_EQ(RunViewer(), std::nullopt);
  EXPECT_TRUE(pc.ScriptDone());
}

// "-" from 10 to 9 seconds shortens the label by one character: the old
// label must not show through, neither beside the new one nor in the frame
// once auto-scroll ends; in a nested window the title comes back whole.
TEST_F(AutoScrollTest, AShorterLabelLeavesNoTraceInTheFrame) {
  WriteParams(10);
  WriteDatabase({NumberedEntry("T", 45)});
  pc.virtual_clock().SetTime(12, 0, 0);
  // "[Auto 10]" and "[Auto 9]" both start at column 36.
  pc.Keys("\r").Ext(kAltA).Keys("-").Wait(10.5).Then([&] {
    EXPECT_EQ(TopLine(), 2);
    EXPECT_EQ(Cells(1, 36, 44), "[Auto 9]\xC4");
  });
  pc.Keys("x").Wait(kSettle).Then([&] { EXPECT_EQ(Cells(1, 6, 75), std::string(70, '\xC4')); });
  EXPECT_EQ(RunViewer(), std::nullopt);
  EXPECT_TRUE(pc.ScriptDone());
}

}  // namespace
}  // namespace talemo::testing_viewer
