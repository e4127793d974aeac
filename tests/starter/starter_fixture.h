// A scratch directory as the current one, TMPDIR and HOME for the starter
// on the headless PC, and small databases laid down in it.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "database/records.h"
#include "platform/dos_error.h"
#include "platform/headless.h"
#include "starter/starter.h"
#include "starter/working_set.h"
#include "tests/common/scratch_directory.h"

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
  void MakeDatabase(const std::string& stem, int entries, bool packed) {
    std::string index, text;
    for (int i = 1; i <= entries; ++i) {
      IndexRecord r;
      r.Title = "Entry " + std::to_string(i);
      r.FirstLine = i;
      r.LineCount = 1;
      IndexBytes b = EncodeIndexRecord(r);
      index.append(b.data(), b.size());
      text += EncodeTextLine(r.Title, 10);
    }
    IndexBytes t = EncodeTrailerRecord(MakeTrailer(10, "A small test"));
    index.append(t.data(), t.size());
    ASSERT_EQ(WriteWholeFile(pc_.files(), stem + ".NDX", index), 0);
    ASSERT_EQ(
        WriteWholeFile(pc_.files(), stem + (packed ? ".DBC" : ".DB"), packed ? "archive" : text),
        0);
    text_ = text;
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
