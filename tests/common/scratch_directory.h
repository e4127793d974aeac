// A fresh temporary directory that is the current directory for the life of
// a test, for tests of code that works on host files relative to it, and
// the fixture of such tests on the headless PC. Shared by the test folders
// (tests/common).
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/headless.h"
#include "tests/common/temporary_directory.h"

namespace talemo::testing_support {

// A scratch directory's name begins so unless a test names it: not
// "talemo-" and six characters, the name of the starter's work directories,
// which a starting TALEMO removes from the temporary directory when no
// program holds them, another test's scratch directory with them.
inline constexpr const char* kScratchPrefix = "talemo-test";

class ScratchDirectory : public TemporaryDirectory {
 public:
  explicit ScratchDirectory(const std::string& prefix = kScratchPrefix)
      : TemporaryDirectory(prefix, Enter::kYes) {
    EXPECT_TRUE(ok()) << "cannot make a temporary directory";
  }

  // Writes a host file (relative to the directory), making its parents.
  static void Write(const std::string& name, const std::string& content = "x") {
    std::filesystem::path p(name);
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
    std::ofstream(name, std::ios::binary) << content;
  }
  // The same, dated an hour back: a source from before the database that
  // the test makes, so that it holds no edits the database has not seen.
  static void WriteOlder(const std::string& name, const std::string& content) {
    Write(name, content);
    std::filesystem::last_write_time(
        name, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
  }
  static std::string Read(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

// Each test in a fresh current directory, with a headless PC to run the
// code under test on.
class WorkDirTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(scratch_.ok()); }
  static void WriteHostFile(const std::string& name, const std::string& content) {
    ScratchDirectory::Write(name, content);
  }
  static std::string ReadHostFile(const std::string& name) { return ScratchDirectory::Read(name); }
  static bool HostFileExists(const std::string& name) { return std::filesystem::exists(name); }

  ScratchDirectory scratch_;
  const std::filesystem::path dir_{scratch_.path()};
  HeadlessPc pc;
};

}  // namespace talemo::testing_support
