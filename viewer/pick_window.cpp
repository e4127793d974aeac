// The choosing window shared by the all-hits, links-here and history
// windows: its list moves, drawing, keys and clicks.
#include "viewer/pick_window.h"

#include <algorithm>
#include <cstdlib>

#include "dialog/mouse_services.h"
#include "dialog/screen_stack.h"
#include "dialog/window.h"
#include "platform/keyboard.h"
#include "primitives/keyboard_mouse_printer.h"
#include "primitives/video_output.h"
#include "viewer/reader_keys.h"
#include "viewer/window_key.h"

namespace talemo {
namespace {

// The window's frame: rows 2 to 21 and columns 4 to 77 on the PC's screen,
// centred on a larger one.
struct Frame {
  // Positions of the frame's own edges, counted from 1; the rows of text lie inside them.
  int top, bottom, left, right;
  int FirstRow() const { return top + 1; }
  int TextColumn() const { return left + 1; }
};
// The columns between the edges: 77 - 4 - 1 = 72.
constexpr int kTextWidth = 72;

// The shifts move the box without changing its size. Its 18 inner rows must stay equal to
// PickList::kRows.
Frame FrameOf(const WindowStack& windows) {
  const int down = windows.screen.BoxRowShift(), right = windows.screen.BoxColumnShift();
  return {2 + down, 21 + down, 4 + right, 77 + right};
}
constexpr char kFrameLine = static_cast<char>(196);
using key::kEnter, key::kEsc;

// Rows are numbered from 1. A number past the end prints blanks, which clears whatever stood
// there.
void PrintRow(Platform& pc, WindowStack& windows, const PickWindow& w, int n, int attribute) {
  const Frame f = FrameOf(windows);
  // With top 5, row number 7 goes to the third line of the window.
  const int row = f.FirstRow() + n - w.list.top;
  const std::string& text =
      n <= static_cast<int>(w.rows.size()) ? w.rows[static_cast<std::size_t>(n - 1)] : "";
  PrintAt(pc, " " + Fit(text, kTextWidth - 2) + " ", row, f.TextColumn(), attribute);
}

std::string WaitForPickKey(Platform& pc, const RunSettings& run, WindowStack& windows,
                           PickWindow& w, int border, const std::function<void()>& redraw_below) {
  std::function<void()> redraw_stack;
  if (redraw_below) {
    redraw_stack = [&] {
      // This window closes first, so that the ones below are drawn without it. The list in w is
      // untouched, so the window comes back at the same rows.
      ClosePickWindow(pc, windows);
      redraw_below();
      OpenPickWindow(pc, run, windows, w);
      MouseCursorOn(pc);
    };
  }
  return WaitForWindowKey(pc, run, windows, border,
                          {[&](int row, int column) {
                             MouseCursorOff(pc);
                             // A click on the current row is turned into an Enter keystroke, so
                             // choosing by mouse ends in RunPickWindow just as the key does.
                             if (!PickClick(pc, run, windows, w, row, column))
                               StuffKeys(pc, std::string(1, kEnter));
                             MouseCursorOn(pc);
                           },
                           [&](int notches) { PickWheel(pc, run, windows, w, notches); }},
                          redraw_stack);
}

}  // namespace

std::string Fit(const std::string& text, std::size_t width) {
  std::string out = text.substr(0, width);
  out.resize(width, ' ');
  return out;
}

void PickList::Show(int row) {
  // An empty list still gets current 1, so code that uses current must check count first.
  current = std::clamp(row, 1, std::max(count, 1));
  if (count <= kRows) {
    top = 1;
  } else {
    // With 30 rows, row 5 becomes the top row, but row 20 leaves the top at 13, so that the last
    // page stays full.
    top = std::min(current, count - kRows + 1);
  }
}

void PickList::Down() {
  if (current >= count) return;
  ++current;
  // The list scrolls only when current leaves the page: from row 18 to 19, top goes from 1 to 2.
  if (current > top + kRows - 1) ++top;
}

void PickList::Up() {
  if (current <= 1) return;
  --current;
  if (current < top) --top;
}

void PickList::PageDown() {
  // Current lands on the new page's first row. With 50 rows, top goes from 1 to 19 and then to 33,
  // where the key has no more effect.
  if (current <= count - kRows) Show(std::min(top + kRows, count - kRows + 1));
}

void PickList::PageUp() {
  // Counts from current, not from top: row 25 goes to 7, row 10 to 1. On the first page nothing
  // moves, even if current is further down.
  if (top >= 2) Show(current - kRows > 0 ? current - kRows : 1);
}

void PickList::Home() { Show(1); }

void PickList::End() {
  // Goes to the first row of the last page, not to the last row: 33 of 50. A list that fits the
  // window does not move.
  if (count > kRows) Show(count - kRows + 1);
}

void OpenPickWindow(Platform& pc, const RunSettings& run, WindowStack& windows, PickWindow& w) {
  const StartupParams& p = run.params;
  MouseCursorOff(pc);
  windows.Open(pc);
  // A title too long for the frame would be dropped whole; a cut one
  // still says what the window holds.
  const Frame f = FrameOf(windows);
  std::string title =
      w.title.substr(0, static_cast<std::size_t>(std::max(0, f.right - f.left - 12)));
  DrawWindow(pc, f.top, f.left, f.bottom, f.right, /*fill_attribute=*/p.ListColour, frame::kSingle,
             /*frame_attribute=*/p.ListColour, /*fill_character=*/0, title,
             /*title_attribute=*/p.ListColour, /*shadow=*/1, kShadowAttribute, windows.cells);
  // Leaves the mouse cursor off; RunPickWindow turns it on before it waits.
  ShowPickRows(pc, run, windows, w);
}

void ClosePickWindow(Platform& pc, WindowStack& windows) {
  MouseCursorOff(pc);
  windows.Close(pc);
}

void ShowPickRows(Platform& pc, const RunSettings& run, WindowStack& windows, PickWindow& w) {
  MouseCursorOff(pc);
  // Taken from the rows at each redraw, so rows added in between count without further
  // bookkeeping.
  w.list.count = static_cast<int>(w.rows.size());
  for (int n = w.list.top; n < w.list.top + PickList::kRows; ++n) {
    PrintRow(pc, windows, w, n, run.params.EntryColour);
  }
  // Printed over the plain row drawn by the loop. This relies on the moves keeping current among
  // the shown rows.
  if (w.list.count > 0) PrintRow(pc, windows, w, w.list.current, run.params.CurrentColour);
  ShowPickFooter(pc, run, windows, w.footer);
}

void ShowPickFooter(Platform& pc, const RunSettings& run, WindowStack& windows,
                    const std::string& footer) {
  const StartupParams& p = run.params;
  const Frame f = FrameOf(windows);
  // The whole edge is drawn again first, so that a shorter or empty footer leaves nothing of the
  // one before.
  PrintAt(pc, std::string(kTextWidth, kFrameLine), f.bottom, f.left + 1, p.ListColour);
  if (footer.empty()) return;
  const std::string text = footer.substr(0, kTextWidth - 6);
  // Centres the text with its two end pieces of two characters each: 10 characters give 40 - 7 =
  // 33.
  const int column = (f.left + f.right) / 2 - static_cast<int>(text.size() + 4) / 2;
  PrintAt(pc, "\xB4 ", f.bottom, column, p.ListColour);
  PrintAt(pc, text, f.bottom, column + 2, p.PositionColour);
  PrintAt(pc, " \xC3", f.bottom, column + 2 + static_cast<int>(text.size()), p.ListColour);
}

void PickKey(Platform& pc, const RunSettings& run, WindowStack& windows, PickWindow& w,
             int scan_code) {
  PickList& list = w.list;
  switch (scan_code) {
    case scan::kDown: list.Down(); break;
    case scan::kUp: list.Up(); break;
    case scan::kPgDn: list.PageDown(); break;
    case scan::kPgUp: list.PageUp(); break;
    case scan::kHome: list.Home(); break;
    case scan::kEnd: list.End(); break;
    default: return;
  }
  ShowPickRows(pc, run, windows, w);
}

void PickWheel(Platform& pc, const RunSettings& run, WindowStack& windows, PickWindow& w,
               int notches) {
  if (notches == 0) return;
  // Single steps stop at either end of the list, so a large number of notches cannot run past it.
  for (int i = 0; i < kWheelLines * std::abs(notches); ++i) {
    if (notches > 0) {
      w.list.Down();
    } else {
      w.list.Up();
    }
  }
  ShowPickRows(pc, run, windows, w);
  MouseCursorOn(pc);
}

bool PickClick(Platform& pc, const RunSettings& run, WindowStack& windows, PickWindow& w, int row,
               int column) {
  const Frame f = FrameOf(windows);
  // Clicks on the frame or outside it are ignored; true keeps them from being taken as a choice.
  if (row < f.FirstRow() || row >= f.FirstRow() + PickList::kRows || column <= f.left ||
      column >= f.right) {
    return true;
  }
  const int n = w.list.top + row - f.FirstRow();
  // A click on a blank row below the last entry changes nothing.
  if (n > w.list.count) return true;
  if (n == w.list.current) return false;
  // The clicked row is already shown, so top can stay as it is.
  w.list.current = n;
  ShowPickRows(pc, run, windows, w);
  return true;
}

// Neither opens nor finally closes the window: the caller calls OpenPickWindow before and
// ClosePickWindow after.
int RunPickWindow(Platform& pc, const RunSettings& run, WindowStack& windows, PickWindow& w,
                  int border, const std::function<void()>& redraw_below) {
  for (;;) {
    MouseCursorOn(pc);
    const std::string key = WaitForPickKey(pc, run, windows, w, border, redraw_below);
    // Each key starts the idle time anew, at 60 counts for each of the set minutes.
    windows.IdleCountdown = 60 * run.params.IdleMinutes;
    if (key.size() == 2) {
      // An extended key comes as two characters, the second its scan code. The cast keeps codes
      // above 127 from turning negative.
      PickKey(pc, run, windows, w, static_cast<unsigned char>(key[1]));
    } else if (key[0] == kEsc) {
      // Rows count from 1, so 0 cannot be mistaken for a choice; Enter in an empty list is ignored
      // and the loop goes on.
      return 0;
    } else if (key[0] == kEnter && w.list.count > 0) {
      return w.list.current;
    }
  }
}

}  // namespace talemo
