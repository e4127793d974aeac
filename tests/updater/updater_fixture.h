// A scratch directory with the updater's message and configuration files
// and a headless PC, and a way to lay down a database in it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "database/record_files.h"
#include "platform/headless.h"
#include "tests/common/scratch_directory.h"
#include "tests/common/test_database.h"
#include "tests/database/work_dir.h"
#include "updater/tal_upd.h"

namespace talemo::updater_testing {

using testing_support::ScratchDirectory;

// Lays down small databases in a scratch directory and runs the updater on them in a headless PC.
// A test calls MakeDatabase, or writes its own files, then Update, and afterwards looks at the
// files, the screen and the reports.
struct Entry {
  std::string title_line;
  std::vector<std::string> lines;  // after the title line
};

class UpdaterTest : public ::testing::Test {
 protected:
  UpdaterTest() {
    std::filesystem::copy_file(TALEMO_DATA_DIR "/TALEMO.MSG", "TALEMO.MSG");
    std::filesystem::copy_file(TALEMO_DATA_DIR "/TALEMO.CFG", "TALEMO.CFG");
    pc.SetInteractive(false);
  }

  // DB.NDX and DB.DB for the entries, W the longest line; each title is
  // its title line without the blanks before it, as the builder takes it.
  void MakeDatabase(const std::vector<Entry>& entries, const std::string& stem = "DB") {
    testing_support::TestDatabase db;
    for (const Entry& e : entries) {
      const std::size_t text = e.title_line.find_first_not_of(' ');
      std::vector<std::string> lines = {e.title_line};
      lines.insert(lines.end(), e.lines.begin(), e.lines.end());
      db.Add(text == std::string::npos ? "" : e.title_line.substr(text), lines);
    }
    ASSERT_EQ(db.Description("test").Write(pc.files(), stem).problem, "");
  }

  // The default name is lower case, while the tests expect upper-case files such as DB.UPD.
  std::optional<int> Update(const std::vector<std::string>& args = {"db"}) {
    return pc.Run([&](Platform& p) { return TalUpdMain(p, args); });
  }

  bool ReportsMention(const std::string& text) const {
    return testing_support::AnyReportHas(pc, text);
  }
  std::string AllReports() const { return testing_support::AllReportsOf(pc); }

  // Declared before pc, so it is built first and destroyed last.
  ScratchDirectory dir;
  HeadlessPc pc;
};

}  // namespace talemo::updater_testing
