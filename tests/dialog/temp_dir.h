// A fixture that runs each test in a fresh temporary directory on the
// headless PC, since the library reads its files from the current one.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/headless.h"
#include "tests/common/scratch_directory.h"

namespace talemo::testing_support {

class TempDirTest : public ::testing::Test {
 protected:
  static void WriteFile(const std::string& name, const std::string& content) {
    ScratchDirectory::Write(name, content);
  }

  ScratchDirectory scratch_;
  const std::filesystem::path dir_{scratch_.path()};
  HeadlessPc pc;
};

}  // namespace talemo::testing_support
