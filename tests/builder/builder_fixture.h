// A work directory with the builder's message and configuration files, a
// way to run TAL_CRE on the headless PC, and readers of what it built.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "builder/tal_cre.h"
#include "database/records.h"
#include "tests/common/stored_database.h"
#include "tests/database/work_dir.h"

namespace talemo::testing_support {

class BuilderTest : public WorkDirTest {
 protected:
  void SetUp() override {
    WorkDirTest::SetUp();
    std::string messages;
    for (int n = 1; n <= 34; ++n) {
      const char* text = n == 23   ? "Measuring:"
                         : n == 24 ? "Describe it"
                         : n == 25 ? "Sorting"
                         : n == 26 ? "Packing"
                                   : "message";
      messages += std::string(text) + "\r\n";
    }
    WriteHostFile("TALEMO.MSG", messages);
    pc.SetInteractive(false);
  }

  // Anchors are [ ], links { }; `window_end` is WDW_END (absent when null).
  static void WriteConfig(const char* window_end = "END", const char* compression = "OFF") {
    std::string config =
        "F_DBW=15\r\nB_DBW=1\r\nF_ASK=15\r\nB_ASK=3\r\nF_COM=11\r\n"
        "TKD_LFT=91\r\nTKD_RGT=93\r\nSKD_LFT=123\r\nSKD_RGT=125\r\n";
    if (window_end) config += std::string("WDW_END=") + window_end + "\r\n";
    config += std::string("COMPRESSION=") + compression + "\r\n";
    WriteHostFile("TALEMO.CFG", config);
  }

  int Build(const std::vector<std::string>& args = {"db", "--description", "Test"}) {
    // An empty result means the run stopped to wait for a key. That is recorded as a failure and
    // returned as -1; EXPECT is used because ASSERT cannot stand in a function that returns a
    // value.
    std::optional<int> status = pc.Run([&](Platform& p) { return TalCreMain(p, args); });
    EXPECT_TRUE(status.has_value()) << "TAL_CRE waited for input";
    return status.value_or(-1);
  }

  // What the build left, through the readers every program uses; a file
  // they refuse fails the test that reads it.
  StoredIndex ReadIndex(const std::string& name = "DB.NDX") {
    StoredIndex index = ReadStoredIndex(pc.host_files(), name);
    EXPECT_TRUE(index.ok()) << index.problem;
    return index;
  }
  std::vector<KeyRecord> ReadKeys(const std::string& name = "DB.KEY") {
    StoredKeys found = ReadStoredKeys(pc.host_files(), name);
    EXPECT_TRUE(found.ok()) << found.problem;
    return found.keys;
  }

  bool Reported(const std::string& part) const { return AnyReportHas(pc, part); }
  std::string AllReports() const { return AllReportsOf(pc); }
};

}  // namespace talemo::testing_support
