// A packed database: the archiver's command line, the text file it leaves,
// and what happens when it fails. The archiver is played by the headless
// PC's command interpreter.
#include <gtest/gtest.h>

#include "database/database_opening.h"
#include "platform/dos_error.h"
#include "tests/common/foreign_archive.h"
#include "tests/updater/updater_fixture.h"

namespace talemo::updater_testing {
namespace {

// The recording shell's handler plays the archiver. MakePacked installs one that succeeds; a test
// that needs another outcome calls SetHandler after MakePacked and before Update, so that its own
// handler is the one in force.
class PackedTest : public UpdaterTest {
 protected:
  // DB.NDX and DB.DBC; the "archiver" brings back the text file it holds.
  void MakePacked(const std::string& stem = "DB") {
    // MakeDatabase lays a plain index and text file. Moving the text to held.db leaves only the
    // index and the .DBC name in place, so the text can come back only through the handler.
    MakeDatabase({{"Packed", {"text line"}}}, stem);
    std::filesystem::rename(stem + ".DB", "held.db");
    ScratchDirectory::Write(stem + ".DBC", "archive");
    // The handler gives two results: the return value is the DOS error of starting the program,
    // exit_code the program's own status. It writes DB.DB whatever the stem, so a database of
    // another name needs its own handler. overwrite_existing matters when a DB.DB is already
    // there, since copy_file would otherwise throw.
    pc.recording_shell().SetHandler([](const CommandLine&, int* exit_code) {
      std::filesystem::copy_file("held.db", "DB.DB",
                                 std::filesystem::copy_options::overwrite_existing);
      *exit_code = 0;
      return 0;
    });
  }
};

TEST_F(PackedTest, UnpacksReadsAndRemovesTheTextFileAgain) {
  MakePacked();
  EXPECT_EQ(Update(), upd_status::kUpdated) << AllReports();
  // Comparing the whole list also proves that the archiver ran exactly once.
  EXPECT_EQ(pc.recording_shell().Lines(),
            std::vector<std::string>{"LHA.EXE e /n2 /m /w DB.DBC DB.DB"});
  EXPECT_EQ(pc.recording_shell().Calls().at(0).output, "NUL");
  EXPECT_EQ(ScratchDirectory::Read("DB.UPD"), "Packed\r\ntext line\r\n");
  EXPECT_FALSE(std::filesystem::exists("DB.DB")) << "the unpacked text file stayed";
  EXPECT_TRUE(std::filesystem::exists("DB.DBC"));
  EXPECT_TRUE(ReportsMention("Unpacking DB.DBC")) << AllReports();
  // B_IDX of the sample configuration.
  EXPECT_EQ(pc.video().Border(), 1);
}

TEST_F(PackedTest, OtherMembersAreNamedAndNeverUnpacked) {
  MakePacked();
  // Real member headers replace the placeholder text, so there are names to list; the closing zero
  // byte ends an LHA archive. The handler never reads the archive and still delivers held.db.
  ScratchDirectory::Write("DB.DBC", testing_support::Level2Member("DB.UPD", 13, 1) +
                                        testing_support::Level2Member("DB.DB", 11, 2) + '\0');
  EXPECT_EQ(Update(), upd_status::kUpdated) << AllReports();
  EXPECT_EQ(pc.recording_shell().Calls().back().arguments.back(), "DB.DB");
  EXPECT_TRUE(ReportsMention("DB.DBC: warning: member \"DB.UPD\" skipped: only DB.DB is unpacked"))
      << AllReports();
}

TEST_F(PackedTest, AnArchiveWinsOverATextFileBesideIt) {
  MakePacked();
  // Had this text been used, "stale" would turn up in DB.UPD in place of the packed lines.
  ScratchDirectory::Write("DB.DB", "stale");
  EXPECT_EQ(Update(), upd_status::kUpdated) << AllReports();
  EXPECT_EQ(ScratchDirectory::Read("DB.UPD"), "Packed\r\ntext line\r\n");
  EXPECT_FALSE(std::filesystem::exists("DB.DB"));
}

TEST_F(PackedTest, TheWorkDriveGoesIntoTheSwitch) {
  MakePacked();
  using Arguments = std::vector<std::string>;
  // The drive is joined to /w without a blank, and an empty one leaves the bare switch. A name
  // with a blank or ">" stays one unquoted argument.
  EXPECT_EQ(ArchiverArguments("D:\\", "MANUAL.DBC", "MANUAL.DB"),
            (Arguments{"e", "/n2", "/m", "/wD:\\", "MANUAL.DBC", "MANUAL.DB"}));
  EXPECT_EQ(ArchiverArguments("", "MY >DB.DBC", "MY >DB.DB"),
            (Arguments{"e", "/n2", "/m", "/w", "MY >DB.DBC", "MY >DB.DB"}));
}

TEST_F(PackedTest, AnArchiveInAnotherDirectoryIsUnpackedThere) {
  std::filesystem::create_directory("sub");
  // MakePacked works in the current directory, so the test steps into sub to build there and back
  // out before the update.
  std::filesystem::current_path("sub");
  MakePacked();
  std::filesystem::current_path("..");
  // The process itself stays in the parent directory, so this handler needs paths with sub/. The
  // shell only records the directory it was given, which is why the command line holds bare file
  // names.
  pc.recording_shell().SetHandler([](const CommandLine&, int* exit_code) {
    std::filesystem::copy_file("sub/held.db", "sub/DB.DB");
    *exit_code = 0;
    return 0;
  });
  EXPECT_EQ(Update({"sub\\db"}), upd_status::kUpdated) << AllReports();
  EXPECT_EQ(pc.recording_shell().Lines(),
            std::vector<std::string>{"LHA.EXE e /n2 /m /w DB.DBC DB.DB"});
  EXPECT_EQ(pc.recording_shell().Directories(), std::vector<std::string>{"SUB"});
  EXPECT_EQ(ScratchDirectory::Read("sub/DB.UPD"), "Packed\r\ntext line\r\n");
  EXPECT_FALSE(std::filesystem::exists("sub/DB.DB"));
}

TEST_F(PackedTest, AFailedArchiverStopsBeforeAnythingIsWritten) {
  struct Case {
    int dos_error, exit_code;
    const char* problem;
  };
  // In the first case the program never starts and its exit code means nothing; in the second it
  // runs and ends with status 2.
  const Case cases[] = {
      {dos::kFileNotFound, 0, "LHA.EXE cannot be run: file not found"},
      {0, 2, "LHA.EXE could not unpack DB.DBC (exit status 2)"},
  };
  for (const Case& c : cases) {
    MakePacked();
    // A text file from before must not be taken for the archive's, nor
    // deleted: it may be the only good copy.
    ScratchDirectory::Write("DB.DB", "older text");
    ScratchDirectory::Write("DB.UPD", "old source");
    pc.recording_shell().SetHandler([&](const CommandLine&, int* exit_code) {
      *exit_code = c.exit_code;
      return c.dos_error;
    });
    EXPECT_EQ(Update(), upd_status::kBadDatabase);
    EXPECT_TRUE(ReportsMention(c.problem)) << AllReports();
    EXPECT_EQ(ScratchDirectory::Read("DB.UPD"), "old source");
    EXPECT_EQ(ScratchDirectory::Read("DB.DB"), "older text");
  }
}

TEST_F(PackedTest, ArchiverThatLeavesNoTextFileGivesTheTextFileName) {
  MakePacked();
  pc.recording_shell().SetHandler([](const CommandLine&, int* exit_code) {
    *exit_code = 0;
    return 0;
  });
  // An archiver that reports success without leaving the file counts as a missing text file, not
  // as the bad database of a failed run.
  EXPECT_EQ(Update(), upd_status::kMissing);
  EXPECT_EQ(ScreenRow(pc.video(), 1).substr(0, 7), "DB.DB? ");
  EXPECT_FALSE(std::filesystem::exists("DB.UPD"));
}

TEST(SplitDosName, KeepsRootsAndDrives) {
  struct Case {
    const char *name, *directory, *file;
  };
  const Case cases[] = {
      {"DB.DBC", "", "DB.DBC"},     {"SUB\\DB.DBC", "SUB", "DB.DBC"},
      {"\\DB.DBC", "\\", "DB.DBC"}, {"C:\\DB.DBC", "C:\\", "DB.DBC"},
      {"C:DB.DBC", "C:", "DB.DBC"}, {"A/B\\DB.DBC", "A/B", "DB.DBC"},
  };
  for (const Case& c : cases) {
    SplitName s = SplitDosName(c.name);
    EXPECT_EQ(s.directory, c.directory) << c.name;
    EXPECT_EQ(s.file, c.file) << c.name;
  }
}

}  // namespace
}  // namespace talemo::updater_testing
