// The index list's main loop: keys, clicks, idle time-out, and the exit.
#include "viewer/viewer_loop.h"

#include <string>

#include "dialog/mouse_services.h"
#include "primitives/keyboard_mouse_printer.h"
#include "viewer/document_window.h"
#include "viewer/index_list.h"
#include "viewer/list_screen.h"
#include "viewer/reader_keys.h"
#include "viewer/window_key.h"

namespace talemo {
namespace {

constexpr char kEnter = 13, kEsc = 27;

// The key of a bottom-bar column; empty for columns 79 and 80. Message 18
// is written to label these fixed fields.
std::string BarKey(int column) {
  if (column >= 1 && column <= 9) return std::string(1, kEnter);
  if (column >= 10 && column <= 15) return ExtendedKey(scan::kHome);
  if (column >= 16 && column <= 19) return ExtendedKey(scan::kEnd);
  if (column == 23) return ExtendedKey(scan::kUp);
  if (column == 25) return ExtendedKey(scan::kDown);
  if (column >= 20 && column <= 32) return ExtendedKey(scan::kPgUp);
  if (column >= 33 && column <= 37) return ExtendedKey(scan::kPgDn);
  if (column >= 38 && column <= 42) return ExtendedKey(scan::kF1);
  if (column >= 43 && column <= 45) return ExtendedKey(scan::kF2);
  if (column >= 46 && column <= 50) return ExtendedKey(scan::kF9);
  if (column >= 51 && column <= 54) return ExtendedKey(scan::kF10);
  if (column >= 55 && column <= 67) return ExtendedKey(scan::kAltH);
  if (column >= 68 && column <= 78) return std::string(1, kEsc);
  return {};
}

}  // namespace

void ListClick(Viewer& v, int row, int column) {
  if (row == 24) {
    StuffKeys(v.pc, BarKey(column));
    return;
  }
  if (row < 2 || row > 21) return;
  if (row == v.HighlightRow) {
    StuffKeys(v.pc, std::string(1, kEnter));
    return;
  }
  const int key = row > v.HighlightRow ? scan::kDown : scan::kUp;
  const int moves = row > v.HighlightRow ? row - v.HighlightRow : v.HighlightRow - row;
  for (int i = 0; i < moves; ++i) ListKey(v, key);
  ShowListStatus(v);
}

void ViewerLoop(Viewer& v) {
  Platform& pc = v.pc;
  const StartupParams& p = v.params;
  for (;;) {
    v.MarkColumn = 0;
    if (v.mouse != 0) {
      MouseTextCursor(pc, p.MouseScreenMask, p.MouseCursorMask);
      MouseCursorOn(pc);
    }
    const std::string key = ReaderKey(WaitForWindowKey(v, p.ListBorder,
                                                       {[&](int row, int column) {
                                                          MouseCursorOff(pc);
                                                          ListClick(v, row, column);
                                                          MouseCursorOn(pc);
                                                        },
                                                        [&](int notches) { ListWheel(v, notches); }}),
                                      ReaderWindow::kList);
    v.IdleCountdown = 60 * p.IdleMinutes;
    if (key.size() == 1) {
      if (key[0] == kEsc) break;
      // An empty list has no document to open.
      if (key[0] == kEnter && v.EntryCount > 0) DocumentWindow(v);
    } else {
      ListKey(v, static_cast<unsigned char>(key[1]));
      ShowListStatus(v);
    }
  }
  // The exit: files close with the Viewer; screen and border stay as they are.
  if (v.mouse != 0) MouseCursorOff(pc);
}

}  // namespace talemo
