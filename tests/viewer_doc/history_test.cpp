// The history window (F4 in the list) and NAME.HIS: kept across a restart,
// newest first with the line each document was left at, Backspace back to
// the window; a damaged file reads as empty; a failed write is said once.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "finding_fixture.h"

namespace talemo::testing_viewer {
namespace {

class HistoryTest : public FindingTest {
 protected:
  void SetUp() override {
    FindingTest::SetUp();
    WriteDatabase({NumberedEntry("A", 30), NumberedEntry("B", 5), NumberedEntry("C", 45)});
  }
  // A row of the history window as it reads trimmed.
  static std::string HistoryRow(const std::string& title, int line) {
    std::string row = title;
    row.resize(58, ' ');
    const std::string number = std::to_string(line);
    return row + "  line " + std::string(5 - number.size(), ' ') + number;
  }
};

TEST_F(HistoryTest, KeptAcrossARestartNewestFirstWithTheLineLeftAt) {
  // A left on its last page (line 11), C at its end (26), B at its start.
  pc.Keys("\r").Ext(kPgDn).Keys("\x1b");
  pc.Ext(kDown).Ext(kDown).Keys("\r").Ext(kEnd).Keys("\x1b");
  pc.Ext(kUp).Keys("\r\x1b");
  pc.Keys("\x1b");
  ASSERT_EQ(RunViewer(), 0);
  EXPECT_EQ(ReadFile("DOC.HIS"), "2 1\r\n3 26\r\n1 11\r\n");

  HeadlessPc again;
  again.Ext(scan::kF4).Wait(kSettle).Then([&] {
    ASSERT_TRUE(PickShown());
    EXPECT_EQ(PickTitle(), "History");
    EXPECT_EQ(PickRows(), (std::vector<std::string>{HistoryRow("B", 1), HistoryRow("C", 26),
                                                    HistoryRow("A", 11)}));
    EXPECT_EQ(PickFooter(), "3 documents, newest first");
    EXPECT_EQ(PickHighlight(), 1);
  });
  // Enter reopens C at its line; Backspace comes back to the window, where
  // C is now the newest.
  again.Ext(kDown).Keys("\r").Wait(kSettle).Then([&] {
    EXPECT_FALSE(PickShown());
    EXPECT_EQ(TopLine(), 26);
  });
  again.Keys("\b").Wait(kSettle).Then([&] {
    ASSERT_TRUE(PickShown());
    EXPECT_EQ(PickRows(), (std::vector<std::string>{HistoryRow("C", 26), HistoryRow("B", 1),
                                                    HistoryRow("A", 11)}));
    EXPECT_EQ(PickHighlight(), 1);
  });
  // Esc from a document opened from the history goes to the list.
  again.Ext(kDown).Ext(kDown).Keys("\r").Wait(kSettle).Then([&] { EXPECT_EQ(TopLine(), 11); });
  again.Keys("\x1b").Wait(kSettle).Then([&] {
    EXPECT_FALSE(PickShown());
    EXPECT_EQ(Cells(1, 4, 7), "   1");
  });
  // Backspace does nothing in a document opened from the list.
  again.Keys("\r\b").Wait(kSettle).Then([&] { EXPECT_EQ(TopLine(), 1); });
  again.Keys("\x1b\x1b");
  ASSERT_EQ(RunViewerOn(again), 0);
  // A was opened from the list last, at its first line.
  EXPECT_EQ(ReadFile("DOC.HIS"), "1 1\r\n3 26\r\n2 1\r\n");
}

TEST_F(HistoryTest, ADamagedFileIsAnEmptyHistory) {
  struct Case {
    const char* what;
    std::string content;
    std::size_t rows;
  };
  std::string too_long;
  for (int i = 0; i < 101; ++i) too_long += "1 1\r\n";
  const Case cases[] = {
      {"no file", "", 0},
      {"not numbers", "x y\r\n", 0},
      {"one number", "1\r\n", 0},
      {"three numbers", "1 2 3\r\n", 0},
      {"entry 0", "0 1\r\n", 0},
      {"entry beyond the index", "4 1\r\n", 0},
      {"line 0", "1 0\r\n", 0},
      {"negative line", "1 -2\r\n", 0},
      {"line too large", "1 40000\r\n", 0},
      {"a good line, then a bad one", "2 3\r\n\x01\xff\r\n", 0},
      {"more than 100 lines", too_long, 0},
      {"line feeds only, no last line end", "2 3\n1 1", 2},
      {"an entry twice: the first counts", "2 3\r\n2 4\r\n", 1},
  };
  for (const Case& c : cases) {
    std::remove("DOC.HIS");
    if (!c.content.empty()) {
      std::FILE* f = std::fopen("DOC.HIS", "wb");
      std::fwrite(c.content.data(), 1, c.content.size(), f);
      std::fclose(f);
    }
    HeadlessPc run;
    run.Ext(scan::kF4).Wait(kSettle).Then([&] {
      ASSERT_TRUE(PickShown()) << c.what;
      EXPECT_EQ(PickRows().size(), c.rows) << c.what;
      if (c.rows == 0) {
        EXPECT_EQ(PickFooter(), "no documents read yet") << c.what;
      }
    });
    run.Keys("\x1b\x1b");
    EXPECT_EQ(RunViewerOn(run), 0) << c.what;
  }
  // The next document read writes a sound file again.
  std::FILE* f = std::fopen("DOC.HIS", "wb");
  std::fputs("damaged", f);
  std::fclose(f);
  HeadlessPc run;
  run.Keys("\r\x1b\x1b");
  ASSERT_EQ(RunViewerOn(run), 0);
  EXPECT_EQ(ReadFile("DOC.HIS"), "1 1\r\n");
}

// A name that someone else planted beside the database (the history's own,
// or the fixed work name the history was once written through) is
// replaced, never followed: the file it points at stays as it was.
TEST_F(HistoryTest, ALinkAtTheHistoryIsReplacedNeverWrittenThrough) {
  for (const char* planted : {"DOC.HI$", "DOC.HIS"}) {
    SCOPED_TRACE(planted);
    std::filesystem::remove("DOC.HIS");
    std::filesystem::remove("DOC.HI$");
    std::FILE* f = std::fopen("precious.txt", "wb");
    std::fputs("precious", f);
    std::fclose(f);
    std::filesystem::create_symlink("precious.txt", planted);
    HeadlessPc run;
    run.Keys("\r\x1b\x1b");
    ASSERT_EQ(RunViewerOn(run), 0);
    EXPECT_EQ(ReadFile("precious.txt"), "precious");
    EXPECT_FALSE(std::filesystem::is_symlink("DOC.HIS"));
    EXPECT_EQ(ReadFile("DOC.HIS"), "1 1\r\n");
  }
}

// A history that is no plain file (a device that gives bytes without end,
// a pipe, a directory) is read as no history, and never read whole.
TEST_F(HistoryTest, AHistoryThatIsNoPlainFileIsAnEmptyHistory) {
  struct Case {
    const char* what;
    std::function<void()> make;
  };
  const std::vector<Case> cases = {
      {"a link to /dev/zero", [] { std::filesystem::create_symlink("/dev/zero", "DOC.HIS"); }},
      {"a named pipe", [] { ASSERT_EQ(mkfifo("DOC.HIS", 0600), 0); }},
      {"a directory", [] { std::filesystem::create_directory("DOC.HIS"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all("DOC.HIS");
    c.make();
    HeadlessPc run;
    run.Ext(scan::kF4).Wait(kSettle).Then([&] {
      ASSERT_TRUE(PickShown());
      EXPECT_TRUE(PickRows().empty());
    });
    run.Keys("\x1b\x1b");
    EXPECT_EQ(RunViewerOn(run), 0);
  }
}

TEST_F(HistoryTest, AWriteThatFailsIsSaidOnce) {
  // The history goes beside the bookmarks' index, in a directory that is
  // not there.
  pc.Keys("\r\x1b").Wait(kSettle).Then([&] {
    EXPECT_NE(Row(11).find("Cannot write the file"), std::string::npos) << Row(11);
    EXPECT_NE(Row(12).find("NODIR\\DOC.HIS"), std::string::npos) << Row(12);
  });
  pc.Keys("x").Ext(kDown).Keys("\r\x1b").Wait(kSettle).Then(
      [&] { EXPECT_EQ(Row(12).find("NODIR"), std::string::npos) << Row(12); });
  // The run keeps its history all the same.
  pc.Ext(scan::kF4).Wait(kSettle).Then([&] {
    EXPECT_EQ(PickRows(), (std::vector<std::string>{HistoryRow("B", 1), HistoryRow("A", 1)}));
  });
  pc.Keys("\x1b\x1b");
  EXPECT_EQ(RunViewer("NODIR\\DOC"), 0);
}

// A damaged history is started anew at the next document read: the reader
// is told which file and which line, as the file's entries are lost.
TEST_F(HistoryTest, ADamagedFileIsNamedWithItsLine) {
  std::string too_long;
  for (int i = 0; i < 101; ++i) too_long += "1 1\r\n";
  const struct {
    const char* what;
    std::string content;
    std::string report;  // after the file's name and ':'
  } kCases[] = {
      {"a bad second line", "2 3\r\nx y\r\n1 1\r\n",
       "2: warning: no history line (an entry from 1 to 3 and a line from 1 to 32767); the "
       "history starts anew"},
      {"an entry beyond the index", "4 1\r\n",
       "1: warning: no history line (an entry from 1 to 3 and a line from 1 to 32767); the "
       "history starts anew"},
      {"more than 100 lines", too_long,
       "101: warning: more than 100 lines; the history starts anew"},
      {"more bytes than a history can have", std::string(2000, '1'),
       " warning: more than 100 lines; the history starts anew"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    std::FILE* f = std::fopen("DOC.HIS", "wb");
    std::fwrite(c.content.data(), 1, c.content.size(), f);
    std::fclose(f);
    HeadlessPc run;
    run.Keys("\x1b");
    EXPECT_EQ(RunViewerOn(run), 0);
    ASSERT_EQ(run.Reports().size(), 1u);
    EXPECT_TRUE(run.Reports()[0].ends_with("DOC.HIS:" + c.report)) << run.Reports()[0];
  }
  // A sound history, or none, is read without a word.
  for (const char* content : {"2 3\r\n1 1\r\n", ""}) {
    std::remove("DOC.HIS");
    if (*content != 0) {
      std::FILE* f = std::fopen("DOC.HIS", "wb");
      std::fputs(content, f);
      std::fclose(f);
    }
    HeadlessPc run;
    run.Keys("\x1b");
    EXPECT_EQ(RunViewerOn(run), 0);
    EXPECT_TRUE(run.Reports().empty()) << run.Reports()[0];
  }
}

}  // namespace
}  // namespace talemo::testing_viewer
