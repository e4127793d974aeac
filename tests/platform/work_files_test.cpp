// The work files under which whole files are replaced (".NAME.tal-XXXXXX"):
// one that a killed run left is removed by the next write of that file,
// and nothing else is.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace talemo
