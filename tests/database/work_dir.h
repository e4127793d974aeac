// A fresh temporary directory as the current one for each test, and small
// host-file helpers, for tests of code that reads and writes database files
// by DOS name on the headless PC.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/headless.h"

namespace talemo::testing_support {

class WorkDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = std::filesystem::current_path();
    std::string pattern = ::testing::TempDir() + "talemo-db-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    std::filesystem::current_path(dir_);
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
    std::filesystem::permissions(dir_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(dir_, ignored);
  }
  static void WriteHostFile(const std::string& name, const std::string& content) {
    std::ofstream(name, std::ios::binary) << content;
  }
  static std::string ReadHostFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static bool HostFileExists(const std::string& name) { return std::filesystem::exists(name); }

  HeadlessPc pc;
  std::filesystem::path previous_, dir_;
};

// Whether a report line of the run holds `part`, and all the lines, for
// the tests of the programs that report in scripted runs.
inline bool AnyReportHas(const HeadlessPc& pc, const std::string& part) {
  for (const std::string& line : pc.Reports())
    if (line.find(part) != std::string::npos) return true;
  return false;
}
inline std::string AllReportsOf(const HeadlessPc& pc) {
  std::string all;
  for (const std::string& line : pc.Reports()) all += line + "\n";
  return all;
}

// A disk that takes only `room` more bytes: writes beyond it come back
// short, as on a full disk.
class FullDisk : public ForwardingDosFiles {
 public:
  FullDisk(DosFiles& target, std::size_t room) : ForwardingDosFiles(target), room_(room) {}
  int Write(DosHandle h, const void* b, std::size_t c, std::size_t* d) override {
    std::size_t n = std::min(c, room_);
    room_ -= n;
    return target_.Write(h, b, n, d);
  }

 private:
  std::size_t room_;
};

}  // namespace talemo::testing_support
