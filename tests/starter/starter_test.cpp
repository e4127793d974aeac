// The starter on the headless PC: the start-up file it writes, the working
// set it makes (also for a packed database), the viewer's command tail, and
// the work directory gone afterwards.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "database/records.h"
#include "platform/dos_error.h"
#include "platform/headless.h"
#include "starter/starter.h"
#include "starter/startup_file.h"
#include "starter/working_set.h"

namespace talemo {
namespace {

class StarterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = ::testing::TempDir() + "starterXXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    ASSERT_EQ(getcwd(old_cwd_, sizeof old_cwd_), old_cwd_);
    ASSERT_EQ(chdir(dir_.c_str()), 0);
    pc_.fixed_environment().variables["TMPDIR"] = dir_;
    pc_.fixed_environment().variables["HOME"] = dir_;
    pc_.SetInteractive(false);
  }
  void TearDown() override {
    ASSERT_EQ(chdir(old_cwd_), 0);
    (void)pc_.host_files().RemoveTree(dir_);
  }

  // A database of `entries` one-line entries with a description.
  void MakeDatabase(const std::string& stem, int entries, bool packed) {
    std::string index, text;
    for (int i = 1; i <= entries; ++i) {
      IndexRecord r;
      r.Title = "Entry " + std::to_string(i);
      r.FirstLine = i;
      r.LineCount = 1;
      IndexBytes b = EncodeIndexRecord(r);
      index.append(b.data(), b.size());
      text += EncodeTextLine(r.Title, 10);
    }
    IndexBytes t = EncodeTrailerRecord(MakeTrailer(10, "A small test"));
    index.append(t.data(), t.size());
    ASSERT_EQ(WriteWholeFile(pc_.files(), stem + ".NDX", index), 0);
    ASSERT_EQ(WriteWholeFile(pc_.files(), stem + (packed ? ".DBC" : ".DB"), packed ? "archive" : text), 0);
    text_ = text;
  }

  bool Exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
  }

  HeadlessPc pc_;
  std::string dir_;
  std::string text_;
  char old_cwd_[4096];
};

TEST_F(StarterTest, StartupFileFromShippedSettings) {
  ConfigSettings s = DefaultSettings();
  s.SCROLL_SPEED = 0;  // at least one second
  s.SAVER = "SAVER.EXE /Q";
  StartupValues v = MakeStartupValues(s, "Guide", "TALEMO", 40);
  EXPECT_EQ(v.numbers[0], 1);
  EXPECT_EQ(v.numbers[6], 31);   // white on blue list
  EXPECT_EQ(v.numbers[8], 48);   // black on cyan current entry
  EXPECT_EQ(v.numbers[11], v.numbers[23]);  // frame pieces repaint the document frame
  EXPECT_EQ(v.numbers[24], 174);
  EXPECT_EQ(v.numbers[25], 175);
  std::string file = FormatStartupFile(v);
  EXPECT_EQ(file.substr(0, file.find("\r\n")), "1,1,1,5,30719,30464");
  EXPECT_NE(file.find("\r\nGuide\r\nTALEMO, 40 entries\r\nSAVER.EXE /Q\r\n"), std::string::npos);
  // Exactly 26 numbers on two lines.
  std::string numbers = file.substr(0, file.find("Guide"));
  int commas = 0;
  for (char c : numbers) commas += c == ',';
  EXPECT_EQ(commas, 24);
}

TEST_F(StarterTest, TheExportSettingsFollowTheTextLinesOnlyWhenSet) {
  ConfigSettings s = DefaultSettings();
  const std::string plain = FormatStartupFile(MakeStartupValues(s, "Guide", "TALEMO", 40));
  EXPECT_TRUE(plain.ends_with("TALEMO, 40 entries\r\n\r\n")) << "the file as it always was";
  s.CHARSET = Charset::kUtf8;
  s.LINE_ENDS = LineEnds::kLf;
  const std::string file = FormatStartupFile(MakeStartupValues(s, "Guide", "TALEMO", 40));
  EXPECT_EQ(file, plain + "CHARSET=UTF-8\r\nLINE_ENDS=LF\r\n");
}

TEST_F(StarterTest, LineEndsInTextsCannotShiftTheLines) {
  StartupValues v;
  v.InfoLine1 = "two\r\nlines";
  std::string file = FormatStartupFile(v);
  EXPECT_NE(file.find("\r\ntwolines\r\n"), std::string::npos);
}

TEST_F(StarterTest, MissingDatabaseIsReportedByName) {
  EXPECT_EQ(pc_.Run([](Platform& p) { return TalemoMain(p, {"MANUAL"}); }), 1);
  ASSERT_FALSE(pc_.Reports().empty());
  EXPECT_NE(pc_.Reports().back().find("MANUAL.NDX"), std::string::npos);

  MakeDatabase("MANUAL", 1, false);
  ASSERT_EQ(unlink("MANUAL.DB"), 0);
  EXPECT_EQ(pc_.Run([](Platform& p) { return TalemoMain(p, {"MANUAL"}); }), 1);
  EXPECT_NE(pc_.Reports().back().find("MANUAL.DBC"), std::string::npos);
}

