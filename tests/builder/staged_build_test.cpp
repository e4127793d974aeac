// A build made apart from the database and put in place together: what a
// build killed while it writes, or while it puts its files in place, leaves
// behind, and what the next run clears away.
#include "database/staged_build.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <map>

#include "platform/dos_error.h"
#include "tests/builder/builder_fixture.h"
#include "tests/common/killed_run.h"

namespace talemo {
namespace {

namespace fs = std::filesystem;
using testing_support::BuilderTest;
using testing_support::RunKilledAtBytes;

constexpr uid_t kOtherUser = 65534;

class StagedBuildTest : public BuilderTest {
 protected:
  void SetUp() override {
    BuilderTest::SetUp();
    WriteConfig("END");
  }
  // A source of `entries` entries with an anchor and a link each, its
  // lines `width` characters wide.
  static std::string Source(int entries, std::size_t width) {
    std::string s;
    for (int e = 1; e <= entries; ++e) {
      if (e > 1) s += "@#$\r\n";
      s += "Entry " + std::to_string(e) + "\r\n[k" + std::to_string(e) + "] " +
           std::string(width, 'a') + "\r\n{k1} " + std::string(width, 'b') + "\r\nEND\r\n";
    }
    return s;
  }
  // The database's files as they are now; a missing file is left out.
  static std::map<std::string, std::string> Database() {
    std::map<std::string, std::string> files;
    for (const char* name : {"DB.NDX", "DB.DB", "DB.KEY", "DB.DBC"}) {
      if (fs::exists(name)) files[name] = ReadHostFile(name);
    }
    return files;
  }
  // Builds `source` and gives the database it made.
  std::map<std::string, std::string> Built(const std::string& source) {
    WriteHostFile("DB.UPD", source);
    EXPECT_EQ(Build(), cre_status::kBuilt) << AllReports();
    return Database();
  }
  // Hidden entries of the directory: the private directories of builds.
  static std::vector<std::string> HiddenEntries() {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(".")) {
      const std::string name = e.path().filename().string();
      if (name[0] == '.') names.push_back(name);
    }
    return names;
  }
};

// Killed at any point while it writes, a build leaves the database of the
// build before it whole; the next build makes the new one and clears the
// killed one's directory away.
TEST_F(StagedBuildTest, ABuildKilledWhileItWritesLeavesTheOldDatabaseWhole) {
  const std::string old_source = Source(3, 20), new_source = Source(40, 60);
  const std::map<std::string, std::string> fresh = Built(new_source);
  const std::map<std::string, std::string> old = Built(old_source);
  ASSERT_EQ(old.size(), 3u);
  // The file size limit ends the run in the text file, in the index and in
  // the key file (the new text file is some 11 KB, the index 3.6 KB).
  for (rlim_t bytes : {rlim_t{100}, rlim_t{6000}, rlim_t{3000}, rlim_t{1000}}) {
    SCOPED_TRACE(bytes);
    WriteHostFile("DB.UPD", new_source);
    ASSERT_EQ(RunKilledAtBytes([&] { (void)Build(); }, bytes), SIGXFSZ);
    EXPECT_EQ(Database(), old);
  }
  HeadlessPc next;  // the next run is a program of its own
  next.SetInteractive(false);
  EXPECT_EQ(next.Run([](Platform& p) {
    return TalCreMain(p, {"db", "--description", "Test"});
  }),
            cre_status::kBuilt);
  EXPECT_EQ(Database(), fresh);
  EXPECT_TRUE(HiddenEntries().empty()) << HiddenEntries().front();
}

// Fails the Nth rename by ending the program there, as a kill -9 would.
class KilledAtRename : public ForwardingDosFiles {
 public:
  KilledAtRename(DosFiles& target, int nth) : ForwardingDosFiles(target), nth_(nth) {}
  int Rename(std::string_view from, std::string_view to) override {
    if (++seen_ == nth_) _exit(9);
    return target_.Rename(from, to);
  }

