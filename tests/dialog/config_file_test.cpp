// ReadConfiguration: the keys table with its edge cases, the numeric
// reading, the error window of a bad line and the missing-file notice.
#include "dialog/config_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>

#include "dialog/config_number.h"
#include "dialog/data_files.h"
#include "dialog/default_settings.h"
#include "dialog/window.h"
#include "tests/common/scratch_directory.h"

namespace talemo {
namespace {

// Free space per drive number (0 = current), for the TMP_DEV test.
class DiskSpaceFiles : public ForwardingDosFiles {
 public:
  using ForwardingDosFiles::ForwardingDosFiles;
  int DiskSpace(int drive, uint64_t* free_bytes, uint64_t* total_bytes) override {
    auto it = free_.find(drive);
    if (it == free_.end()) return 15;  // invalid drive
    *free_bytes = it->second;
    *total_bytes = 1u << 30;
    return 0;
  }
  std::map<int, uint64_t> free_;
};

class ConfigFileTest : public testing_support::WorkDirTest {
 protected:
  void SetUp() override {
    WorkDirTest::SetUp();
    // D: is one byte short of the 100000 that TMP_DEV asks for, so it tests the limit itself.
    disks_.free_ = {{0, 500000}, {3, 2000000}, {4, 99999}};  // current, C: plenty, D: short
    pc.SetFiles(&disks_);
  }
  // Writes the file, then reads it inside a program run, since ReadConfiguration may end the
  // program. The result is the exit status: 0 when the reading came back, 1 when a bad line ended
  // the run. The settings are the caller's, so values set beforehand show what the file left
  // alone.
  std::optional<int> Read(const std::string& content, ConfigSettings& settings,
                          std::string_view message = "Bad line in TALEMO.CFG") {
    WriteHostFile("TALEMO.CFG", content);
    return pc.Run([&](Platform& p) {
      ReadConfiguration(p, message, settings, cells_);
      return 0;
    });
  }

