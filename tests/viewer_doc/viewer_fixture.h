// A viewer database in a temporary directory, the start-up files the
// viewer needs, and the headless PC that runs TAL_OVL over them. Screens
// are read back as raw CP437 bytes so that checks can name frame glyphs.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "database/records.h"
#include "platform/headless.h"
#include "platform/keyboard.h"
#include "tests/common/scratch_directory.h"
#include "tests/common/test_database.h"
#include "viewer/viewer_state.h"

namespace talemo::testing_viewer {

// The tests name the extended keys by their scan codes.
using namespace ::talemo::scan;

// Colours of the test's start-up file: distinct, so that a check can tell
// which attribute a cell got.
namespace colour {
constexpr int kFrame = 0x13, kBarText = 0x70, kArrow = 0x1D, kText = 0x17, kDialog = 0x4F,
              kLink = 0x1E, kSelectedLink = 0x2F, kPosition = 0x1A, kGlyph = 0x1C, kDoc = 0x1F,
              kList = 0x30;
constexpr int kDocBorder = 5, kListBorder = 3;
}  // namespace colour

// Virtual time for the program to take the keys before a check looks at
// the screen (a check right after a key would run before the key is read).
// Each waiting key costs the key loop two polls of 10 ms, so this covers
// some fifty keys in the buffer.
constexpr double kSettle = 1.0;

constexpr char kOpen = static_cast<char>(174);
constexpr char kClose = static_cast<char>(175);

struct Entry {
  std::string title;
  std::vector<std::string> lines;  // the title line comes first, added by the fixture
};

struct Key {
  std::string anchor_text;  // formed into a KeyText
  int32_t anchor_line = 1;  // 1-based text-file line
  int window_lines = 0;
};

// "Line NN of TITLE" lines for an entry of `count` lines (the first one is
// the title line).
Entry NumberedEntry(const std::string& title, int count);

class ViewerTest : public ::testing::Test {
 protected:
  void SetUp() override;

  // Writes DOC.NDX, DOC (the text file) and, when keys are given, DOC.KEY,
  // with lines of width `width` (0 = the longest line).
  void WriteDatabase(const std::vector<Entry>& entries, const std::vector<Key>& keys = {},
                     int width = 0);
  // The entries laid out as WriteDatabase lays them, for a test whose
  // keys name text lines (TextLine) before the database is written.
  void LayOut(const std::vector<Entry>& entries);
  // 1-based text-file line of line `k` (1-based) of entry `e` (1-based)
  // of the entries laid out last.
  int32_t TextLine(int e, int k) const;
  // `settings`: NAME=VALUE lines after the three texts.
  void WriteParams(int auto_scroll_seconds = 2, const std::vector<std::string>& settings = {});
  // Runs TAL_OVL with the command tail DOC/X//TITLE/<home>.
  std::optional<int> RunViewer(const std::string& home = "");
  std::optional<int> RunViewerOn(talemo::HeadlessPc& on, const std::string& home = "");
  // The document line at the top of the page, read from the position field
  // (documents of more than 20 lines).
  int TopLine() const;

  // Raw characters of screen row r (1-based), 80 bytes.
  std::string Row(int r) const;
  // Characters of row r, columns c1 to c2 (1-based, inclusive).
  std::string Cells(int r, int c1, int c2) const;
  int AttrAt(int r, int c) const { return screen_->video().Attr(r - 1, c - 1); }
  // The page rows 2 to 21, columns 2 to 79, trailing blanks removed.
  std::vector<std::string> PageText() const;
  // The text in the line-position field (row 22, columns 34 to 47).
  std::string PositionField() const { return Cells(22, 34, 47); }
  std::string ReadFile(const std::string& name) const;

  // The test's current directory, made before and removed after the rest.
  testing_support::ScratchDirectory dir_;
  mutable talemo::HeadlessPc pc;
  // The PC whose screen the checks read: `pc` unless a test runs another.
  talemo::HeadlessPc* screen_ = &pc;
  // The entries written or laid out last, without their keys.
  testing_support::TestDatabase laid_out_;
};

std::string Trim(const std::string& text);

// A viewer state at window `level`, as if the windows below it were open:
// the screen is saved that many times, as the windows would have saved it.
inline void OpenWindowsTo(Viewer& v, int level) {
  v.windows.CloseDownTo(v.pc, 0);
  while (v.windows.Level() < level) v.windows.Open(v.pc);
}

}  // namespace talemo::testing_viewer
