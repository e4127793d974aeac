// The work files under which whole files are replaced (".NAME.tal-XXXXXX"):
// one that a killed run left is removed by the next write of that file,
// and nothing else is.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "platform/dos_error.h"
#include "platform/dos_files.h"
#include "tests/common/scratch_directory.h"

namespace talemo {
namespace {

using testing_support::ScratchDirectory;
namespace fs = std::filesystem;

TEST(WorkFilesTest, AKilledRunsWorkFileOfTheNameGoesAtTheNextWrite) {
  ScratchDirectory scratch;
  fs::create_directory("dir");
  struct Case {
    const char* what;
    const char* name;
    bool old;  // last changed before this program started
    bool removed;
  };
  const Case cases[] = {
      {"left by a killed run", "dir/.GUIDE.UPD.tal-Ab12Cd", true, true},
      {"of a run going on now", "dir/.GUIDE.UPD.tal-Ef34Gh", false, false},
      {"another file's", "dir/.OTHER.UPD.tal-Ij56Kl", true, false},
      {"not six letters", "dir/.GUIDE.UPD.tal-Mn78", true, false},
  };
  const auto now = fs::file_time_type::clock::now();
  for (const Case& c : cases) {
    ScratchDirectory::Write(c.name, "part of a source");
    fs::last_write_time(c.name, c.old ? now - std::chrono::hours(1) : now + std::chrono::hours(1));
  }
  FixedEnvironment environment;
  HostDosFiles files{environment};
  ASSERT_EQ(ReplaceWholeFile(files, "dir/GUIDE.UPD", "the whole source"), dos::kOk);
  EXPECT_EQ(ScratchDirectory::Read("dir/GUIDE.UPD"), "the whole source");
  for (const Case& c : cases) {
    EXPECT_EQ(fs::exists(c.name), !c.removed) << c.what;
  }
}

// The work file is made for this user alone; what it becomes must not
// shut out those the replaced file was shared with, nor widen a new one.
TEST(WorkFilesTest, AReplacedFileKeepsItsPermissionsAndANewOneIsAsAsked) {
  ScratchDirectory scratch;
  const mode_t mask = ::umask(027);
  struct Case {
    const char* what;
    int before;  // -1: no file, -2: a symbolic link
    NewFile new_file;
    int after;
  };
  const Case cases[] = {
      {"a file shared with its group", 0640, NewFile::kPrivate, 0640},
      {"a file others read", 0644, NewFile::kUsersDefault, 0644},
      {"set-id bits are not kept", 04755, NewFile::kPrivate, 0755},
      {"a new private file", -1, NewFile::kPrivate, 0600},
      {"a new file as the umask lets", -1, NewFile::kUsersDefault, 0640},
      {"a link is replaced, not taken after", -2, NewFile::kPrivate, 0600},
  };
  FixedEnvironment environment;
  HostDosFiles files{environment};
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string name = "F" + std::to_string(++n) + ".TXT";
    if (c.before >= 0) {
      ScratchDirectory::Write(name, "old");
      ASSERT_EQ(::chmod(name.c_str(), static_cast<mode_t>(c.before)), 0);
    } else if (c.before == -2) {
      ScratchDirectory::Write("TARGET", "old");
      ASSERT_EQ(::chmod("TARGET", 0644), 0);
      ASSERT_EQ(::symlink("TARGET", name.c_str()), 0);
    }
    ASSERT_EQ(ReplaceWholeFile(files, name, "new", c.new_file), dos::kOk);
    struct stat st {};
    ASSERT_EQ(::lstat(name.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(static_cast<int>(st.st_mode & 07777), c.after);
    EXPECT_EQ(ScratchDirectory::Read(name), "new");
  }
  ::umask(mask);
}

}  // namespace
}  // namespace talemo
