// A small database made by the builder in a scratch directory, with the
// start-up files of all the programs, kept as pristine bytes so that each
// case can damage one copy and put the others back (tests/common's
// BuiltDatabase); the key script that walks the viewer's reading paths.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "builder/tal_cre.h"
#include "platform/headless.h"
#include "platform/keyboard.h"
#include "starter/startup_file.h"
#include "tests/common/built_database.h"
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
  for (int i = 4; i <= 6; ++i)
    s += "@#$\r\nEntry " + std::to_string(i) + "\r\ntext " + std::to_string(i) + "\r\n";
  return s;
}

class CorruptionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(db.ok()) << "the build failed or the source made no anchors";
  }

  // All files as built (whatever stands under their names), then `name`
  // replaced by `bytes`; the viewer reads the text file under the work
  // name "DB".
  void Lay(const std::string& name = "", const std::string& bytes = "") { db.Lay(name, bytes); }

  ScratchDirectory dir;
  const testing_support::BuiltDatabase db{TALEMO_DATA_DIR, SourceFile(), "Test", 6};
  const std::map<std::string, std::string>& pristine = db.files();
};

// Stages of the reading script, where a check on undamaged files looks.
struct ScriptChecks {
  std::function<void()> in_document, in_link, after_search, in_second_link;
};

// Down the list and back, into the first document and through it, printed,
// along its second link (printed too), out again, a full-text search that moves to another
// entry, into that one and along its only link, then into the last entry. The
// script ends with the viewer waiting for a key.
inline void ReadingScript(HeadlessPc& pc, const ScriptChecks& checks = {}) {
  using namespace scan;
  auto check = [&pc](const std::function<void()>& f) {
    if (f) pc.Then(f);
  };
  pc.Ext(kDown).Ext(kPgDn).Ext(kEnd).Ext(kHome).Wait(0.3);
  pc.Keys("\r").Wait(0.3);
  check(checks.in_document);
  pc.Ext(kPgDn).Ext(kEnd).Ext(kHome).Ext(kAltP).Wait(0.3).Ext(kRight).Keys("\r").Wait(0.3);
  check(checks.in_link);
  pc.Ext(kPgDn).Ext(kEnd).Ext(kAltP).Wait(0.3).Keys("\x1b").Wait(0.3).Keys("\x1b").Wait(0.3);
  pc.Ext(kF9).Wait(0.3).Keys("gamma\r").Wait(0.5);
  check(checks.after_search);
  pc.Keys("\r").Wait(0.3).Ext(kEnd).Keys("\r").Wait(0.3);
  check(checks.in_second_link);
  pc.Ext(kPgDn).Keys("\x1b").Wait(0.3).Keys("\x1b").Wait(0.3);
  pc.Ext(kEnd).Keys("\r").Wait(0.3).Ext(kEnd).Ext(kPgDn).Keys("\x1b").Wait(0.3);
}

// Everything a run showed or reported, for looking up a file's name.
inline std::string Said(HeadlessPc& pc) {
  std::string all = ScreenText(pc.video());
  for (const std::string& line : pc.Reports()) all += "\n" + line;
  return all;
}

}  // namespace talemo::corruption
