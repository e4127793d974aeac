// A database in a scratch directory, the viewer's start-up files, and the
// headless PC that runs TAL_OVL over them; helpers read the list screen
// back as raw CP437 bytes.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "platform/keyboard.h"
#include "tests/common/scratch_directory.h"
#include "viewer/viewer_state.h"

namespace talemo::testing_list {

// Distinct attributes, so that a check can tell which colour a cell got.
namespace colour {
constexpr int kList = 0x30, kEntry = 0x17, kCurrent = 0x4E, kBarText = 0x70, kArrow = 0x1D,
              kFrame = 0x13, kText = 0x1F, kDialog = 0x4F, kScrollFill = 0x19, kTitleMark = 0x5E,
              kLink = 0x1E, kSelectedLink = 0x2F, kPosition = 0x1A, kGlyph = 0x1C, kInfo = 0x1B,
              kBar = 0x71, kNote = 0x2E, kDoc = 0x3F;
constexpr int kListBorder = 3, kDocBorder = 5;
}  // namespace colour

// Messages the checks name.
inline const std::string kHelpBottom = "Press any key";
inline const std::string kListBar =
    " Enter    Home  End  PgUp  PgDn F1  F2 F9  F10  Alt-H Help  Esc Quit";
inline const std::string kDocBar = " document bar";

std::string Trim(const std::string& text);

// A viewer state at window `level`, as if the windows below it were open:
// the screen is saved that many times, as the windows would have saved it.
inline void OpenWindowsTo(Viewer& v, int level) {
  v.windows.CloseDownTo(v.pc, 0);
  while (v.windows.Level() < level) v.windows.Open(v.pc);
}
// "Entry 001" ... for entry numbers.
std::string EntryTitle(int n);

class ListTest : public ::testing::Test {
 protected:
  ListTest();

  // TAL_OVL.MSG with the fixture's messages; `message3` replaces message 3,
  // `message29` (the help screen's key line) is empty unless given.
  void WriteMessages(const std::string& message3 = "list help 3",
                     const std::string& message29 = "");
  // TALEMO.TMP; `prefix` (a directory ending in "/") puts it elsewhere;
  // `settings` are NAME=VALUE lines after the three texts.
  void WriteParams(const std::string& prefix = "", const std::vector<std::string>& settings = {});
  // Index `stem`.NDX and text file `stem` (no extension): one entry per
  // title, entry k's document is docs[k] (its first line is the title
  // line, added here). `text_width` overrides the trailer's TextWidth.
  void WriteDatabase(const std::vector<std::string>& titles,
                     const std::vector<std::vector<std::string>>& docs = {},
                     const std::string& stem = "DB", const std::string& text_width = "");
  // `count` entries "Entry NNN", each of `lines` lines.
  void WriteNumbered(int count, int lines = 3);

  // Runs TAL_OVL with the command tail; the script must be set up first.
  std::optional<int> Run(const std::string& tail = "DB/X//LIST/DB");

  // A check once the program has taken the keys before it: the script
  // waits long enough for the keyboard buffer (up to 15 keys) to drain.
  void Check(std::function<void()> check) { pc.Wait(0.5).Then(std::move(check)); }

  // A click held for a moment: the viewer's MouseClick sees a button only
  // when one of its polls finds it down.
  void ClickAt(int row, int column, int buttons = MouseDriver::kLeft) {
    pc.MouseMove(row, column).MouseDown(buttons).Wait(0.05).MouseUp();
  }

  std::string Cells(int row, int first_column, int last_column) const;
  std::string Row(int row) const { return Cells(row, 1, 80); }
  int Attr(int row, int column) const { return pc.video().Attr(row - 1, column - 1); }
  // The trimmed titles of list rows 2 to 21.
  std::vector<std::string> ListRows() const;
  // The list row whose title (its last column, past any search mark) is in
  // the current entry's colour; 0 for none.
  int HighlightedRow() const;
  // Header fields: entry number (columns 4 to 7) and line count (67 to 71).
  std::string EntryField() const { return Cells(1, 4, 7); }
  std::string LinesField() const { return Cells(1, 67, 71); }

  testing_support::ScratchDirectory dir;
  mutable HeadlessPc pc;  // its video memory is read by const helpers
};

// Expected ListRows for entries first..last on rows 2 on, blank after.
std::vector<std::string> ListOf(int first, int last);

}  // namespace talemo::testing_list
