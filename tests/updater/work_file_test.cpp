// The updater's work files in a directory that others can write: a name
// someone planted there (a symbolic link to a file of the user's, a file
// of theirs) is never written through, and what a killed run left is
// cleared by the next one.
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "tests/updater/updater_fixture.h"

namespace talemo::updater_testing {
namespace {

namespace fs = std::filesystem;

constexpr uid_t kOtherUser = 65534;

class WorkFileTest : public UpdaterTest {};

TEST_F(WorkFileTest, ANamePlantedAtAWorkFileIsNeverWrittenThrough) {
  const bool root = geteuid() == 0;
  if (!root) std::cout << "not root: the files of another user are left out\n";
  struct Case {
    const char* what;
    const char* name;  // DB.UP$, the new source's, or DB.BA$, the backup's
    bool link;         // a link to notes.txt, else a file
    bool other_user, old;
    bool refused;
  };
  const std::vector<Case> cases = {
      {"another user's link to my notes", "DB.UP$", true, true, true, true},
      {"a link to my notes, made by me", "DB.UP$", true, false, true, true},
      {"another user's link, at the backup's work name", "DB.BA$", true, true, true, true},
      {"another user's file", "DB.UP$", false, true, true, true},
      {"my file of a run going on now", "DB.UP$", false, false, false, true},
      {"my file left by a killed run", "DB.UP$", false, false, true, false},
      {"my backup work file left by a killed run", "DB.BA$", false, false, true, false},
  };
  for (const Case& c : cases) {
    if (c.other_user && !root) continue;
    SCOPED_TRACE(c.what);
    MakeDatabase({{"Only", {"text"}}});
    // Older than the index: a source newer than it would be refused for its
    // unbuilt edits whenever the build and this write straddle a second.
    ScratchDirectory::WriteOlder("DB.UPD", "the user's own source\r\n");
    ScratchDirectory::Write("notes.txt", "precious notes");
    if (c.link) {
      fs::create_symlink("notes.txt", c.name);
    } else {
      ScratchDirectory::Write(c.name, "left over");
    }
    if (c.other_user) {
      ASSERT_EQ(lchown(c.name, kOtherUser, kOtherUser), 0);
    }
    if (c.old && !c.link) {
      fs::last_write_time(c.name, fs::file_time_type::clock::now() - std::chrono::hours(1));
    }
    HeadlessPc run;  // a program started after the name was planted
    run.SetInteractive(false);
    if (!c.old && !c.link) {
      fs::last_write_time(c.name, fs::file_time_type::clock::now() + std::chrono::hours(1));
    }
    const std::optional<int> status = run.Run([](Platform& p) { return TalUpdMain(p, {"db"}); });
    EXPECT_EQ(status, c.refused ? upd_status::kWriteFailed : upd_status::kUpdated)
        << testing_support::AllReportsOf(run);
    EXPECT_EQ(ScratchDirectory::Read("notes.txt"), "precious notes");
    EXPECT_FALSE(fs::is_symlink("DB.UPD"));
    if (c.refused) {
      EXPECT_EQ(ScratchDirectory::Read("DB.UPD"), "the user's own source\r\n");
      EXPECT_TRUE(fs::exists(fs::symlink_status(c.name))) << "what is not ours stays";
      EXPECT_TRUE(testing_support::AnyReportHas(run, c.name)) << testing_support::AllReportsOf(run);
    } else {
      EXPECT_EQ(ScratchDirectory::Read("DB.UPD"), "Only\r\ntext\r\n");
      EXPECT_FALSE(fs::exists(c.name));
    }
    for (const char* name : {"DB.UP$", "DB.BA$", "DB.BAK", "DB.UPD"}) fs::remove(name);
  }
}

}  // namespace
}  // namespace talemo::updater_testing
