// A topic given at start (by title, by the start of a title, by anchor, or
// not found), exports into the directory where the user started, and a
// bookmark that cannot be written saying so.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <functional>

#include "tests/common/faulty_files.h"
#include "tests/viewer_doc/viewer_fixture.h"

namespace talemo::testing_viewer {
namespace {

class StartTopicTest : public ViewerTest {
 protected:
  void SetUp() override {
    ViewerTest::SetUp();
    Entry sort = NumberedEntry("sort", 30);
    sort.lines[20] = "Line 22: the anchor Keys here";
    // A title that starts with "sort" comes before the one that is "sort".
    const std::vector<Entry> entries = {NumberedEntry("chmod", 5), NumberedEntry("sortkeys", 3),
                                        NumberedEntry("sort", 4), sort};
    LayOut(entries);
    WriteDatabase(entries, {{"Sort keys", TextLine(4, 22), 6}});
  }
  // The list window's title row shows the current entry's number.
  std::string EntryField() const { return Cells(1, 4, 7); }
};

TEST_F(StartTopicTest, TheTopicOpensItsEntry) {
  struct Case {
    const char* topic;
    const char* title;         // the document's first line
    const char* nested_title;  // empty: no nested window
  };
  const Case cases[] = {
      {"SORT", "sort", ""},               // the same in capitals, before a longer title
      {"chm", "chmod", ""},               // the start of a title
      {"sort keys", "sort", "SORTKEYS"},  // no title: the anchor, in key form
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.topic);
    WriteParams(2, {std::string("TOPIC=") + c.topic});
    talemo::HeadlessPc run;
    bool checked = false;
    run.Wait(kSettle).Then([&] {
      checked = true;
      if (*c.nested_title == 0) {
        EXPECT_EQ(Trim(Cells(2, 2, 79)), c.title);
      } else {
        EXPECT_NE(Row(1).find(std::string("Link: ") + c.nested_title), std::string::npos) << Row(1);
        EXPECT_EQ(Trim(Cells(2, 2, 79)), "Line 22: the anchor Keys here");
      }
    });
    // Esc goes back level by level, as after Enter.
    if (*c.nested_title != 0) run.Keys("\x1b");
    run.Keys("\x1b").Wait(kSettle).Then(
        [&] { EXPECT_NE(Row(24).find("list bar"), std::string::npos); });
    run.Keys("\x1b");
    EXPECT_EQ(RunViewerOn(run), 0);
    EXPECT_TRUE(checked);
    EXPECT_TRUE(run.recording_speaker().Tones().empty());
  }
}

// NAME:ENTRY:LINE as TALEMO -K prints a hit: the entry opens with that
// line of its document at the top of the page.
TEST_F(StartTopicTest, AnEntryOpensWithItsLineAtTheTop) {
  struct Case {
    std::vector<std::string> settings;
    const char* top;  // the page's first row
  };
  const Case cases[] = {
      {{"ENTRY=4", "LINE=7"}, "Line 07 of sort"},
      {{"ENTRY=2"}, "sortkeys"},
      // The last page is a whole page, as when the document is scrolled.
      {{"ENTRY=4", "LINE=25"}, "Line 11 of sort"},
      {{"ENTRY=2", "LINE=3"}, "sortkeys"},
      {{"ENTRY=1", "TOPIC=sort"}, "chmod"},  // the entry before the topic
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.top);
    WriteParams(2, c.settings);
    talemo::HeadlessPc run;
    bool checked = false;
    run.Wait(kSettle).Then([&] {
      checked = true;
      EXPECT_EQ(Trim(Cells(2, 2, 79)), c.top);
    });
    run.Keys("\x1b").Wait(kSettle).Then(
        [&] { EXPECT_NE(Row(24).find("list bar"), std::string::npos); });
    run.Keys("\x1b");
    EXPECT_EQ(RunViewerOn(run), 0);
    EXPECT_TRUE(checked);
  }
  // An entry the database does not have: the list, and the not-found signal.
  WriteParams(2, {"ENTRY=9", "LINE=2"});
  pc.recording_speaker().SetPlaysTones(false);
  pc.Wait(kSettle).Then([&] {
    EXPECT_NE(Row(24).find("list bar"), std::string::npos);
    EXPECT_EQ(pc.recording_speaker().Bells(), 1);
  });
  EXPECT_EQ(RunViewer(), std::nullopt);
}