  DiskSpaceFiles disks_{pc.host_files()};
  CellBuffer cells_{};
};

struct KeyCase {
  const char* lines;
  std::function<void(const ConfigSettings&)> check;
};

TEST_F(ConfigFileTest, KeysTakeTheirValuesAsTheTableSays) {
  // The program files that EDITOR and SAVER may name. SAVER=BLANK.COM finds blank.com, so the case
  // of a name does not matter, and the setting keeps the spelling and arguments of its line.
  WriteHostFile("EDIT.EXE", "");
  WriteHostFile("blank.com", "");
  // IDLE=99 becomes 60, -3 becomes 5 and an empty value 0. SORT wants BYNAME or NO to the letter
  // and otherwise keeps its value. COMPRESSION is put in capitals and cut to two characters, so
  // Online counts as ON. A value starts after the first equals sign, hence "=x=" for WDW_END,
  // which also keeps the remark that a number drops. An empty TMP_DEV gives ":\" because the
  // ending is added to no letter.
  const std::vector<KeyCase> cases = {
      {"idle=7\r\n", [](auto& s) { EXPECT_EQ(s.IDLE, 7); }},
      {"IDLE=99\r\n", [](auto& s) { EXPECT_EQ(s.IDLE, 60); }},
      {"IDLE=-3\r\n", [](auto& s) { EXPECT_EQ(s.IDLE, 5); }},
      {"IDLE=\r\n", [](auto& s) { EXPECT_EQ(s.IDLE, 0); }},
      {"SORT=BYNAME\r\n", [](auto& s) { EXPECT_EQ(s.SORT, -1); }},
      {"SORT=NO\r\n", [](auto& s) { EXPECT_EQ(s.SORT, 1); }},
      {"SORT=byname\r\n", [](auto& s) { EXPECT_EQ(s.SORT, 9); }},
      {"SORT=BYNAME \r\n", [](auto& s) { EXPECT_EQ(s.SORT, 9); }},
      {"COMPRESSION=on\r\n", [](auto& s) { EXPECT_EQ(s.COMPRESSION, "ON"); }},
      {"COMPRESSION=On\r\n", [](auto& s) { EXPECT_EQ(s.COMPRESSION, "ON"); }},
      {"COMPRESSION=Online\r\n", [](auto& s) { EXPECT_EQ(s.COMPRESSION, "ON"); }},
      {"COMPRESSION=o\r\n", [](auto& s) { EXPECT_EQ(s.COMPRESSION, "O"); }},
      {"F_IDX=7 ' grey\r\n", [](auto& s) { EXPECT_EQ(s.F_IDX, 7); }},
      {"WDW_END=## ' end\r\n", [](auto& s) { EXPECT_EQ(s.WDW_END, "## ' end"); }},
      {"wdw_end==x=\r\n", [](auto& s) { EXPECT_EQ(s.WDW_END, "=x="); }},
      {"F_DBW=1\r\nF_DBW=4\r\n", [](auto& s) { EXPECT_EQ(s.F_DBW, 4); }},
      {"'F_DBW=1\r\n\r\nB_DBW=3\r\n",
       [](auto& s) {
         // Still the starting value: the quote mark makes the whole line a remark, and the empty
         // line after it is passed over too.
         EXPECT_EQ(s.F_DBW, 0);
         EXPECT_EQ(s.B_DBW, 3);
       }},
      {"SKD_LFT=174\nSKD_RGT=175\n",
       [](auto& s) {
         EXPECT_EQ(s.SKD_LFT, 174);
         EXPECT_EQ(s.SKD_RGT, 175);
       }},
      {"M_AND=30719\r\nM_OR=-30976\r\n",
       [](auto& s) {
         EXPECT_EQ(s.M_AND, 30719);
         EXPECT_EQ(s.M_OR, -30976);
       }},
      {"EDITOR=edit.exe /s\r\n", [](auto& s) { EXPECT_EQ(s.EDITOR, "edit.exe /s"); }},
      {"EDITOR=MISSING.EXE /s\r\n", [](auto& s) { EXPECT_EQ(s.EDITOR, ""); }},
      {"EDITOR=*.EXE\r\n", [](auto& s) { EXPECT_EQ(s.EDITOR, ""); }},
      {"SAVER=BLANK.COM -fast\r\n", [](auto& s) { EXPECT_EQ(s.SAVER, "BLANK.COM -fast"); }},
      {"SAVER=ls\r\n", [](auto& s) { EXPECT_EQ(s.SAVER, "") << "not searched along the path"; }},
      {"SAVER=\r\n", [](auto& s) { EXPECT_EQ(s.SAVER, ""); }},
      {"TMP_DEV=c\r\n", [](auto& s) { EXPECT_EQ(s.TMP_DEV, "C:\\"); }},
      {"TMP_DEV=d\r\n", [](auto& s) { EXPECT_EQ(s.TMP_DEV, ""); }},
      {"TMP_DEV=q\r\n", [](auto& s) { EXPECT_EQ(s.TMP_DEV, "") << "unreadable drive"; }},
      {"TMP_DEV=no\r\n", [](auto& s) { EXPECT_EQ(s.TMP_DEV, ""); }},
      {"TMP_DEV=\r\n", [](auto& s) { EXPECT_EQ(s.TMP_DEV, ":\\"); }},
      {"TMP_DEV=C:\\TMP\r\n", [](auto& s) { EXPECT_EQ(s.TMP_DEV, "C:\\") << "the drive alone"; }},
      {"IDLE=7\r\n", [](auto& s) { EXPECT_EQ(s.CACHE_MB, 1024) << "the default when not set"; }},
      {"cache_mb=300 ' MB\r\n", [](auto& s) { EXPECT_EQ(s.CACHE_MB, 300); }},
      {"CACHE_MB=0\r\n", [](auto& s) { EXPECT_EQ(s.CACHE_MB, 0); }},
      {"F_IDX=1\r\n",
       [](auto& s) {
         EXPECT_EQ(s.CHARSET, Charset::kCp437) << "the default";
         EXPECT_EQ(s.LINE_ENDS, LineEnds::kCrLf) << "the default";
       }},
      {"CHARSET=UTF-8\r\n", [](auto& s) { EXPECT_EQ(s.CHARSET, Charset::kUtf8); }},
      {"charset=utf8\r\n", [](auto& s) { EXPECT_EQ(s.CHARSET, Charset::kUtf8); }},
      {"CHARSET=UTF-8\r\nCHARSET=cp437\r\n",
       [](auto& s) { EXPECT_EQ(s.CHARSET, Charset::kCp437); }},
      {"LINE_ENDS=LF\r\n", [](auto& s) { EXPECT_EQ(s.LINE_ENDS, LineEnds::kLf); }},
      {"LINE_ENDS=crlf\r\n", [](auto& s) { EXPECT_EQ(s.LINE_ENDS, LineEnds::kCrLf); }},
      {"F_IDX=1\r\n", [](auto& s) { EXPECT_FALSE(s.SCREEN_FIT) << "the default"; }},
      {"SCREEN=fit\r\n", [](auto& s) { EXPECT_TRUE(s.SCREEN_FIT); }},
      {"SCREEN=FIT\r\nSCREEN=80x25\r\n", [](auto& s) { EXPECT_FALSE(s.SCREEN_FIT); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines);
    ConfigSettings settings;
    // 9 is neither value that a SORT line can give (-1 or 1), and "old" is no drive, so the checks
    // can tell a setting left alone from one set or cleared.
    settings.SORT = 9;
    settings.TMP_DEV = "old";
    ASSERT_EQ(Read(c.lines, settings), 0);
    c.check(settings);
  }
}

TEST_F(ConfigFileTest, EveryKeyNamesItsOwnField) {
  // Each key here gets a number of its own, so two keys that are swapped or share a field show up
  // in the comparison. IDLE has 28, which lies inside its range and comes through unchanged.
  const std::string content =
      "SCROLL_SPEED=1\r\nF_IDX=2\r\nB_IDX=3\r\nF_TDX=4\r\nB_TDX=5\r\nF_REV=6\r\nB_REV=7\r\n"
      "F_BOT=8\r\nB_BOT=9\r\nF_DBW=10\r\nB_DBW=11\r\nF_DOC=12\r\nB_DOC=13\r\nF_FND=14\r\n"
      "F_ASK=15\r\nB_ASK=16\r\nF_COM=17\r\nF_HIG=18\r\nSKD_LFT=21\r\nSKD_RGT=22\r\n"
      "TKD_LFT=23\r\nTKD_RGT=24\r\nIDLE=28\r\nM_AND=30\r\nM_OR=31\r\n";
  ConfigSettings s;
  ASSERT_EQ(Read(content, s), 0);
  const std::vector<int> got = {
      s.SCROLL_SPEED, s.F_IDX,   s.B_IDX,   s.F_TDX,   s.B_TDX, s.F_REV, s.B_REV, s.F_BOT, s.B_BOT,
      s.F_DBW,        s.B_DBW,   s.F_DOC,   s.B_DOC,   s.F_FND, s.F_ASK, s.B_ASK, s.F_COM, s.F_HIG,
      s.SKD_LFT,      s.SKD_RGT, s.TKD_LFT, s.TKD_RGT, s.IDLE,  s.M_AND, s.M_OR};
  const std::vector<int> want = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13,
                                 14, 15, 16, 17, 18, 21, 22, 23, 24, 28, 30, 31};
  EXPECT_EQ(got, want);
}

TEST(ConfigNumberTest, ReadsLikeTheRunTimesVal) {
  // The longest number at the start counts and the rest is dropped. Halves go to the even
  // neighbour: 2.5 gives 2 and 3.5 gives 4, but 2.51 gives 3. An exponent may be written with E or
  // D, so 25D-1 is 2.5 and ends as 2; an E without digits is ignored. Results beyond 16 signed
  // bits stop at 32767 or -32768, even for an exponent of 99999999.
  const std::vector<std::pair<const char*, int>> cases = {
      {"7", 7},
      {"  12", 12},
      {"12abc", 12},
      {"7 ' comment", 7},
      {"", 0},
      {"abc", 0},
      {"-", 0},
      {"-4", -4},
      {"+4", 4},
      {"2.5", 2},
      {"3.5", 4},
      {"-2.5", -2},
      {"2.51", 3},
      {"0.5", 0},
      {"1.4999", 1},
      {".7", 1},
      {"1e2", 100},
      {"1E", 1},
      {"25D-1", 2},
      {"32767", 32767},
      {"32768", 32767},
      {"-32768", -32768},
      {"-99999", -32768},
      {"1 2", 1},
      {"000000000042", 42},
      {"1e99999999", 32767},
  };
  for (const auto& [text, value] : cases)
    EXPECT_EQ(ConfigNumber(text), value) << '"' << text << '"';
}

// A 0 byte in a value is no exponent letter: fuzzing found "5", 0, "1"
// read as 50 and "49", 0, "9" as 32767.
TEST(ConfigNumberTest, AZeroByteEndsTheNumber) {
  using namespace std::string_literals;
  // Where a digit follows the 0 byte the literal is split, since a digit such as 1 would join the
  // octal escape. The s suffix keeps the bytes after the 0.
  const std::vector<std::pair<std::string, int>> cases = {
      {"5\0"
       "1"s,
       5},
      {"49\0"
       "9"s,
       49},
      {"5\0"s, 5},
      {"2.5\0"
       "3"s,
       2},
      {"-7\0"
       "-2"s,
       -7},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(ConfigNumber(text), value) << text.size();
}

TEST_F(ConfigFileTest, AZeroByteInANumericValueEndsItsNumber) {
  ConfigSettings s;
  // The length is given because a C string would stop at the first 0 byte: 7 + 3 bytes for the
  // first line and 9 + 3 for the second make 22.
  ASSERT_EQ(Read(std::string("IDLE=5\0"
                             "1\r\nF_IDX=49\0"
                             "9\r\n",
                             22),
                 s),
            0);
  EXPECT_EQ(s.IDLE, 5);
  EXPECT_EQ(s.F_IDX, 49);
}

// An editor's byte-order mark at the start of the file belongs to no line:
// the first line is read as if it were not there. Anywhere else it is text.
TEST_F(ConfigFileTest, AByteOrderMarkAtTheStartIsPassedOver) {
  // Without a user a bad line goes to the reports instead of a window, so both outcomes can be
  // checked there.
  pc.SetInteractive(false);
  ConfigSettings s;
  EXPECT_EQ(Read("\xEF\xBB\xBFIDLE=7\r\nF_IDX=49\r\n", s), 0);
  EXPECT_EQ(s.IDLE, 7);
  EXPECT_EQ(s.F_IDX, 49);
  ConfigSettings remark;
  // The mark must go before the line is judged: with it in front the line would be no remark, and
  // having no equals sign it would end the run.
  EXPECT_EQ(Read("\xEF\xBB\xBF' a remark first\r\nIDLE=9\r\n", remark), 0);
  EXPECT_EQ(remark.IDLE, 9);
  EXPECT_TRUE(pc.Reports().empty());
  ConfigSettings later;
  EXPECT_EQ(Read("IDLE=7\r\n\xEF\xBB\xBF"
                 "F_IDX=49\r\n",
                 later),
            1);
  ASSERT_EQ(pc.Reports().size(), 1u);
  EXPECT_NE(pc.Reports()[0].find("line 2"), std::string::npos);
}

struct BadCase {
  const char* label;
  std::string content;
};

TEST_F(ConfigFileTest, BadLineShowsErrorWindowAndEnds) {
  // The first two files begin with a good line, which does not save the run. Blanks count: they
  // are not trimmed around the equals sign or after a CHARSET value, and a line of blanks is not
  // an empty line. CACHE_MB is stricter than F_IDX, where a word is taken as 0 with a warning.
  const std::vector<BadCase> cases = {
      {"blanks around equals", "IDLE=3\r\nIDLE = 7\r\n"},
      {"blank-only line", "IDLE=3\r\n   \r\n"},
      {"no equals", "IDLE\r\n"},
      {"unknown key", "COLOUR=3\r\n"},
      {"empty key", "=3\r\n"},
      {"cache size not a number", "CACHE_MB=lots\r\n"},
      {"negative cache size", "CACHE_MB=-5\r\n"},
      {"a character set the programs do not know", "CHARSET=LATIN1\r\n"},
      {"a character set with a blank after it", "CHARSET=UTF-8 \r\n"},
      {"a line end the programs do not know", "LINE_ENDS=CR\r\n"},
      {"a screen size other than the two", "SCREEN=132x43\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    HeadlessPc fresh;  // style 4 repeats nothing in a new program
    fresh.SetFiles(&disks_);
    WriteHostFile("TALEMO.CFG", c.content);
    ConfigSettings settings;
    CellBuffer cells{};
    auto status = fresh.Run([&](Platform& p) {
      ReadConfiguration(p, "Bad line", settings, cells);
      // Reached only when the reading came back, so a status of 1 shows that the bad line ended
      // the run before this.
      return 0;
    });
    EXPECT_EQ(status, 1);
    VideoMemory& v = fresh.video();
    for (int column = 0; column < 80; ++column) {
      for (int row : {0, 2}) {
        // Rows 1 and 3: character 0 in black over columns 1..78, the fill
        // in the last two.
        EXPECT_EQ(v.Char(row, column), 0);
        EXPECT_EQ(v.Attr(row, column), column < 78 ? 0 : 95) << row << "," << column;
      }
      const bool in_message = column >= 35 && column < 43;
      // Rows and columns count from 0 here. The message of 8 characters fills columns 35 to 42 in
      // attribute 110; the rest of its row is the fill, 95.
      EXPECT_EQ(v.Attr(1, column), in_message ? 110 : 95) << column;
    }
    // ScreenRow counts rows from 1, so its row 2 is row 1 of Attr.
    EXPECT_EQ(ScreenRow(v, 2).substr(35, 8), "Bad line");
    EXPECT_EQ(v.Char(3, 0), ' ') << "the rest of the screen is cleared";
    EXPECT_EQ(v.CursorRow(), 4);
    EXPECT_EQ(v.CursorColumn(), 0);
  }
}

// With no window to look at, the single report has to carry the file, the number of the line and
// its text.
TEST_F(ConfigFileTest, BadLineInScriptedUseIsReported) {
  pc.SetInteractive(false);
  ConfigSettings settings;
  EXPECT_EQ(Read("F_IDX=1\r\nIDLE = 7\r\n", settings, ""), 1);
  ASSERT_EQ(pc.Reports().size(), 1u);
  EXPECT_NE(pc.Reports()[0].find("TALEMO.CFG"), std::string::npos);
  EXPECT_NE(pc.Reports()[0].find("line 2"), std::string::npos);
  EXPECT_NE(pc.Reports()[0].find("IDLE = 7"), std::string::npos);
}

TEST_F(ConfigFileTest, TheDatabasesDirectoryComesRightAfterTheCurrentOne) {
  ASSERT_TRUE(std::filesystem::create_directory("DBDIR"));
  WriteHostFile("DBDIR/TALEMO.CFG", "IDLE=9\r\n");
  ConfigSettings settings;
  std::string read;
  // Both runs use the same settings and result, so the second shows the newly found file replacing
  // what the first one set.
  auto run = [&] {
    return pc.Run([&](Platform& p) {
      read = ReadConfiguration(p, "", settings, cells_, "DBDIR");
      return 0;
    });
  };
  ASSERT_EQ(run(), 0);
  EXPECT_EQ(settings.IDLE, 9);
  EXPECT_EQ(read, "DBDIR/TALEMO.CFG");
  EXPECT_EQ(ConfigurationFileWords(read), "DBDIR/TALEMO.CFG");

  // Both files now exist. IDLE must go from 9 to 3, and the path returned is the bare name, to
  // which ConfigurationFileWords adds where it was found.
  WriteHostFile("TALEMO.CFG", "IDLE=3\r\n");
  ASSERT_EQ(run(), 0);
  EXPECT_EQ(settings.IDLE, 3) << "the current directory first";
  EXPECT_EQ(ConfigurationFileWords(read), "TALEMO.CFG (the current directory)");
}

TEST_F(ConfigFileTest, MissingFileShowsNoticeAndKeepsSettings) {
  ConfigSettings settings;
  settings.F_DBW = 14;
  settings.WDW_END = "##";
  // Run directly, because Read would write the file that must be missing.
  auto status = pc.Run([&](Platform& p) {
    ReadConfiguration(p, "", settings, cells_);
    return 0;
  });
  EXPECT_EQ(status, 0) << "the caller goes on";
  EXPECT_EQ(settings.F_DBW, 14);
  EXPECT_EQ(settings.WDW_END, "##");
  EXPECT_EQ(ScreenRow(pc.video(), 1).substr(0, 13), "TALEMO.CFG ? ");
  EXPECT_EQ(pc.video().CursorRow(), 1);
  EXPECT_EQ(pc.recording_speaker().Tones().size(), 1u);
}

}  // namespace
}  // namespace talemo

namespace talemo {
namespace {

// TALEMO_DATADIR set and empty means no installed place at all, not even
// share/talemo beside the programs.
TEST(DataDirectoriesTest, AnEmptyDataDirNamesNoInstalledPlace) {
  struct Case {
    const char* value;  // null: not set
    std::vector<std::string> dirs;
  };
  // With a value, that directory comes first, then share/talemo reached from the program's
  // directory. The order is compared too, and the path keeps its "..".
  const std::vector<Case> cases = {
      {"", {}},
      {"/opt/talemo", {"/opt/talemo", "/bin/x/../share/talemo"}},
  };
  for (const Case& c : cases) {
    HeadlessPc pc;
    pc.fixed_environment().program_directory = "/bin/x";
    pc.fixed_environment().variables["TALEMO_DATADIR"] = c.value;
    EXPECT_EQ(InstalledDataDirectories(pc), c.dirs) << c.value;
  }
}

// The shipped file holds only lines a reader of the original list takes:
// the settings added since are comments showing their defaults.
TEST(ShippedConfigurationTest, AddedSettingsAreCommentsAtTheirDefaults) {
  // Opened in binary, so the line ends stay CR LF as the searches below need. If the file cannot
  // be opened the text is empty and the first search fails the test.
  std::ifstream in(TALEMO_DATA_DIR "/TALEMO.CFG", std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), {}};
  const std::vector<std::pair<std::string, std::string>> added = {
      {"BOOKMARKS", "RESET"}, {"CHARSET", "CP437"}, {"LINE_ENDS", "CRLF"}, {"SOUND", "ON"}};
  for (const auto& [key, value] : added) {
    // The pattern takes in both line ends, so the remark must fill its line exactly. The next
    // search finds the key only where it starts a line and would thus be in force.
    EXPECT_NE(text.find("\r\n' " + key + "=" + value + "\r\n"), std::string::npos) << key;
    EXPECT_EQ(text.find("\r\n" + key + "="), std::string::npos) << key << " is set";
  }
  const ConfigSettings defaults = DefaultSettings();
  EXPECT_EQ(defaults.CHARSET, Charset::kCp437);
  EXPECT_EQ(defaults.LINE_ENDS, LineEnds::kCrLf);
  EXPECT_TRUE(defaults.BOOKMARKS.empty() || defaults.BOOKMARKS == "RESET");
}

}  // namespace
}  // namespace talemo

namespace talemo {
namespace {

// A value that a setting passes over, or takes cut or held to its range, is
// told with the file and its line; a value taken as written is not.
TEST_F(ConfigFileTest, AValuePassedOverOrCutIsWarnedWithFileAndLine) {
  WriteHostFile("EDIT.EXE", "");
  struct WarnCase {
    const char* line;
    const char* warning;  // empty: no warning
  };
  const WarnCase cases[] = {
      {"SORT=byname",
       "SORT=byname is neither BYNAME nor NO (exactly so); the line changes nothing"},
      {"SORT=NO ", "SORT=NO  is neither BYNAME nor NO (exactly so); the line changes nothing"},
      {"SORT=BYNAME", ""},
      {"F_IDX=blue", "F_IDX=blue is not a number; taken as 0"},
      {"F_IDX=15 ' white", ""},
      {"M_AND=99999", "M_AND=99999 lies beyond -32768 to 32767; taken as 32767"},
      {"M_OR=-40000", "M_OR=-40000 lies beyond -32768 to 32767; taken as -32768"},
      {"IDLE=90", "IDLE=90 lies outside 0 to 60; taken as 60"},
      {"IDLE=-3", "IDLE=-3 lies outside 0 to 60; taken as 5"},
      {"IDLE=60", ""},
      {"COMPRESSION=YES", "COMPRESSION=YES is neither ON nor OFF; compression is off"},
      {"COMPRESSION=ONCE", "COMPRESSION=ONCE is neither ON nor OFF; compression is on"},
      {"COMPRESSION=off", ""},
      {"EDITOR=MISSING.EXE /s",
       "EDITOR=MISSING.EXE /s names no existing program file; none is used"},
      {"EDITOR=EDIT.EXE", ""},
      {"SAVER=ls", "SAVER=ls names no existing program file; none is used"},
      {"TMP_DEV=D",
       "TMP_DEV=D names no drive with 100000 bytes free; the current directory is used"},
      {"TMP_DEV=C", ""},
      {"TMP_DEV=c:", ""},
      {"TMP_DEV=C:\\", ""},
      {"TMP_DEV=C:\\TMP",
       "TMP_DEV=C:\\TMP is taken as drive C:\\ alone; \":\\TMP\" is passed over"},
      {"TMP_DEV=d:\\tmp",
       "TMP_DEV=d:\\tmp is taken as drive D:\\ alone; \":\\tmp\" is passed over, and the drive "
       "has not 100000 bytes free: the current directory is used"},
      {"TMP_DEV=no", ""},
      {"CACHE_MB=12", ""},
      {"CACHE_MB=100000", "CACHE_MB=100000 lies beyond -32768 to 32767; taken as 32767"},
      {"CACHE_MB=", "CACHE_MB= is not a number; taken as 0"},
      {"TKD_LFT=300",
       "TKD_LFT=300 is no character code (0 to 255); no anchor can be marked with it"},
      {"SKD_RGT=-1", "SKD_RGT=-1 is no character code (0 to 255); no link can be marked with it"},
      {"SKD_LFT=255", ""},
      {"TKD_RGT=0", ""},
  };
  for (const WarnCase& c : cases) {
    SCOPED_TRACE(c.line);
    pc.ClearReports();
    ConfigSettings settings;
    // The remark in front puts the tested line at number 2, so the ":2:" expected below also shows
    // that remarks are counted.
    ASSERT_EQ(Read(std::string("' settings\r\n") + c.line + "\r\n", settings), 0);
    if (*c.warning == '\0') {
      EXPECT_TRUE(pc.Reports().empty()) << pc.Reports()[0];
    } else {
      // Exactly one, even for d:\tmp, where the dropped path and the lack of space are told in one
      // warning.
      ASSERT_EQ(pc.Reports().size(), 1u);
      EXPECT_EQ(pc.Reports()[0], "TALEMO.CFG:2: warning: " + std::string(c.warning));
    }
  }
}

}  // namespace
}  // namespace talemo

namespace talemo {
namespace {

// A Ctrl-Z ends TALEMO.CFG as it ends a DOS text file; the lines after it
// are passed over, and said to be, with the line the mark stands on.
TEST_F(ConfigFileTest, LinesAfterACtrlZArePassedOverWithAWarning) {
  struct EndCase {
    const char* content;
    const char* warning;  // empty: no warning
  };
  // A warning gives the number of the line holding the mark, be it at the line's start or its end.
  // Only text after the mark is worth a warning: line ends and a further Ctrl-Z alone bring none.
  const EndCase cases[] = {
      {"IDLE=7\r\n\x1ASORT=NO\r\n",
       "TALEMO.CFG:2: warning: a Ctrl-Z (the DOS end-of-file mark) ends the file here; the text "
       "after it is passed over"},
      {"IDLE=7\x1A\r\nSORT=NO\r\n",
       "TALEMO.CFG:1: warning: a Ctrl-Z (the DOS end-of-file mark) ends the file here; the text "
       "after it is passed over"},
      {"IDLE=7\r\n\x1A", ""},
      {"IDLE=7\r\n\x1A\r\n\x1A", ""},
  };
  for (const EndCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.content)));
    pc.ClearReports();
    ConfigSettings settings;
    // SORT=NO would make this 1, so 5 shows that the line was not read.
    settings.SORT = 5;
    ASSERT_EQ(Read(c.content, settings), 0);
    EXPECT_EQ(settings.IDLE, 7);
    EXPECT_EQ(settings.SORT, 5) << "the line after the mark is still not read";
    if (*c.warning == '\0') {
      EXPECT_TRUE(pc.Reports().empty()) << pc.Reports()[0];
    } else {
      ASSERT_EQ(pc.Reports().size(), 1u);
      EXPECT_EQ(pc.Reports()[0], c.warning);
    }
  }
}

}  // namespace
}  // namespace talemo
