// The unpack cache's cap: CACHE_MB when set, else a tenth of the cache's
// file system (at least 1024 MB), measured on file systems of given sizes;
// and the notice for a text that is still too large, naming what to set.
#include "starter/cache_size.h"

#include <sys/mount.h>

#include <filesystem>

#include "tests/common/foreign_archive.h"
#include "tests/starter/starter_fixture.h"

namespace talemo {
namespace {

using testing_support::Level2Member;
constexpr uint64_t kMb = uint64_t{1} << 20;

// A tmpfs of `size` mounted on a new directory under `under`, taken down
// again at the end; ok() is false where the test may not mount.
class SizedFileSystem {
 public:
  SizedFileSystem(const std::string& under, const std::string& size)
      : path_(under + "/fs-" + size) {
    std::filesystem::create_directories(path_);
    mounted_ = ::mount("tmpfs", path_.c_str(), "tmpfs", 0, ("size=" + size).c_str()) == 0;
  }
  ~SizedFileSystem() {
    if (mounted_) (void)::umount(path_.c_str());
  }
  SizedFileSystem(const SizedFileSystem&) = delete;
  SizedFileSystem& operator=(const SizedFileSystem&) = delete;
  bool ok() const { return mounted_; }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  bool mounted_ = false;
};

TEST(CacheSizeTest, TheSettingIsKeptOnlyWhenTheFileGivesIt) {
  ConfigSettings settings;
  EXPECT_EQ(CacheSetting(settings), kCacheFollowsMachine);
  settings.CACHE_MB = 300;
  settings.cache_mb_set = true;
  EXPECT_EQ(CacheSetting(settings), 300);
  settings.CACHE_MB = 0;
  EXPECT_EQ(CacheSetting(settings), 0);
}

class CacheCapTest : public StarterTest {};

TEST_F(CacheCapTest, ATenthOfTheFileSystemAtLeast1024Mb) {
  struct Case {
    const char* size;
    int cache_mb;
    uint64_t want;
  };
  const Case cases[] = {
      {"64m", kCacheFollowsMachine, 1024 * kMb},  // a small file system: the least
      {"5g", kCacheFollowsMachine, 1024 * kMb},
      {"30g", kCacheFollowsMachine, 3072 * kMb},  // tmpfs takes no room until written
      {"30g", 300, 300 * kMb},                    // the user's own cap wins either way
      {"64m", 4096, 4096 * kMb},
      {"30g", 0, 0},
  };
  for (const Case& c : cases) {
    SizedFileSystem fs(dir_, c.size);
    if (!fs.ok()) GTEST_SKIP() << "no tmpfs can be mounted here (not root, or no permission)";
    EXPECT_EQ(CacheCapBytes(pc_, fs.path(), c.cache_mb), c.want) << c.size << " " << c.cache_mb;
  }
  // A file service that cannot tell the size leaves the least.
  struct Unsized : ForwardingDosFiles {
    using ForwardingDosFiles::ForwardingDosFiles;
    int FileSystemSize(std::string_view, uint64_t*) override { return 1; }
  } unsized(pc_.host_files());
  pc_.SetFiles(&unsized);
  EXPECT_EQ(CacheCapBytes(pc_, dir_, kCacheFollowsMachine), 1024 * kMb);
  pc_.SetFiles(nullptr);
}

// The cache on a file system of 4 GB: a text of 1.5 GB is more than its
// 1024 MB take, so it is unpacked for the run only, and the notice says
// what to set to keep it.
TEST_F(CacheCapTest, TheNoticeOfATextTooLargeNamesTheSetting) {
  SizedFileSystem fs(dir_, "4g");
  if (!fs.ok()) GTEST_SKIP() << "no tmpfs can be mounted here (not root, or no permission)";
  pc_.fixed_environment().variables["XDG_CACHE_HOME"] = fs.path();
  MakeDatabase("HUGE", 1, true);
  constexpr uint32_t kClaimed = 1536u << 20;
  ASSERT_EQ(WriteWholeFile(pc_.files(), "HUGE.DBC", Level2Member("HUGE.DB", kClaimed, 7) + '\0'),
            0);
  pc_.recording_shell().SetHandler([](const CommandLine&, int* status) {
    *status = 0;
    return 0;
  });
  (void)pc_.Run([&](Platform& p) { return TalemoMain(p, {"HUGE"}); });
  bool said = false;
  for (const std::string& line : pc_.Reports()) {
    if (line.find("HUGE.DB (1536 MB) is larger than the unpack cache's 1024 MB") ==
        std::string::npos)
      continue;
    said = true;
    EXPECT_NE(line.find("CACHE_MB=1536 in TALEMO.CFG keeps it"), std::string::npos) << line;
  }
  EXPECT_TRUE(said) << "no notice of the cap";
  std::vector<std::string> cached;
  (void)pc_.files().ListDirectory(fs.path() + "/talemo", &cached);
  for (const std::string& name : cached) EXPECT_EQ(name.rfind("HUGE-", 0), std::string::npos);
}

}  // namespace
}  // namespace talemo