// TALEMO TOPIC with matches in several databases: the rows the starter
// wrote, in a pick window; the row chosen goes back in PICK.ANS.
TEST_F(StartTopicTest, APickWindowHandsBackTheRowChosen) {
  struct Case {
    std::function<void(talemo::HeadlessPc&)> keys;
    std::string answer;
  };
  const std::vector<Case> cases = {
      {[](talemo::HeadlessPc& run) { run.Ext(kDown).Keys("\r"); }, "2"},
      {[](talemo::HeadlessPc& run) { run.Keys("\r"); }, "1"},
      {[](talemo::HeadlessPc& run) { run.Keys("\x1b"); }, "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    WriteParams(2, {"PICK=chmod"});
    std::ofstream("PICK.LST", std::ios::binary) << "ONE: chmod\r\nTWO: chmod bits\r\n";
    std::remove("PICK.ANS");
    talemo::HeadlessPc run;
    bool checked = false;
    run.Wait(kSettle).Then([&] {
      checked = true;
      EXPECT_NE(Row(3).find("ONE: chmod"), std::string::npos) << Row(3);
      EXPECT_NE(Row(4).find("TWO: chmod bits"), std::string::npos) << Row(4);
      EXPECT_NE(Row(2).find("chmod"), std::string::npos) << "the window's title";
    });
    c.keys(run);
    EXPECT_EQ(RunViewerOn(run), 0) << "the viewer ends once a row is chosen or none";
    EXPECT_TRUE(checked);
    EXPECT_EQ(ReadFile("PICK.ANS"), c.answer);
  }
}

TEST_F(StartTopicTest, WithoutAMatchTheListOpensWithTheBellAndF2LooksOn) {
  WriteParams(2, {"TOPIC=nothing of that kind"});
  pc.recording_speaker().SetPlaysTones(false);
  pc.Wait(kSettle).Then([&] {
    EXPECT_NE(Row(24).find("list bar"), std::string::npos);
    EXPECT_EQ(pc.recording_speaker().Bells(), 1);
  });
  EXPECT_EQ(RunViewer(), std::nullopt);
}

TEST_F(StartTopicTest, TheTopicIsTheTitleSearchText) {
  // More than 20 entries, so that F2 searches the titles.
  std::vector<Entry> entries;
  for (int e = 1; e <= 25; ++e) entries.push_back(NumberedEntry(e == 23 ? "nowhere" : "x", 2));
  WriteDatabase(entries);
  WriteParams(2, {"TOPIC=where"});
  pc.Wait(kSettle).Then([&] { EXPECT_EQ(EntryField(), "   1"); });
  pc.Ext(kF2).Wait(kSettle).Then([&] { EXPECT_EQ(EntryField(), "  23"); });
  EXPECT_EQ(RunViewer(), std::nullopt);
  EXPECT_TRUE(pc.ScriptDone());
}

TEST_F(StartTopicTest, ARelativeExportNameMeansTheStartDirectory) {
  ASSERT_EQ(mkdir("START", 0755), 0);
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  WriteParams(2, {std::string("START=") + cwd + "/START"});
  pc.Keys("\r").Ext(kAltF).Keys("out.txt\r").Ext(kAltF).Keys("\\tmp.txt\r");
  pc.Wait(kSettle);
  EXPECT_EQ(RunViewer(), std::nullopt);
  EXPECT_EQ(ReadFile("START/out.txt").substr(0, 7), "chmod\r\n");
  EXPECT_FALSE(std::ifstream("out.txt").good()) << "written where the viewer runs";
}

TEST_F(StartTopicTest, ABookmarkThatCannotBeWrittenSaysSoInANotice) {
  talemo::testing_support::ReadOnlyFiles files(pc.host_files(), ".NDX");  // the index files
  pc.SetFiles(&files);
  pc.Keys("\r").Ext(kAltM).Wait(kSettle).Then([&] {
    EXPECT_NE(Row(11).find("Cannot write the file"), std::string::npos) << ScreenText(pc.video());
    EXPECT_NE(Row(12).find("DOC.NDX"), std::string::npos) << Row(12);
  });
  // Any key closes the notice.
  pc.Keys(" ").Wait(kSettle).Then([&] { EXPECT_EQ(Trim(Cells(2, 2, 79)), "chmod"); });
  EXPECT_EQ(RunViewer(), std::nullopt);
  EXPECT_TRUE(pc.ScriptDone());
}

}  // namespace
}  // namespace talemo::testing_viewer
