// The viewer's screen: R rows by C columns (the PC's 25 x 80 unless
// SCREEN=FIT fits it to the terminal) and every row and column of the
// list, document and nested windows and of the bar box that follows from
// them. Rows and columns are 1-based screen positions; at R = 25 and
// C = 80 each of them is the fixed position of the PC's layout.
#pragma once

#include "platform/video_memory.h"

namespace talemo {

struct ScreenGeometry {
  int R = VideoMemory::kRows;
  int C = VideoMemory::kColumns;

  // The smallest and largest screens a fitted viewer takes.
  static constexpr int kLeastRows = VideoMemory::kRows;
  static constexpr int kLeastColumns = VideoMemory::kColumns;
  static constexpr int kMostRows = VideoMemory::kMaxRows;
  static constexpr int kMostColumns = VideoMemory::kMaxColumns;
  // The most page rows any screen has, for the tables that hold a page.
  static constexpr int kMostPageRows = kMostRows - 5;

  // The list, document and nested windows cover rows 1 to WindowBottom()
  // and columns 1 to C; the bar box rows BarTop() to R, its text on BarRow().
  int WindowBottom() const { return R - 3; }
  int BarTop() const { return R - 2; }
  int BarRow() const { return R - 1; }
  // Page rows (list titles, document and nested lines): kFirstPageRow to
  // LastPageRow(), PageRows() of them.
  static constexpr int kFirstPageRow = 2;
  int LastPageRow() const { return R - 4; }
  int PageRows() const { return R - 5; }
  // Text columns 2 to LastTextColumn(), TextWidth() of them.
  int LastTextColumn() const { return C - 1; }
  int TextWidth() const { return C - 2; }

  // How far a box laid out on the PC's screen (the help screen, a prompt,
  // a notice, a choosing window) moves down and right to stay centred.
  int BoxRowShift() const { return (R - kLeastRows) / 2; }
  int BoxColumnShift() const { return (C - kLeastColumns) / 2; }

  ScreenSize Size() const { return {R, C}; }
  bool operator==(const ScreenGeometry&) const = default;
};

// The screen of a viewer fitted to a host window of `host`'s size: the
// window's size within the least and the most (a smaller window keeps the
// PC's screen, which the terminal asks to be given room for).
ScreenGeometry FitScreen(ScreenSize host);

}  // namespace talemo
