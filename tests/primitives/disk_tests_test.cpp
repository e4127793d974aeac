// DiskFree, DiskTotal and FileExists: drive numbers, the 32-bit result,
// existence rules and the failures they record in LastError.
#include "primitives/disk_tests.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "platform/dos_error.h"
#include "platform/headless.h"
#include "primitives/critical_guard.h"
#include "tests/common/scratch_directory.h"

namespace talemo {
namespace {

using testing_support::ScratchDirectory;

// Answers the disk and find calls as the test says, recording the drive
// and the attributes asked for.
class ScriptedDisk : public ForwardingDosFiles {
 public:
  using ForwardingDosFiles::ForwardingDosFiles;
  // The drive is recorded before the error check, so failing calls are logged too. On an error the
  // two outputs are left unwritten.
  int DiskSpace(int drive, uint64_t* free_bytes, uint64_t* total_bytes) override {
    drives.push_back(drive);
    if (disk_error != 0) return disk_error;
    *free_bytes = free;
    *total_bytes = total;
    return 0;
  }
  int FindFirst(std::string_view pattern, int attributes, FoundFile* found) override {
    find_attributes = attributes;
    // An optional separates "not scripted" from every possible code, including 0. Without a
    // scripted code the search goes on to the wrapped files, so tests can use real files in the
    // scratch directory.
    if (find_error) return *find_error;
    return ForwardingDosFiles::FindFirst(pattern, attributes, found);
  }

  std::vector<int> drives;
  int disk_error = 0;
  uint64_t free = 0, total = 0;
  int find_attributes = -1;
  std::optional<int> find_error;
};

class DiskTest : public ::testing::Test {
 protected:
  void SetUp() override { pc.SetFiles(&disk); }
  // The PC holds only a pointer to disk, and disk is destroyed before pc. Passing nullptr puts the
  // PC back on its own files before that pointer goes stale.
  void TearDown() override { pc.SetFiles(nullptr); }

