// The user's old source file: kept as NAME.BAK before the new one takes its
// place, named in the closing message, and reported when it held edits
// made after the last build.
#include <gtest/gtest.h>

#include <chrono>
#include <utility>

#include "platform/dos_error.h"
#include "tests/updater/updater_fixture.h"

namespace talemo::updater_testing {
namespace {

namespace fs = std::filesystem;

constexpr const char* kEdited = "Only\r\ntext and an edit never built\r\n";
constexpr const char* kUpdated = "Only\r\ntext\r\n";

class OldSourceTest : public UpdaterTest {
 protected:
  // The index as built an hour ago, and the old source made `minutes`
  // after that build (before it when negative).
  void Lay(const std::string& old_source, int minutes) {
    MakeDatabase({{"Only", {"text"}}});
    ScratchDirectory::Write("DB.UPD", old_source);
    const auto built = fs::file_time_type::clock::now() - std::chrono::hours(1);
    fs::last_write_time("DB.NDX", built);
    fs::last_write_time("DB.UPD", built + std::chrono::minutes(minutes));
  }
};

TEST_F(OldSourceTest, TheOldSourceIsKeptAsBakWithItsDate) {
  Lay(kEdited, -5);
  const auto date = fs::last_write_time("DB.UPD");
  ScratchDirectory::Write("DB.BAK", "a backup of an older run");
  fs::last_write_time("DB.BAK", fs::last_write_time("DB.NDX") - std::chrono::minutes(10));
  EXPECT_EQ(Update(), upd_status::kUpdated) << AllReports();
  EXPECT_EQ(ScratchDirectory::Read("DB.UPD"), kUpdated);
  EXPECT_EQ(ScratchDirectory::Read("DB.BAK"), kEdited) << "one generation: the older one goes";
  // DOS keeps a file's time in whole seconds.
  EXPECT_EQ(std::chrono::floor<std::chrono::seconds>(fs::last_write_time("DB.BAK")),
            std::chrono::floor<std::chrono::seconds>(date));
  EXPECT_FALSE(fs::exists("DB.BA$"));
  EXPECT_TRUE(ReportsMention("the old DB.UPD is kept as DB.BAK")) << AllReports();
  EXPECT_FALSE(ReportsMention("never built")) << "the old source was older than the index";
}

TEST_F(OldSourceTest, EditsMadeAfterTheBuildAreNamed) {
  Lay(kEdited, 5);
  EXPECT_EQ(Update({"db", "--force"}), upd_status::kUpdated);
  EXPECT_EQ(ScratchDirectory::Read("DB.BAK"), kEdited);
  EXPECT_TRUE(
      ReportsMention("DB.BAK: warning: the old DB.UPD is kept as DB.BAK: it is newer than "
                     "DB.NDX and held edits that were never built"))
      << AllReports();
}

// The source an earlier run wrote is newer than the index too, but holds
// nothing the index does not.
TEST_F(OldSourceTest, ASourceTheUpdaterWroteHoldsNoUnbuiltEdits) {
  Lay(kUpdated, 5);
  EXPECT_EQ(Update(), upd_status::kUpdated);
  EXPECT_EQ(ScratchDirectory::Read("DB.BAK"), kUpdated);
  EXPECT_FALSE(ReportsMention("never built")) << AllReports();
}

TEST_F(OldSourceTest, WithoutAnOldSourceThereIsNoBackup) {
  MakeDatabase({{"Only", {"text"}}});
  EXPECT_EQ(Update(), upd_status::kUpdated);
  EXPECT_FALSE(fs::exists("DB.BAK"));
  EXPECT_FALSE(ReportsMention("DB.BAK")) << AllReports();
}

// A run that ends with status 4 has replaced the source as well.
TEST_F(OldSourceTest, AShortTextFileKeepsTheBackupToo) {
  Lay(kEdited, 5);
  ScratchDirectory::Write("DB.DB", "Only");  // the line "text" is missing
  EXPECT_EQ(Update({"db", "--force"}), upd_status::kShortText);
  EXPECT_EQ(ScratchDirectory::Read("DB.BAK"), kEdited);
  EXPECT_TRUE(ReportsMention("edits that were never built")) << AllReports();
  EXPECT_TRUE(ReportsMention("DB.DB is shorter than DB.NDX says")) << AllReports();
}

TEST_F(OldSourceTest, TheClosingBoxNamesTheBackup) {
  pc.SetInteractive(true);
  Lay(kUpdated, -5);
  EXPECT_EQ(Update(), upd_status::kUpdated);
  EXPECT_NE(ScreenText(pc.video()).find("DB.UPD is ready for editing. Old one: DB.BAK"),
            std::string::npos)
      << ScreenText(pc.video());
  Lay(kEdited, 5);
  EXPECT_EQ(Update({"db", "--force"}), upd_status::kUpdated);
  EXPECT_NE(ScreenText(pc.video()).find("DB.BAK keeps unbuilt edits!"), std::string::npos)
      << ScreenText(pc.video());
}

// The edit cycle that lost an edit: an edit, then two runs of the updater.
// Neither replaces the edited source; only --force does, and it keeps it.
TEST_F(OldSourceTest, UnbuiltEditsAreRefusedUntilForcedAndThenKept) {
  Lay(kEdited, 5);
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE(run);
    EXPECT_EQ(Update(), upd_status::kUnbuiltEdits);
    EXPECT_EQ(ScratchDirectory::Read("DB.UPD"), kEdited);
    EXPECT_FALSE(fs::exists("DB.BAK"));
    EXPECT_FALSE(fs::exists("DB.UP$"));
    EXPECT_TRUE(ReportsMention("DB.UPD: holds edits that were never built")) << AllReports();
    EXPECT_TRUE(ReportsMention("--force")) << AllReports();
  }
  EXPECT_EQ(Update({"db", "--force"}), upd_status::kUpdated) << AllReports();
  EXPECT_EQ(ScratchDirectory::Read("DB.UPD"), kUpdated);
  EXPECT_EQ(ScratchDirectory::Read("DB.BAK"), kEdited);
}

// A backup that holds unbuilt edits is never replaced: neither by a plain
// run nor by --force; each next copy takes the next free name, and the
// message names it.
TEST_F(OldSourceTest, ABackupHoldingUnbuiltEditsIsNeverReplaced) {
  constexpr const char* kOtherEdit = "Only\r\na second edit never built\r\n";
  Lay(kEdited, 5);
  ASSERT_EQ(Update({"db", "--force"}), upd_status::kUpdated) << AllReports();
  ASSERT_EQ(ScratchDirectory::Read("DB.BAK"), kEdited);

  // A plain run: the old source is the updater's own, the backup is not.
  EXPECT_EQ(Update(), upd_status::kUpdated) << AllReports();
  EXPECT_EQ(ScratchDirectory::Read("DB.BAK"), kEdited);
  EXPECT_EQ(ScratchDirectory::Read("DB.BA1"), kUpdated);
  EXPECT_TRUE(ReportsMention("the old DB.UPD is kept as DB.BA1 (DB.BAK holds unbuilt edits"))
      << AllReports();

  // Another edit, forced: DB.BA1 held nothing unbuilt, so it takes it.
  ScratchDirectory::Write("DB.UPD", kOtherEdit);
  fs::last_write_time("DB.UPD", fs::last_write_time("DB.NDX") + std::chrono::minutes(7));
  EXPECT_EQ(Update({"db", "--force"}), upd_status::kUpdated) << AllReports();
  EXPECT_EQ(ScratchDirectory::Read("DB.BAK"), kEdited);
  EXPECT_EQ(ScratchDirectory::Read("DB.BA1"), kOtherEdit);
  EXPECT_TRUE(ReportsMention("DB.BA1: warning: the old DB.UPD is kept as DB.BA1")) << AllReports();

  // And the next plain run goes on to DB.BA2.
  EXPECT_EQ(Update(), upd_status::kUpdated) << AllReports();
  EXPECT_EQ(ScratchDirectory::Read("DB.BA1"), kOtherEdit);
  EXPECT_EQ(ScratchDirectory::Read("DB.BA2"), kUpdated);
  EXPECT_TRUE(ReportsMention("(DB.BAK to DB.BA1 hold unbuilt edits of their own)")) << AllReports();
}

// With every backup name holding unbuilt edits, the run changes nothing.
TEST_F(OldSourceTest, NoFreeBackupKeepsEverything) {
  Lay(kEdited, 5);
  const auto after_build = fs::last_write_time("DB.NDX") + std::chrono::minutes(3);
  for (const char* name : {"DB.BAK", "DB.BA1", "DB.BA2", "DB.BA3", "DB.BA4", "DB.BA5", "DB.BA6",
                           "DB.BA7", "DB.BA8", "DB.BA9"}) {
    ScratchDirectory::Write(name, std::string("edits in ") + name);
    fs::last_write_time(name, after_build);
  }
  EXPECT_EQ(Update({"db", "--force"}), upd_status::kWriteFailed);
  EXPECT_EQ(ScratchDirectory::Read("DB.UPD"), kEdited);
  EXPECT_EQ(ScratchDirectory::Read("DB.BAK"), "edits in DB.BAK");
  EXPECT_EQ(ScratchDirectory::Read("DB.BA9"), "edits in DB.BA9");
  EXPECT_TRUE(ReportsMention("DB.BAK to DB.BA9 all hold edits that were never built"))
      << AllReports();
}

// Fails every call on one name, the way a read-only or full directory
// would for the backup.
class FailingName : public ForwardingDosFiles {
 public:
  FailingName(DosFiles& target, std::string name)
      : ForwardingDosFiles(target), name_(std::move(name)) {}
  int Create(std::string_view n, int a, DosHandle* h) override {
    return n == name_ ? dos::kAccessDenied : target_.Create(n, a, h);
  }
  int CreateNew(std::string_view n, int a, DosHandle* h) override {
    return n == name_ ? dos::kAccessDenied : target_.CreateNew(n, a, h);
  }
  int Rename(std::string_view f, std::string_view t) override {
    return t == name_ ? dos::kAccessDenied : target_.Rename(f, t);
  }

 private:
  std::string name_;
};

// When the old source cannot be kept it is not replaced either.
TEST_F(OldSourceTest, ABackupThatCannotBeMadeKeepsTheOldSource) {
  for (const char* name : {"DB.BA$", "DB.BAK"}) {
    SCOPED_TRACE(name);
    Lay(kEdited, 5);
    FailingName failing(pc.host_files(), name);
    pc.SetFiles(&failing);
    EXPECT_EQ(Update({"db", "--force"}), upd_status::kWriteFailed);
    pc.SetFiles(nullptr);
    EXPECT_EQ(ScratchDirectory::Read("DB.UPD"), kEdited);
    EXPECT_FALSE(fs::exists("DB.UP$"));
    EXPECT_FALSE(fs::exists("DB.BA$"));
    EXPECT_TRUE(ReportsMention("cannot keep the old DB.UPD as DB.BAK")) << AllReports();
  }
}

}  // namespace
}  // namespace talemo::updater_testing
