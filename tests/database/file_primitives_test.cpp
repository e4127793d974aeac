// The builder's and updater's file operations: results, and the LastError
// number each failure leaves.
#include "database/file_primitives.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/dos_error.h"
#include "primitives/critical_guard.h"
#include "primitives/disk_tests.h"
#include "tests/database/work_dir.h"

namespace talemo {
namespace {

using testing_support::FullDisk;
using testing_support::WorkDirTest;

// Program error numbers of the DOS table.
constexpr int kNotFound = 53, kInvalidHandle = 52, kBadName = 64, kDiskFull = 61, kShortRead = 62,
              kOutOfRange = 83;

// Adds nothing to WorkDirTest; it only gives these tests a suite name of their own.
class FilePrimitivesTest : public WorkDirTest {};

TEST_F(FilePrimitivesTest, WritesAndReadsLineRecordsAtTheirPositions) {
  CreateEmptyFile(pc, "T.DB");
  EXPECT_EQ(LastError(pc), 0);
  DosHandle h = kNoHandle;
  OpenReadWrite(pc, "T.DB", h);
  ASSERT_NE(h, kNoHandle);
  // Record 3 goes into an empty file: with records of 4 bytes it starts at (3 - 1) * 4 = 8, so the
  // file grows to 12 bytes. Record 2, bytes 4 to 7, is not written here, and the checks at the end
  // leave its content out.
  WriteLineRecord(pc, h, "cccc", 3);
  WriteLineRecord(pc, h, "aaaa", 1);
  EXPECT_EQ(LastError(pc), 0);
  // The buffer's length is the record length, and its dots show which bytes a read has touched.
  std::string buffer = "....";
  ReadLineRecord(pc, h, buffer, 3);
  EXPECT_EQ(buffer, "cccc");
  EXPECT_EQ(LastError(pc), 0);
  buffer = "....";
  ReadLineRecord(pc, h, buffer, 4);  // past the end
  EXPECT_EQ(buffer, "....");
  EXPECT_EQ(LastError(pc), kShortRead);
  // The record number is good here; the empty text is what gets refused, since a record of no
  // length has no position.
  WriteLineRecord(pc, h, "", 1);
  EXPECT_EQ(LastError(pc), kOutOfRange);
  CloseHandle(pc, h);
  // A call that succeeds sets LastError back to 0, so the number left by the refused write is
  // gone.
  EXPECT_EQ(LastError(pc), 0);
  EXPECT_EQ(ReadHostFile("T.DB").substr(0, 4), "aaaa");
  EXPECT_EQ(ReadHostFile("T.DB").substr(8), "cccc");
  EXPECT_EQ(ReadHostFile("T.DB").size(), 12u);
}

TEST_F(FilePrimitivesTest, ReadsARunOfLineRecordsInOneGo) {
  WriteHostFile("T.DB", "aaaabbbbccccdd");  // three records of 4, and half of one
  DosHandle h = kNoHandle;
  OpenReadWrite(pc, "T.DB", h);
  ASSERT_NE(h, kNoHandle);
  struct Case {
    int32_t n;
    // Length of the run in bytes, not in records; the buffer of this size tells the call how much
    // to read.
    std::size_t length;
    std::string want;
    std::size_t done;
    int error;
  };
  // The file has 14 bytes. Record 3 starts at (3 - 1) * 4 = 8, so a run of 8 gets only the 6 bytes
  // ccccdd and the last two dots stay. Record 5 would start at 16, so nothing is read.
  const Case cases[] = {
      {1, 12, "aaaabbbbcccc", 12, 0},
      {2, 8, "bbbbcccc", 8, 0},
      {3, 8, "ccccdd..", 6, kShortRead},  // the file ends inside the run
      {5, 4, "....", 0, kShortRead},      // past the end
  };
  for (const Case& c : cases) {
    std::string buffer(c.length, '.');
    // No case expects 99, so a call that fails to set the count is noticed.
    std::size_t done = 99;
    ReadLineRecords(pc, h, 4, c.n, buffer, done);
    EXPECT_EQ(buffer, c.want) << "from record " << c.n;
    EXPECT_EQ(done, c.done) << "from record " << c.n;
    EXPECT_EQ(LastError(pc), c.error) << "from record " << c.n;
  }
  std::string buffer(4, '.');
  std::size_t done = 99;
  // Record numbers start at 1. Number 0 is refused, and the count is still set to 0 rather than
  // left at 99.
  ReadLineRecords(pc, h, 0, 1, buffer, done);
  EXPECT_EQ(LastError(pc), kOutOfRange);
  EXPECT_EQ(done, 0u);
  CloseHandle(pc, h);
}

TEST_F(FilePrimitivesTest, CreateEmptyFileEmptiesAnExistingFile) {
  WriteHostFile("OLD.DB", "content");
  CreateEmptyFile(pc, "OLD.DB");
  EXPECT_EQ(LastError(pc), 0);
  EXPECT_EQ(ReadHostFile("OLD.DB"), "");
}

TEST_F(FilePrimitivesTest, RecordsFailuresInLastError) {
  // Starts as something other than kNoHandle, to show that a failed open overwrites the caller's
  // handle.
  DosHandle h = 99;
  OpenReadWrite(pc, "MISSING.DB", h);
  EXPECT_EQ(h, kNoHandle);
  EXPECT_EQ(LastError(pc), kNotFound);
  CloseHandle(pc, -1);
  EXPECT_EQ(LastError(pc), kInvalidHandle);
  CloseHandle(pc, 2);  // a standard device is never closed
  EXPECT_EQ(LastError(pc), kInvalidHandle);
  DeleteFile(pc, "MISSING.DB");
  EXPECT_EQ(LastError(pc), kNotFound);
  std::string long_name(65, 'A');
  // A name of 65 characters is refused with the same number as an empty one, and leaves no file
  // behind.
  CreateEmptyFile(pc, long_name);
  EXPECT_EQ(LastError(pc), kBadName);
  EXPECT_FALSE(HostFileExists(long_name));
  DeleteFile(pc, "");
  EXPECT_EQ(LastError(pc), kBadName);
}

// A directory that refuses new files, as a read-only one does.
class RefusingCreate : public ForwardingDosFiles {
 public:
  using ForwardingDosFiles::ForwardingDosFiles;
  // Fails without setting the handle; this is the only operation the class changes.
  int Create(std::string_view, int, DosHandle*) override { return dos::kAccessDenied; }
};

TEST_F(FilePrimitivesTest, ARefusedCreateOfANewNameIsADirectoryFull) {
  RefusingCreate refusing(pc.host_files());
  // pc keeps a pointer to a local object, so the pointer must be taken back before the test ends.
  pc.SetFiles(&refusing);
  CreateEmptyFile(pc, "X.DB");
  pc.SetFiles(nullptr);
  EXPECT_EQ(LastError(pc), 67);
  EXPECT_FALSE(HostFileExists("X.DB"));
}

TEST_F(FilePrimitivesTest, AShortWriteIsADiskFull) {
  // Room for 6 bytes: the first record takes 4, and the second finds only 2 of the 4 it needs.
  FullDisk disk(pc.host_files(), FullDisk::Room{6});
  pc.SetFiles(&disk);
  CreateEmptyFile(pc, "T.DB");
  DosHandle h = kNoHandle;
  OpenReadWrite(pc, "T.DB", h);
  WriteLineRecord(pc, h, "abcd", 1);
  EXPECT_EQ(LastError(pc), 0);
  WriteLineRecord(pc, h, "efgh", 2);
  EXPECT_EQ(LastError(pc), kDiskFull);
  // The handle was opened through disk, so it is closed through disk too, before the files are
  // switched back.
  CloseHandle(pc, h);
  pc.SetFiles(nullptr);
}

TEST_F(FilePrimitivesTest, CopyKeepsContentAndDate) {
  // More than two buffers full: 10000 = 4096 + 4096 + 1808, so the copy must loop and end on a
  // partly filled buffer.
  std::string content(10000, 'k');
  WriteHostFile("A.KEY", content);
  struct stat before {};
  ASSERT_EQ(stat("A.KEY", &before), 0);
  DosHandle h = kNoHandle;
  ASSERT_EQ(pc.files().Open("A.KEY", OpenMode::kReadWrite, &h), 0);
  // A fixed time in the past: a copy that merely got the time of its writing would fail the last
  // check.
  ASSERT_EQ(pc.files().SetTime(h, 1000000000), 0);
  ASSERT_EQ(pc.files().Close(h), 0);
  std::string buffer(4096, ' ');
  int status = -1;
  CopyFileKeepDate(pc, "A.KEY", "@.@", buffer, status);
  EXPECT_EQ(status, 2);
  EXPECT_EQ(LastError(pc), 0);
  EXPECT_EQ(ReadHostFile("@.@"), content);
  struct stat after {};
  ASSERT_EQ(stat("@.@", &after), 0);
  EXPECT_EQ(after.st_mtime, 1000000000);
}

TEST_F(FilePrimitivesTest, CopyStatusTellsHowFarTheCopyGot) {
  WriteHostFile("A.KEY", "data");
  std::string small(64, ' ');
  // The status tells the stage reached: 0 when the buffer is refused, 1 when the source can't be
  // opened, 2 once copying has begun.
  int status = -1;
  CopyFileKeepDate(pc, "A.KEY", "B.KEY", small, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(LastError(pc), kOutOfRange);

  std::string buffer(100, ' ');
  CopyFileKeepDate(pc, "NONE.KEY", "B.KEY", buffer, status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(LastError(pc), kNotFound);
  EXPECT_FALSE(HostFileExists("B.KEY"));

  FullDisk disk(pc.host_files(), FullDisk::Room{2});
  pc.SetFiles(&disk);
  CopyFileKeepDate(pc, "A.KEY", "B.KEY", buffer, status);
  pc.SetFiles(nullptr);
  // A good copy gives 2 as well, so a caller must also look at LastError to know whether the copy
  // is complete.
  EXPECT_EQ(status, 2);
  EXPECT_EQ(LastError(pc), kDiskFull);
  EXPECT_FALSE(HostFileExists("B.KEY"));  // the partial copy is removed
}

TEST_F(FilePrimitivesTest, WaitTicksWaitsForTickChanges) {
  uint32_t start = pc.clock().Ticks();
  // Zero and negative counts return at once, without waiting for a tick.
  WaitTicks(pc, 0);
  WaitTicks(pc, -3);
  EXPECT_EQ(pc.clock().Ticks(), start);
  WaitTicks(pc, 3);
  uint32_t waited = pc.clock().Ticks() - start;
  EXPECT_GE(waited, 3u);
  // Allows one tick more than asked, as another may pass before the clock is read again.
  EXPECT_LE(waited, 4u);
}

}  // namespace
}  // namespace talemo
