// Read-only mapping of an open host file: its bytes as they are on disk,
// valid until the handle closes, and a clear failure for what has no bytes
// to map, so that callers can read instead.
#include <gtest/gtest.h>

#include <string>

#include "platform/dos_error.h"
#include "platform/dos_files.h"
#include "tests/common/scratch_directory.h"

namespace talemo {
namespace {

using testing_support::ScratchDirectory;

class FileMappingTest : public ::testing::Test {
 protected:
  // Opens `name` for reading and maps it; its mapped bytes, with the
  // mapping's address in `data`.
  std::string OpenMapped(const char* name, DosHandle* handle, const char** data) {
    std::size_t size = 7;
    *data = nullptr;
    EXPECT_EQ(files.Open(name, OpenMode::kRead, handle), dos::kOk) << name;
    EXPECT_EQ(files.MapReadOnly(*handle, data, &size), dos::kOk) << name;
    EXPECT_NE(*data, nullptr) << name;
    return *data ? std::string(*data, size) : std::string();
  }

  ScratchDirectory scratch;
  FixedEnvironment environment;
  HostDosFiles files{environment};
};

TEST_F(FileMappingTest, GivesTheFileBytesUntilTheHandleCloses) {
  std::string content;
  for (int i = 0; i < 20000; ++i) content += "line " + std::to_string(i) + "\r\n";
  content += std::string("\0\xff\r", 3);  // any byte, no line end at the end
  ScratchDirectory::Write("S.UPD", content);
  DosHandle handle = kNoHandle;
  const char* data = nullptr;
  EXPECT_EQ(OpenMapped("s.upd", &handle, &data), content);

  // Reading through the handle neither moves nor spoils the mapping, and
  // mapping again gives the same memory.
  char first[4];
  std::size_t done = 0;
  ASSERT_EQ(files.Read(handle, first, sizeof first, &done), dos::kOk);
  EXPECT_EQ(std::string(first, done), "line");
  const char* again = nullptr;
  std::size_t again_size = 0;
  ASSERT_EQ(files.MapReadOnly(handle, &again, &again_size), dos::kOk);
  EXPECT_EQ(again, data);
  EXPECT_EQ(std::string(again, again_size), content);
  ASSERT_EQ(files.Close(handle), dos::kOk);

  // A handle that is reused after the close maps its own file.
  ScratchDirectory::Write("T.UPD", "other");
  EXPECT_EQ(OpenMapped("T.UPD", &handle, &data), "other");
  ASSERT_EQ(files.Close(handle), dos::kOk);
}

TEST_F(FileMappingTest, AnEmptyFileMapsAsNoBytes) {
  ScratchDirectory::Write("E.UPD", "");
  DosHandle handle = kNoHandle;
  const char* data = nullptr;
  EXPECT_EQ(OpenMapped("E.UPD", &handle, &data), "");
  ASSERT_EQ(files.Close(handle), dos::kOk);
}

TEST_F(FileMappingTest, WhatCannotBeMappedFailsSoTheCallerCanRead) {
  const char* data = nullptr;
  std::size_t size = 0;
  // The null device: it opens and reads, but has no bytes to map.
  DosHandle handle = kNoHandle;
  ASSERT_EQ(files.Open("NUL", OpenMode::kRead, &handle), dos::kOk);
  EXPECT_NE(files.MapReadOnly(handle, &data, &size), dos::kOk);
  EXPECT_EQ(data, nullptr);
  EXPECT_EQ(size, 0u);
  ASSERT_EQ(files.Close(handle), dos::kOk);

  // A file opened for writing only cannot be read through a mapping.
  ScratchDirectory::Write("W.UPD", "written");
  ASSERT_EQ(files.Open("W.UPD", OpenMode::kWrite, &handle), dos::kOk);
  EXPECT_EQ(files.MapReadOnly(handle, &data, &size), dos::kAccessDenied);
  ASSERT_EQ(files.Close(handle), dos::kOk);

  EXPECT_EQ(files.MapReadOnly(handle, &data, &size), dos::kInvalidHandle);
  EXPECT_EQ(files.MapReadOnly(kNoHandle, &data, &size), dos::kInvalidHandle);
}

}  // namespace
}  // namespace talemo
