// A small database made by the builder in a scratch directory, with the
// start-up files of all the programs, kept as pristine bytes so that each
// case can damage one copy and put the others back.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "builder/tal_cre.h"
#include "platform/headless.h"
#include "starter/startup_file.h"
#include "tests/common/scratch_directory.h"

namespace talemo::corruption {

using testing_support::ScratchDirectory;

// Anchors and links in the shipped settings' marks (16/17 and 174/175,
// windows ended by a line of three 196s).
inline std::string SourceFile() {
  std::string s;
  s += "First entry\r\nSee \xAEsecond place\xAF and \xAEthird\xAF for more.\r\n";
  for (int i = 0; i < 30; ++i) s += "alpha line " + std::to_string(i) + " of the first\r\n";
  s += "@#$\r\nSecond entry\r\n\x10second place\x11 is here\r\nbeta words\r\n\xC4\xC4\xC4\r\n";
  s += "@#$\r\nThird entry\r\n\x10third\x11\r\ngamma\r\n\xAEsecond place\xAF again\r\n";
  for (int i = 4; i <= 6; ++i) s += "@#$\r\nEntry " + std::to_string(i) + "\r\ntext " + std::to_string(i) + "\r\n";
  return s;
}

class CorruptionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"TALEMO.MSG", "TALEMO.CFG", "TAL_OVL.MSG"})
      std::filesystem::copy_file(std::string(TALEMO_DATA_DIR "/") + name, name);
    ScratchDirectory::Write("TALEMO.TMP",
                            FormatStartupFile(MakeStartupValues(DefaultSettings(), "Test", "DB", 6)));
    ScratchDirectory::Write("DB.UPD", SourceFile());
    HeadlessPc builder;
    builder.SetInteractive(false);
    const std::vector<std::string> args = {"DB", "--description", "Test"};
    ASSERT_EQ(builder.Run([&](Platform& p) { return TalCreMain(p, args); }), 0);
    for (const char* name : {"DB.NDX", "DB.KEY", "DB.DB", "DB.UPD"}) pristine[name] = ScratchDirectory::Read(name);
    ASSERT_GT(pristine["DB.KEY"].size(), 0u) << "the source made no anchors";
  }

  // All files as built (whatever stands under their names), then `name`
  // replaced by `bytes`; the viewer reads the text file under the work
  // name "DB".
  void Lay(const std::string& name = "", const std::string& bytes = "") {
    for (const char* left : {"DB.NDX", "DB.KEY", "DB.DB", "DB"}) std::filesystem::remove_all(left);
    for (const auto& [file, content] : pristine) ScratchDirectory::Write(file, content);
    if (!name.empty()) ScratchDirectory::Write(name, bytes);
    ScratchDirectory::Write("DB", ScratchDirectory::Read("DB.DB"));
  }

  ScratchDirectory dir;
  std::map<std::string, std::string> pristine;
};

// Everything a run showed or reported, for looking up a file's name.
inline std::string Said(HeadlessPc& pc) {
  std::string all = ScreenText(pc.video());
  for (const std::string& line : pc.Reports()) all += "\n" + line;
  return all;
}

}  // namespace talemo::corruption