  ScratchDirectory scratch;
  HeadlessPc pc;
  // Wraps the files of pc, so it must be declared after pc.
  ScriptedDisk disk{pc.host_files()};
};

TEST_F(DiskTest, DriveTextGivesTheDriveNumber) {
  disk.free = 1000;
  // The number is the upper-case letter's code less 64: "c" is 67 - 64 = 3, and "@" is 64 - 64 =
  // 0, the same as the empty text, which stands for the default drive. Anything after the first
  // character, such as the colon, makes no difference.
  for (const char* drive : {"", "A", "c", "C:", "z", "@"}) {
    // A stale number is planted so that the 0 expected below shows that success clears LastError.
    SetLastError(pc, 99);
    EXPECT_EQ(DiskFree(pc, drive), 1000u) << drive;
    EXPECT_EQ(LastError(pc), 0) << drive;
  }
  EXPECT_EQ(disk.drives, (std::vector<int>{0, 1, 3, 3, 26, 0}));
}

TEST_F(DiskTest, FreeAndTotalAreClampedTo32Bits) {
  // Too large for 32 bits. The result must stick at the maximum; plain truncation would give
  // 705032704, a believable but wrong figure. The total on the next line is the largest value that
  // passes unchanged.
  disk.free = 5'000'000'000ULL;
  disk.total = 0xFFFFFFFFULL;
  EXPECT_EQ(DiskFree(pc, ""), 0xFFFFFFFFu);
  EXPECT_EQ(DiskTotal(pc, ""), 0xFFFFFFFFu);
  disk.total = 123456789;
  EXPECT_EQ(DiskTotal(pc, "c"), 123456789u);
}

// Zero alone could also mean a full disk, so callers need LastError to tell a failure apart. The
// number 77 is what the DOS table gives for code 15.
TEST_F(DiskTest, InvalidDriveGivesZeroAndError77) {
  disk.disk_error = dos::kInvalidDrive;
  EXPECT_EQ(DiskFree(pc, "q"), 0u);
  EXPECT_EQ(LastError(pc), 77);
  EXPECT_EQ(DiskTotal(pc, "1"), 0u);
  EXPECT_EQ(LastError(pc), 77);
}

TEST_F(DiskTest, CriticalErrorGivesZeroAndTheCriticalNumber) {
  disk.disk_error = dos::kCritical + dos::kDriveNotReady;
  EXPECT_EQ(DiskFree(pc, "a"), 0u);
  EXPECT_EQ(LastError(pc), 71);
}

TEST_F(DiskTest, HostDriveMappingAnswersAndUndefinedDrivesAreInvalid) {
  // Takes the scripted disk out again, so that the PC's own drive mapping answers. Drive D is then
  // defined through the environment variable, while E has none and is invalid.
  pc.SetFiles(nullptr);
  pc.fixed_environment().variables["TALEMO_DRIVE_D"] = scratch.path();
  EXPECT_GT(DiskTotal(pc, "d"), 0u);
  EXPECT_EQ(LastError(pc), 0);
  EXPECT_GT(DiskTotal(pc, ""), 0u);
  EXPECT_EQ(DiskFree(pc, "E"), 0u);
  EXPECT_EQ(LastError(pc), 77);
}

TEST_F(DiskTest, FileExistsAsksForFilesOnly) {
  ScratchDirectory::Write("f.txt");
  EXPECT_EQ(FileExists(pc, "f.txt"), -1);
  // The mask is 0x01 + 0x02 + 0x04 + 0x20: read-only, hidden, system and archive. The directory
  // bit 0x10 is absent, which is why a directory does not count as an existing file.
  EXPECT_EQ(disk.find_attributes, 0x27);
}

TEST_F(DiskTest, FileExistsOnADriveWithNoDisk) {
  disk.find_error = dos::kCritical + dos::kDriveNotReady;
  EXPECT_EQ(FileExists(pc, "A:\\X.DAT"), 0);
  EXPECT_EQ(LastError(pc), 71);
}

// The name becomes part of the test's name, so it must be unique in the list and hold only
// letters, digits and underscores.
struct ExistsCase {
  const char* name;
  const char* dos_name;
  int result;
  int last_error;
};

void PrintTo(const ExistsCase& c, std::ostream* os) { *os << c.name; }

class FileExistsTest : public ::testing::TestWithParam<ExistsCase> {
 protected:
  void SetUp() override {
    ScratchDirectory::Write("data/Manual.ndx");
    ScratchDirectory::Write(".hidden");
    std::filesystem::create_directory("onlydir");
  }
  ScratchDirectory scratch;
  HeadlessPc pc;
};

TEST_P(FileExistsTest, ResultAndLastError) {
  const ExistsCase& c = GetParam();
  // The planted 99 makes the rows that expect 0 meaningful: a plain "not found" must clear
  // LastError just as a hit does.
  SetLastError(pc, 99);
  EXPECT_EQ(FileExists(pc, c.dos_name), c.result);
  EXPECT_EQ(LastError(pc), c.last_error);
}

// A result of 0 has two meanings, told apart by LastError. It is 0 when the search ran and found
// no file, and nonzero when the search could not be made: 64 for an unusable name, 76 for a
// missing directory, 77 for an undefined drive.
INSTANTIATE_TEST_SUITE_P(
    Names, FileExistsTest,
    ::testing::Values(
        ExistsCase{"CaseIgnored", "DATA\\MANUAL.NDX", -1, 0},
        ExistsCase{"Wildcard", "data\\*.NDX", -1, 0}, ExistsCase{"WildcardAll", "DATA\\*.*", -1, 0},
        ExistsCase{"HiddenHostFile", ".HIDDEN", -1, 0},
        ExistsCase{"DirectoryNeverMatches", "ONLYDIR", 0, 0},
        ExistsCase{"DirectoryNeverMatchesByWildcard", "only*", 0, 0},
        ExistsCase{"Missing", "DATA\\MANUAL.KEY", 0, 0}, ExistsCase{"EmptyName", "", 0, 64},
        ExistsCase{"MissingDirectory", "NODIR\\MANUAL.NDX", 0, 76},
        ExistsCase{"UndefinedDrive", "Q:\\MANUAL.NDX", 0, 77},
        ExistsCase{"NameTooLong",
                   "DATA\\AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA", 0, 64}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

TEST_F(FileExistsTest, AHostPathTheSystemBuiltHasNoDosNameLimit) {
  // Each "/." names the same directory again, so the path grows without leading anywhere else. It
  // reaches 200 characters, then 211 with the file name, and still points at data/Manual.ndx.
  std::string path = "data";
  while (path.size() < 200) path += "/.";
  path += "/Manual.ndx";
  EXPECT_EQ(FileExists(pc, path), 0);
  EXPECT_EQ(LastError(pc), 64) << "a DOS name of this length is refused";
  // HostFileExists takes the path as the host knows it and skips the DOS name rules, so the same
  // path that was just refused is found. LastError returns to 0 as well.
  EXPECT_EQ(HostFileExists(pc, path), -1);
  EXPECT_EQ(LastError(pc), 0);
  EXPECT_EQ(HostFileExists(pc, path + "X"), 0);
  EXPECT_EQ(HostFileExists(pc, ""), 0);
}

}  // namespace
}  // namespace talemo
