// The database TAL_WEB publishes when it is packed: the text taken out of
// NAME.DBC into a private directory (the archive winning over a text file
// beside it), the archive's other members named, and the directory gone
// when the database is closed. The archiver is played by the headless
// PC's command interpreter.
#include "web/web_database.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/dos_error.h"
#include "tests/common/foreign_archive.h"
#include "tests/common/test_database.h"
#include "tests/database/work_dir.h"

namespace talemo::web_testing {
namespace {

using testing_support::Level2Member;
using testing_support::WorkDirTest;

class PackedWebDatabaseTest : public WorkDirTest {
 protected:
  // DB.NDX of one entry of one line and DB.DBC holding DB.UPD and DB.DB;
  // the "archiver" writes `held_` into its current directory as DB.DB.
  void SetUp() override {
    WorkDirTest::SetUp();
    pc.SetInteractive(false);
    testing_support::TestDatabase index;
    index.AddRecord({"Packed", 1, 1, 1, 0}).Width(10).Description("Packed");
    ASSERT_TRUE(index.WriteIndex(pc.files(), "DB.NDX").ok());
    WriteHostFile("DB.DBC", Level2Member("DB.UPD", 13, 1) + Level2Member("DB.DB", 10, 2) + '\0');
    pc.recording_shell().SetHandler([this](const CommandLine&, int* exit_code) {
      const std::string directory = pc.recording_shell().Directories().back();
      if (!held_.empty()) WriteHostFile(directory + "/DB.DB", held_);
      *exit_code = 0;
      return 0;
    });
  }

  std::string held_ = "from archv";
};

TEST_F(PackedWebDatabaseTest, TheArchiveWinsAndItsOtherMembersAreNamed) {
  WriteHostFile("DB.DB", "stale text");
  std::string work;
  {
    WebDatabase db(pc);
    std::string problem;
    ASSERT_TRUE(db.Open("DB", &problem)) << problem;
    EXPECT_TRUE(db.unpacked());
    EXPECT_EQ(db.ReadLine(1), "from archv");
    work = pc.recording_shell().Directories().back();
    EXPECT_NE(work, std::filesystem::current_path().string()) << "unpacked beside the database";
    EXPECT_TRUE(testing_support::AnyReportHas(
        pc, "TAL_WEB: DB.DBC: warning: member \"DB.UPD\" skipped: only DB.DB is unpacked"))
        << testing_support::AllReportsOf(pc);
    EXPECT_EQ(pc.recording_shell().Calls().back().arguments.back(), "DB.DB");
  }
  EXPECT_FALSE(std::filesystem::exists(work)) << "the private directory stayed";
  EXPECT_EQ(ReadHostFile("DB.DB"), "stale text");
}

TEST_F(PackedWebDatabaseTest, AnArchiveThatLeavesNoTextIsNamed) {
  held_.clear();
  WebDatabase db(pc);
  std::string problem;
  EXPECT_FALSE(db.Open("DB", &problem));
  EXPECT_EQ(problem, "DB.DBC: it holds no DB.DB");
}

}  // namespace
}  // namespace talemo::web_testing