 private:
  int nth_;
  int seen_ = 0;
};

// Killed between the moves of its files, a build is finished by the next
// program that opens the database: before its files are marked complete
// the old database stays, after it the new one is whole.
TEST_F(StagedBuildTest, ABuildKilledWhileItPutsItsFilesInPlaceIsFinishedByTheNextProgram) {
  const std::string new_source = Source(5, 30);
  const std::map<std::string, std::string> fresh = Built(new_source);
  // The old database is packed-less too, but without keys: the new build's
  // key file is one the old database did not have.
  const std::map<std::string, std::string> old = Built("Old one\r\nline\r\n");
  ASSERT_EQ(old.count("DB.KEY"), 0u);
  // Renames: the mark, then the key file, the text file and the index.
  for (int nth = 1; nth <= 4; ++nth) {
    SCOPED_TRACE(nth);
    WriteHostFile("DB.UPD", "Old one\r\nline\r\n");
    ASSERT_EQ(Build(), cre_status::kBuilt);
    WriteHostFile("DB.UPD", new_source);
    const int ended = RunKilledAtBytes(
        [&] {
          KilledAtRename files(pc.host_files(), nth);
          pc.SetFiles(&files);
          (void)Build();
        },
        RLIM_INFINITY);
    ASSERT_EQ(ended, 0);  // by _exit, not by a signal
    HeadlessPc next;
    (void)FinishInterruptedBuild(next.files(), "DB");
    EXPECT_EQ(Database(), nth == 1 ? old : fresh);
  }
}

// What a killed build left is removed by the next build only when it has
// exactly the form of a build's directory of this database, is this
// user's and is older than the run.
TEST_F(StagedBuildTest, TheNextBuildRemovesOnlyWhatAKilledBuildOfItsOwnLeft) {
  const bool root = geteuid() == 0;
  if (!root) std::cout << "not root: the directory of another user is left out\n";
  struct Case {
    const char* name;
    bool old, other_user, removed;
  };
  const std::vector<Case> cases = {
      {".DB.cre-a1B2c3", true, false, true},    // a killed build's
      {".DB.cre-d4E5f6", false, false, false},  // a build running now
      {".DB.cre-g7H8i9", true, true, false},    // another user's
      {".DB.cre-j1K2l3m", true, false, false},  // not the form
      {".DBX.cre-n4O5p6", true, false, false},  // another database's
      {"DB.cre-q7R8s9", true, false, false},    // not hidden
  };
  const auto hour_ago = fs::file_time_type::clock::now() - std::chrono::hours(1);
  for (const Case& c : cases) {
    if (c.other_user && !root) continue;
    fs::create_directory(c.name);
    fs::permissions(c.name, fs::perms::owner_all);
    WriteHostFile(std::string(c.name) + "/DB.NDX", "part of an index");
    if (c.other_user) {
      ASSERT_EQ(chown(c.name, kOtherUser, kOtherUser), 0);
    }
    if (c.old) fs::last_write_time(c.name, hour_ago);
  }
  // The run starts after the oldest were left and before the newest was.
  HeadlessPc next;
  next.SetInteractive(false);
  fs::last_write_time(".DB.cre-d4E5f6", fs::file_time_type::clock::now() + std::chrono::hours(1));
  WriteHostFile("DB.UPD", Source(2, 10));
  EXPECT_EQ(next.Run([](Platform& p) {
    return TalCreMain(p, {"db", "--description", "Test"});
  }),
            cre_status::kBuilt);
  for (const Case& c : cases) {
    if (c.other_user && !root) continue;
    EXPECT_EQ(fs::exists(c.name), !c.removed) << c.name;
  }
  EXPECT_TRUE(testing_support::AnyReportHas(next, "removed .DB.cre-a1B2c3, left by a build"));
}

// A directory marked complete that this user could not have made (another
// user's, or one that others may write) is never taken for a build of the
// database: it could hold any files.
TEST_F(StagedBuildTest, AForeignDirectoryMarkedCompleteIsNeverMovedIn) {
  const std::map<std::string, std::string> old = Built(Source(2, 10));
  struct Case {
    const char* name;
    fs::perms mode;
    bool other_user;
  };
  const std::vector<Case> cases = {
      {".DB.cre-Forge1", fs::perms::owner_all | fs::perms::group_all | fs::perms::others_all,
       false},
      {".DB.cre-Forge2", fs::perms::owner_all, true},
  };
  for (const Case& c : cases) {
    if (c.other_user && geteuid() != 0) continue;
    fs::create_directory(c.name);
    WriteHostFile(std::string(c.name) + "/DONE", ".NDX\n");
    WriteHostFile(std::string(c.name) + "/DB.NDX", "forged index");
    fs::permissions(c.name, c.mode);
    if (c.other_user) {
      ASSERT_EQ(chown(c.name, kOtherUser, kOtherUser), 0);
    }
    HeadlessPc next;
    EXPECT_TRUE(FinishInterruptedBuild(next.files(), "DB").empty()) << c.name;
    EXPECT_EQ(Database(), old) << c.name;
  }
}

}  // namespace
}  // namespace talemo
