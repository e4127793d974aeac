// A scratch directory as the current one, TMPDIR and HOME for the starter
// on the headless PC, and small databases laid down in it.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "platform/dos_error.h"
#include "platform/headless.h"
#include "starter/starter.h"
#include "starter/working_set.h"
#include "tests/common/scratch_directory.h"
#include "tests/common/test_database.h"

namespace talemo {

class StarterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(scratch_.ok());
    pc_.fixed_environment().variables["TMPDIR"] = dir_;
    pc_.fixed_environment().variables["HOME"] = dir_;
    pc_.SetInteractive(false);
  }

  // A database of `entries` one-line entries with a description.
  // `packed`: NAME.DBC in place of the text, which only the archiver
  // would read.
  void MakeDatabase(const std::string& stem, int entries, bool packed) {
    testing_support::TestDatabase db;
    for (int i = 1; i <= entries; ++i) db.AddTitled("Entry " + std::to_string(i));
    db.Width(10).Description("A small test");
    ASSERT_TRUE(db.WriteIndex(pc_.files(), stem + ".NDX").ok());
    if (packed)
      ASSERT_EQ(WriteWholeFile(pc_.files(), stem + ".DBC", "archive"), 0);
    else
      ASSERT_TRUE(db.WriteText(pc_.files(), stem + ".DB").ok());
    text_ = db.TextFile();
  }

  bool Exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
  }

  HeadlessPc pc_;
  testing_support::ScratchDirectory scratch_{"starter"};
  const std::string dir_ = scratch_.path();
  std::string text_;
};

}  // namespace talemo