TEST_F(StarterTest, RunsTheViewerOnAWorkingSetAndRemovesIt) {
  MakeDatabase("Manual", 3, false);  // found whatever its case
  std::string line, work_text, tmp;
  pc_.recording_shell().SetHandler([&](const CommandLine& c, int* status) {
    line = c.program + " " + c.arguments.at(0);
    // The work directory is the first field without its last part.
    std::string work = c.arguments.at(0).substr(0, c.arguments.at(0).find('/'));
    for (char& ch : work) ch = ch == '\\' ? '/' : ch;
    EXPECT_EQ(ReadWholeFile(pc_.files(), work, &work_text), 0);
    std::string dir = work.substr(0, work.rfind('/'));
    EXPECT_EQ(ReadWholeFile(pc_.files(), dir + "/TALEMO.TMP", &tmp), 0);
    EXPECT_TRUE(Exists(dir + "/MANUAL.NDX"));
    *status = 0;
    return 0;
  });
  EXPECT_EQ(pc_.Run([](Platform& p) { return TalemoMain(p, {"MANUAL"}); }), 0);
  EXPECT_EQ(line.rfind("TAL_OVL ", 0), 0u) << line;
  EXPECT_EQ(work_text, text_);
  EXPECT_NE(tmp.find("A small test\r\nMANUAL, 3 entries\r\n"), std::string::npos) << tmp;
  // Fields: work name, unused, parameter directory, title, home name.
  std::string tail = line.substr(8);
  int slashes = 0;
  for (char c : tail) slashes += c == '/';
  EXPECT_EQ(slashes, 4) << tail;
  EXPECT_NE(tail.find("/MANUAL/"), std::string::npos);
  // Nothing left of the work directory.
  std::vector<std::string> left;
  ASSERT_EQ(pc_.files().ListDirectory(dir_, &left), 0);
  for (const auto& name : left) EXPECT_EQ(name.rfind("talemo-", 0), std::string::npos) << name;
}

TEST_F(StarterTest, PackedDatabaseIsUnpackedIntoTheWorkingSet) {
  MakeDatabase("MANUAL", 2, true);
  std::string viewer_text;
  pc_.recording_shell().SetHandler([&](const CommandLine& c, int* status) {
    *status = 0;
    if (c.program == "LHA.EXE") {
      EXPECT_EQ(c.output, "NUL");
      EXPECT_EQ(c.arguments.at(0), "e");
      // Another archiver may write the member in small letters.
      std::string work = c.arguments.at(3).substr(2);
      EXPECT_EQ(WriteWholeFile(pc_.files(), work + "/manual.db", text_), 0);
      return 0;
    }
    std::string work = c.arguments.at(0).substr(0, c.arguments.at(0).find('/'));
    for (char& ch : work) ch = ch == '\\' ? '/' : ch;
    EXPECT_EQ(ReadWholeFile(pc_.files(), work, &viewer_text), 0);
    return 0;
  });
  EXPECT_EQ(pc_.Run([](Platform& p) { return TalemoMain(p, {"MANUAL"}); }), 0);
  EXPECT_EQ(viewer_text, text_);
  ASSERT_EQ(pc_.recording_shell().Directories().size(), 2u);
}

TEST_F(StarterTest, FailedUnpackingIsReportedAndCleanedUp) {
  MakeDatabase("MANUAL", 2, true);
  pc_.recording_shell().SetHandler([](const CommandLine&, int* status) {
    *status = 3;
    return 0;
  });
  EXPECT_EQ(pc_.Run([](Platform& p) { return TalemoMain(p, {"MANUAL"}); }), 1);
  EXPECT_NE(pc_.Reports().back().find("could not unpack"), std::string::npos);
  EXPECT_EQ(pc_.recording_shell().Lines().size(), 1u);  // the viewer never ran
  std::vector<std::string> left;
  ASSERT_EQ(pc_.files().ListDirectory(dir_, &left), 0);
  for (const auto& name : left) EXPECT_EQ(name.rfind("talemo-", 0), std::string::npos) << name;
}

TEST_F(StarterTest, ViewerExitStatusIsPassedOn) {
  MakeDatabase("MANUAL", 1, false);
  pc_.recording_shell().SetHandler([](const CommandLine&, int* status) {
    *status = 7;
    return 0;
  });
  EXPECT_EQ(pc_.Run([](Platform& p) { return TalemoMain(p, {"MANUAL.ndx"}); }), 7);
}

}  // namespace
}  // namespace talemo
