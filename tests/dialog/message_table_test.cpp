// LoadMessages: line n of the message file is message n, whatever the line
// ends; a missing file ends the program with its notice.
#include "dialog/message_table.h"

#include <gtest/gtest.h>

#include "tests/common/scratch_directory.h"

namespace talemo {
namespace {

// Message files with known bytes are written to the work directory, loaded through LoadMessages,
// and the table, the reports and, for a missing file, the screen are checked. A file has to be
// written before Load is called. Several tests fill entries beforehand, so that those the loader
// leaves alone can be told from those it sets. Messages count from 1, and entry 0 is not used for
// any line.
class MessageFileTest : public testing_support::WorkDirTest {
 protected:
  // The 0 comes from the lambda, after LoadMessages has returned. A result of 1 therefore shows
  // that the loader ended the program itself.
  std::optional<int> Load(MessageTable& table, std::string_view name = "TALEMO.MSG") {
    return pc.Run([&](Platform& p) {
      LoadMessages(p, table, name);
      return 0;
    });
  }
};

struct LinesCase {
  const char* label;
  std::string content;
  std::vector<std::string> expected;  // messages 1..n
};

TEST_F(MessageFileTest, LineNIsMessageN) {
  // A final line end opens no further message: "One\r\nTwo\r\nThree\r\n" gives three, and entry 4
  // must still read "keep". A Ctrl-Z right after the last line end adds none either, while a
  // byte-order mark alone counts as one empty line.
  const std::vector<LinesCase> cases = {
      {"three CR LF lines", "One\r\nTwo\r\nThree\r\n", {"One", "Two", "Three"}},
      {"last line without end", "One\r\nTwo\r\nThree", {"One", "Two", "Three"}},
      {"LF only", "One\nTwo\nThree\n", {"One", "Two", "Three"}},
      {"mixed ends", "One\nTwo\r\nThree", {"One", "Two", "Three"}},
      {"blank lines shift", "One\r\n\r\nThree\r\n", {"One", "", "Three"}},
      {"blanks kept", "  Centred  \r\n\tTab\r\n", {"  Centred  ", "\tTab"}},
      {"DOS end-of-file mark", "One\r\nTwo\r\n\x1A", {"One", "Two"}},
      {"byte-order mark", "\xEF\xBB\xBFOne\r\nTwo\r\n", {"One", "Two"}},
      {"byte-order mark alone", "\xEF\xBB\xBF", {""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    WriteHostFile("TALEMO.MSG", c.content);
    MessageTable table(34);
    for (int n = 1; n <= table.Capacity(); ++n) table[n] = "keep";
    ASSERT_EQ(Load(table), 0);
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
      EXPECT_EQ(table[static_cast<int>(i) + 1], c.expected[i]) << "message " << i + 1;
    }
    // Entries past the file's last line keep what the caller put there.
    EXPECT_EQ(table[static_cast<int>(c.expected.size()) + 1], "keep");
    EXPECT_EQ(table[0], "");
    // The streamed operand is evaluated only when the check fails, and then a first report exists
    // to be shown.
    EXPECT_TRUE(pc.Reports().empty()) << pc.Reports()[0];
  }
}

TEST_F(MessageFileTest, MessagesAfterACtrlZArePassedOverWithAWarning) {
  // A hex escape takes in every hex digit that follows it. "Three" can stand directly after \x1A
  // because T is not one; a word starting with A to F would need a split literal.
  WriteHostFile("TALEMO.MSG", "One\r\nTwo\r\n\x1AThree\r\n");
  MessageTable table(34);
  table[3] = "keep";
  ASSERT_EQ(Load(table), 0);
  EXPECT_EQ(table[2], "Two");
  EXPECT_EQ(table[3], "keep") << "the mark still ends the file";
  ASSERT_EQ(pc.Reports().size(), 1u);
  EXPECT_EQ(pc.Reports()[0],
            "TALEMO.MSG:3: warning: a Ctrl-Z (the DOS end-of-file mark) ends the file here; the "
            "text after it is passed over");
}

TEST_F(MessageFileTest, NameFollowsDosRulesInCurrentDirectory) {
  // The file is stored in small letters and asked for in capitals, so the lookup has to ignore
  // case.
  WriteHostFile("tal_ovl.msg", "Viewer\r\n");
  MessageTable table(30);
  ASSERT_EQ(Load(table, "TAL_OVL.MSG"), 0);
  EXPECT_EQ(table[1], "Viewer");
}

TEST_F(MessageFileTest, FoundInTheUserAndDataDirectoriesWhenNotHere) {
  std::filesystem::create_directories("config/talemo");
  std::filesystem::create_directories("data");
  WriteHostFile("config/talemo/TAL_OVL.MSG", "User\r\n");
  WriteHostFile("data/TAL_OVL.MSG", "Installed\r\n");
  WriteHostFile("data/TALEMO.MSG", "Installed builder\r\n");
  // The directories were made by relative path but are named here through dir_, so the test
  // depends on dir_ being the current directory.
  pc.fixed_environment().variables["XDG_CONFIG_HOME"] = (dir_ / "config").string();
  pc.fixed_environment().variables["TALEMO_DATADIR"] = (dir_ / "data").string();
  MessageTable viewer(30), builder(34);
  ASSERT_EQ(Load(viewer, "TAL_OVL.MSG"), 0);
  ASSERT_EQ(Load(builder, "TALEMO.MSG"), 0);
  EXPECT_EQ(viewer[1], "User");
  EXPECT_EQ(builder[1], "Installed builder");
  // The current directory comes first.
  WriteHostFile("TAL_OVL.MSG", "Here\r\n");
  ASSERT_EQ(Load(viewer, "TAL_OVL.MSG"), 0);
  EXPECT_EQ(viewer[1], "Here");
}

TEST_F(MessageFileTest, ADataDirectoryOfA200BytePathIsNoDosName) {
  // The path is lengthened until it has at least 200 bytes. DOS naming rules may apply to the
  // file's name, but the directory must be used whole, as the host knows it.
  std::filesystem::path data = dir_;
  while (data.string().size() < 200) data /= "a-rather-long-directory-name";
  std::filesystem::create_directories(data);
  WriteHostFile((data / "TAL_OVL.MSG").string(), "Installed\r\n");
  pc.fixed_environment().variables["TALEMO_DATADIR"] = data.string();
  MessageTable viewer(30);
  ASSERT_EQ(Load(viewer, "TAL_OVL.MSG"), 0);
  EXPECT_EQ(viewer[1], "Installed");
}

TEST_F(MessageFileTest, LinesBeyondTheTableAreIgnored) {
  std::string content;
  for (int n = 1; n <= 40; ++n) content += "Message " + std::to_string(n) + "\r\n";
  WriteHostFile("TAL_OVL.MSG", content);
  MessageTable table(30);
  ASSERT_EQ(Load(table, "TAL_OVL.MSG"), 0);
  EXPECT_EQ(table[30], "Message 30");
  // Capacity 30 plus the unused entry 0 makes 31; surplus lines must not make the table grow.
  EXPECT_EQ(table.entries.size(), 31u);
}

// A line beyond every message of the file is told; one that another
// program of the file takes (the updater's 35th for the builder) is not.
TEST_F(MessageFileTest, LinesBeyondTheFilesMessagesAreWarnedOf) {
  struct BeyondCase {
    int lines;
    int capacity;
    int file_messages;
    const char* warning;  // empty: none
  };
  const BeyondCase cases[] = {
      {35, 34, kTalemoMessages, ""},
      {37, 34, kTalemoMessages,
       "TALEMO.MSG:36: warning: the file holds 35 messages; this line and any after it are "
       "passed over"},
      {60, 60, 0, ""},
      {61, 60, 0,
       "TALEMO.MSG:61: warning: the file holds 60 messages; this line and any after it are "
       "passed over"},
  };
  for (const BeyondCase& c : cases) {
    SCOPED_TRACE(c.lines);
    // One pc serves all the cases, so reports from the previous one have to go first.
    pc.ClearReports();
    std::string content;
    for (int n = 1; n <= c.lines; ++n) content += "Message " + std::to_string(n) + "\r\n";
    WriteHostFile("TALEMO.MSG", content);
    MessageTable table(c.capacity, c.file_messages);
    ASSERT_EQ(Load(table), 0);
    EXPECT_EQ(table[c.capacity], "Message " + std::to_string(c.capacity));
    if (*c.warning == '\0') {
      EXPECT_TRUE(pc.Reports().empty()) << pc.Reports()[0];
    } else {
      // Comparing the whole list also proves that there is a single warning, even when two lines
      // are surplus, as with 37.
      EXPECT_EQ(pc.Reports(), std::vector<std::string>{c.warning});
    }
  }
}

TEST_F(MessageFileTest, EmptyFileGivesOneEmptyMessage) {
  WriteHostFile("TALEMO.MSG", "");
  MessageTable table(35);
  table[1] = "before";
  table[2] = "before";
  ASSERT_EQ(Load(table), 0);
  // An empty file still counts as one empty line, so entry 1 is overwritten and entry 2 is not.
  EXPECT_EQ(table[1], "");
  EXPECT_EQ(table[2], "before");
}

TEST_F(MessageFileTest, MissingFileEndsWithNoticeAndFailureStatus) {
  // A coloured X is put on the screen first, so that the later checks can tell a cleared screen
  // from an untouched one.
  pc.video().SetCell(10, 10, 'X' | (0x1E << 8));
  MessageTable table(35);
  EXPECT_EQ(Load(table), 1);
  EXPECT_EQ(ScreenRow(pc.video(), 1).substr(0, 13), "TALEMO.MSG ? ");
  EXPECT_EQ(pc.video().Attr(0, 0), 7);
  EXPECT_EQ(pc.video().Char(10, 10), ' ') << "the screen is cleared";
  EXPECT_EQ(pc.video().CursorRow(), 1);
  EXPECT_EQ(pc.video().CursorColumn(), 0);
  EXPECT_TRUE(pc.video().CursorVisible());
  ASSERT_EQ(pc.recording_speaker().Tones().size(), 1u);
  EXPECT_EQ(pc.recording_speaker().Tones()[0], (Tone{0, 0}));
  EXPECT_TRUE(pc.Reports().empty()) << "an interactive run shows the notice only";
}

TEST_F(MessageFileTest, MissingFileInScriptedUseIsReported) {
  // When the run is not interactive, the failure goes to the reports, still with status 1. Only
  // the file's name and "not found" are looked for, so the rest of the wording may change.
  pc.SetInteractive(false);
  MessageTable table(35);
  EXPECT_EQ(Load(table), 1);
  ASSERT_EQ(pc.Reports().size(), 1u);
  EXPECT_NE(pc.Reports()[0].find("TALEMO.MSG"), std::string::npos);
  EXPECT_NE(pc.Reports()[0].find("not found"), std::string::npos);
}

}  // namespace
}  // namespace talemo
