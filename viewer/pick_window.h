// A framed window of rows to choose one from, over the list or a document:
// the all-hits results, the places that link here and the history. It
// scrolls as the index list does; Enter chooses, Esc or a right click
// closes. Screen rows 2 to 21 and columns 4 to 77 hold it, its rows are
// screen rows 3 to 20, their text columns 5 to 76 (on the PC's screen; a
// larger one has it centred).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/keyboard.h"
#include "platform/platform.h"
#include "viewer/run_settings.h"
#include "viewer/window_stack.h"

namespace talemo {

// The keys of the three windows, all without effect in the list and the
// document windows otherwise.
namespace finding_key {
constexpr int kAllHits = scan::kF3;    // in the list
constexpr int kHistory = scan::kF4;    // in the list
constexpr int kLinksHere = scan::kF5;  // in document windows
constexpr char kBack = 8;              // Backspace, in a document opened from the history
}  // namespace finding_key

// The moves of the index list over `count` rows shown kRows at a time:
// `current` and `top` are 1-based row numbers.
struct PickList {
  static constexpr int kRows = 18;
  int count = 0;
  int current = 1;
  int top = 1;

  // Makes row `row` current, on the first shown row unless the last page
  // puts it lower (the index list's DrawList).
  void Show(int row);
  void Down();
  void Up();
  void PageDown();
  void PageUp();
  void Home();
  void End();
};

struct PickWindow {
  std::string title;
  std::string footer;  // shown in the bottom edge, empty for none
  std::vector<std::string> rows;
  PickList list;
};

// Saves the screen and draws the window with its rows.
void OpenPickWindow(Platform& pc, const RunSettings& run, WindowStack& windows, PickWindow& w);
// Puts the screen under the window back.
void ClosePickWindow(Platform& pc, WindowStack& windows);
// Redraws the rows and the footer (after rows were added).
void ShowPickRows(Platform& pc, const RunSettings& run, WindowStack& windows, PickWindow& w);
void ShowPickFooter(Platform& pc, const RunSettings& run, WindowStack& windows,
                    const std::string& footer);
// Runs the window's keys until Enter on a row (returns its number, from 1)
// or Esc or a right click (returns 0); the wheel scrolls it. `border` is the border colour of
// the window below, for the screen saver. With `redraw_below` (which draws
// the windows under this one anew from their state), a change of the
// screen's size closes the window, calls it and opens the window again
// over them, at the same rows.
int RunPickWindow(Platform& pc, const RunSettings& run, WindowStack& windows, PickWindow& w,
                  int border, const std::function<void()>& redraw_below = nullptr);
// An extended key of the window; keys other than the moves do nothing.
void PickKey(Platform& pc, const RunSettings& run, WindowStack& windows, PickWindow& w,
             int scan_code);
// The wheel's notches since the last poll: three rows down (positive) or
// up (negative) each, as the list scrolls.
void PickWheel(Platform& pc, const RunSettings& run, WindowStack& windows, PickWindow& w,
               int notches);
// A left click at (row, column): a click on a row makes it current; false
// when it was on the current row already, which chooses it.
bool PickClick(Platform& pc, const RunSettings& run, WindowStack& windows, PickWindow& w, int row,
               int column);

// `text` cut or filled with blanks to `width` characters.
std::string Fit(const std::string& text, std::size_t width);

}  // namespace talemo
