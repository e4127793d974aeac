// TAL_CRE as a whole: the screen and the description on the terminal,
// packing through the archiver's command line, and the real program run
// from a script.
#include <gtest/gtest.h>

#include <string>

#include "platform/dos_error.h"
#include "tests/builder/builder_fixture.h"
#include "tests/common/program_run.h"

namespace talemo {
namespace {

using testing_support::BuilderTest;

class BuilderProgramTest : public BuilderTest {};

TEST_F(BuilderProgramTest, ShowsTitlesAndTakesTheTypedDescription) {
  WriteConfig("END");
  std::string source;
  for (int i = 1; i <= 20; ++i) source += "Entry " + std::to_string(i) + "\r\ntext\r\n@#$\r\n";
  WriteHostFile("DB.UPD", source);
  pc.SetInteractive(true);
  pc.Then([&] {
      // The list scrolled: the last 16 titles on rows 4 to 19.
      EXPECT_NE(ScreenRow(pc.video(), 4).find("Entry 5 "), std::string::npos);
      EXPECT_NE(ScreenRow(pc.video(), 19).find("Entry 20 "), std::string::npos);
      EXPECT_NE(ScreenRow(pc.video(), 3).find("DB.DB"), std::string::npos);
      EXPECT_NE(ScreenRow(pc.video(), 10).find("Describe it"), std::string::npos);
    }).Keys("  My guide \r");
  EXPECT_EQ(Build({"db"}), 0);
  EXPECT_EQ(ReadIndex().trailer.Description, "My guide" + std::string(24, ' '));
  EXPECT_EQ(ReadIndex().entries.size(), 20u);
}

TEST_F(BuilderProgramTest, EscGivesAnEmptyDescription) {
  WriteConfig("END");
  WriteHostFile("DB.UPD", "T\r\n");
  pc.SetInteractive(true);
  pc.Keys("abc\x1b");
  EXPECT_EQ(Build({"db"}), 0);
  EXPECT_EQ(ReadIndex().trailer.Description, std::string(32, ' '));
}

class PackingTest : public BuilderTest {
 protected:
  void SetUp() override {
    BuilderTest::SetUp();
    WriteConfig("END", "on");  // small letters ask for packing too
    WriteHostFile("DB.UPD", "T\r\nx\r\n");
  }
  // The archiver as a handler: `result` is its DOS error, `exit` its
  // status; `packs` moves the text file into the archive.
  void Archiver(int result, int exit, bool packs) {
    pc.recording_shell().SetHandler([=, this](const CommandLine&, int* exit_code) {
      if (packs) {
        // In the directory the archiver is run in, where the build's files are.
        const std::string at = pc.recording_shell().Directories().back() + "/";
        WriteHostFile(at + "DB.DBC", "archive");
        std::filesystem::remove(at + "DB.DB");
      }
      *exit_code = exit;
      return result;
    });
  }
};

TEST_F(PackingTest, RunsTheArchiversCommandLine) {
  Archiver(0, 0, true);
  EXPECT_EQ(Build(), 0) << AllReports();
  ASSERT_EQ(pc.recording_shell().Lines().size(), 1u);
  EXPECT_EQ(pc.recording_shell().Lines()[0], "LHA.EXE m /n2 /m DB.DBC DB.DB");
  EXPECT_EQ(pc.recording_shell().Calls()[0].output, "NUL");
  EXPECT_TRUE(HostFileExists("DB.DBC"));
  EXPECT_FALSE(HostFileExists("DB.DB"));
}

TEST_F(PackingTest, AFailedPackKeepsTheTextFile) {
  struct Case {
    int result, exit;
    bool packs;
    const char* message;
  } cases[] = {
      {0, 1, false, "LHA.EXE ended with status 1"},
      {0, 0, false, "LHA.EXE made no archive"},
      {dos::kInsufficientMemory, 0, false, "LHA.EXE could not be run"},
  };
  for (const Case& c : cases) {
    Archiver(c.result, c.exit, c.packs);
    WriteHostFile("DB.DBC", "");  // an incomplete archive would be removed
    std::filesystem::remove("DB.DBC");
    EXPECT_EQ(Build(), cre_status::kPackFailed) << c.message;
    EXPECT_TRUE(Reported(c.message)) << AllReports();
    EXPECT_TRUE(Reported("DB.DB stays unpacked"));
    EXPECT_EQ(ReadHostFile("DB.DB"), "Tx");
    EXPECT_FALSE(HostFileExists("DB.DBC"));
  }
}

TEST_F(PackingTest, NoArchiverBeepsAndSaysSo) {
  Archiver(dos::kFileNotFound, 0, false);
  pc.SetInteractive(true);
  EXPECT_EQ(Build(), cre_status::kPackFailed);
  EXPECT_EQ(ScreenRow(pc.video(), 1).substr(0, 8), "LHA.EXE?");
  EXPECT_FALSE(pc.recording_speaker().Tones().empty());
  EXPECT_EQ(ReadHostFile("DB.DB"), "Tx");
}

TEST_F(PackingTest, OffMeansNoPacking) {
  WriteConfig("END", "OF");
  EXPECT_EQ(Build(), 0);
  EXPECT_TRUE(pc.recording_shell().Lines().empty());
}

// The real program, started as a script starts it: no terminal, progress
// on standard error, the description from the command line.
TEST_F(BuilderProgramTest, TheProgramBuildsFromAScript) {
  WriteConfig("END");
  WriteHostFile("GUIDE.UPD",
                "Start\r\nsee {here}\r\n@#$\r\nMore\r\n[here] it is\r\nEND\r\ntail\r\n");
  const testing_support::ProgramResult run = testing_support::RunProgram(
      {.program = TAL_CRE_PATH, .args = {"guide", "--description", "From a script"}});
  EXPECT_EQ(run.status, 0) << run.error;
  EXPECT_NE(run.error.find("GUIDE.KEY: 1 keys"), std::string::npos) << run.error;
  testing_support::StoredIndex index = ReadIndex("GUIDE.NDX");
  ASSERT_EQ(index.entries.size(), 2u);
  EXPECT_EQ(index.entries[1].Title, "More");
  EXPECT_EQ(index.entries[1].FirstLine, 3);
  EXPECT_EQ(TrimFill(index.trailer.Description), "From a script");
  std::vector<KeyRecord> keys = ReadKeys("GUIDE.KEY");
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_EQ(keys[0], (KeyRecord{FormKeyText("here"), 5, 1}));
  EXPECT_EQ(ReadHostFile("GUIDE.DB").size(), 6u * 12u);
}

// A TALEMO.CFG value passed over reaches the script's standard error in the
// compilers' form, and the check still ends as before.
TEST_F(BuilderProgramTest, TheProgramWarnsOfAConfigurationValuePassedOver) {
  WriteConfig("END");
  WriteHostFile("TALEMO.CFG", ReadHostFile("TALEMO.CFG") + "SORT=byname\r\n");  // line 12
  WriteHostFile("GUIDE.UPD", "Start\r\ntext\r\nEND\r\n");
  const testing_support::ProgramResult run =
      testing_support::RunProgram({.program = TAL_CRE_PATH, .args = {"guide", "--check"}});
  EXPECT_EQ(run.status, 0) << run.error;
  EXPECT_NE(
      run.error.find("TALEMO.CFG:12: warning: SORT=byname is neither BYNAME nor NO (exactly so); "
                     "the line changes nothing\n"),
      std::string::npos)
      << run.error;
}

}  // namespace
}  // namespace talemo
