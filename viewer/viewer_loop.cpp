// The index list's main loop: keys, clicks, idle time-out, and the exit.
#include "viewer/viewer_loop.h"

#include <functional>
#include <string>

#include "dialog/mouse_services.h"
#include "platform/keyboard.h"
#include "primitives/keyboard_mouse_printer.h"
#include "viewer/all_hits.h"
#include "viewer/document_window.h"
#include "viewer/finding_bar.h"
#include "viewer/history_window.h"
#include "viewer/index_list.h"
#include "viewer/keys_page.h"
#include "viewer/list_screen.h"
#include "viewer/pick_window.h"
#include "viewer/reader_keys.h"
#include "viewer/redraw_stack.h"
#include "viewer/window_key.h"

namespace talemo {
namespace {

using key::kEnter, key::kEsc;

// The list's bottom-bar fields, left to right; columns 79 and 80 give no
// key. Message 18 is written to label these fixed fields; the arrows' two
// columns sit inside the PgUp field.
std::span<const BarField> ListBar() {
  static const BarField fields[] = {
      {1, 9, std::string(1, kEnter)},     {10, 15, ExtendedKey(scan::kHome)},
      {16, 19, ExtendedKey(scan::kEnd)},  {20, 22, ExtendedKey(scan::kPgUp)},
      {23, 23, ExtendedKey(scan::kUp)},   {24, 24, ExtendedKey(scan::kPgUp)},
      {25, 25, ExtendedKey(scan::kDown)}, {26, 32, ExtendedKey(scan::kPgUp)},
      {33, 37, ExtendedKey(scan::kPgDn)}, {38, 42, ExtendedKey(scan::kF1)},
      {43, 45, ExtendedKey(scan::kF2)},   {46, 50, ExtendedKey(scan::kF9)},
      {51, 54, ExtendedKey(scan::kF10)},  {55, 67, ExtendedKey(scan::kAltH)},
      {68, 78, std::string(1, kEsc)},
  };
  return fields;
}

// The added keys of the list that do more than stand for one of its own;
// false for every other key.
bool ListReaderAct(Platform& pc, const RunSettings& run, WindowStack& windows,
                   const ViewerDatabase& db, ListState& list, Searches& search, ReaderAction action,
                   const std::function<void()>& redraw_stack) {
  switch (action) {
    case ReaderAction::kHalfPageDown: ListHalfPage(pc, run, windows, db, list, search, +1); break;
    case ReaderAction::kHalfPageUp: ListHalfPage(pc, run, windows, db, list, search, -1); break;
    case ReaderAction::kLast: ListLastEntry(pc, run, windows, db, list, search); break;
    case ReaderAction::kSearchBackwards:
      AskFullTextSearchBackwards(pc, run, windows, db, list, search, redraw_stack);
      break;
    case ReaderAction::kPreviousHit:
      SearchAllTextBackwardsAgain(pc, run, windows, db, list, search);
      break;
    case ReaderAction::kKeysPage:
      ShowKeysPage(pc, run, windows, ReaderWindow::kList, redraw_stack);
      break;
    default: return false;
  }
  ShowListStatus(pc, run, windows, db, list);
  return true;
}

// The finding keys of the list open their windows over it; any other
// extended key is the list's own.
void ListExtendedKey(Viewer& v, int scan_code) {
  switch (scan_code) {
    case finding_key::kAllHits: ShowAllHits(v); break;
    case finding_key::kHistory: ShowHistory(v); break;
    default:
      ListKey(v.pc, v.run, v.windows, v.db, v.list, v.search, scan_code, [&] {
        RedrawStack(v.pc, v.run, v.windows, v.db, v.list, v.doc, v.nested, v.search);
      });
      break;
  }
}

}  // namespace

void ListClick(Platform& pc, const RunSettings& run, WindowStack& windows, const ViewerDatabase& db,
               ListState& list, Searches& search, int row, int column) {
  if (row == windows.screen.BarRow()) {
    const std::string key = BarKey(ListBar(), column);
    StuffKeys(pc, key.empty() ? FindingBarKey(run, windows, FindingBar::kList, column) : key);
    return;
  }
  if (row < ScreenGeometry::kFirstPageRow || row > windows.screen.LastPageRow()) return;
  if (row == list.HighlightRow) {
    StuffKeys(pc, std::string(1, kEnter));
    return;
  }
  const int key = row > list.HighlightRow ? scan::kDown : scan::kUp;
  const int moves = row > list.HighlightRow ? row - list.HighlightRow : list.HighlightRow - row;
  for (int i = 0; i < moves; ++i) ListKey(pc, run, windows, db, list, search, key);
  ShowListStatus(pc, run, windows, db, list);
}

void ViewerLoop(Viewer& v) {
  Platform& pc = v.pc;
  const StartupParams& p = v.run.params;
  for (;;) {
    v.search.MarkColumn = 0;
    if (v.windows.mouse != 0) {
      MouseTextCursor(pc, p.MouseScreenMask, p.MouseCursorMask);
      MouseCursorOn(pc);
    }
    const auto redraw_stack = [&] {
      RedrawStack(v.pc, v.run, v.windows, v.db, v.list, v.doc, v.nested, v.search);
    };
    const std::string typed = WaitForWindowKey(
        v.pc, v.run, v.windows, p.ListBorder,
        {[&](int row, int column) {
           MouseCursorOff(pc);
           ListClick(v.pc, v.run, v.windows, v.db, v.list, v.search, row, column);
           MouseCursorOn(pc);
         },
         [&](int notches) { ListWheel(v.pc, v.run, v.windows, v.db, v.list, v.search, notches); }},
        redraw_stack);
    v.windows.IdleCountdown = 60 * p.IdleMinutes;
    if (ListReaderAct(v.pc, v.run, v.windows, v.db, v.list, v.search,
                      ReaderActionOf(typed, ReaderWindow::kList), redraw_stack))
      continue;
    const std::string key = ReaderKey(typed, ReaderWindow::kList);
    if (key.size() == 1) {
      if (key[0] == kEsc) break;
      // An empty list has no document to open.
      if (key[0] == kEnter && v.db.EntryCount > 0) DocumentWindow(v);
    } else {
      ListExtendedKey(v, static_cast<unsigned char>(key[1]));
      ShowListStatus(v.pc, v.run, v.windows, v.db, v.list);
    }
  }
  // The exit: files close with the Viewer; screen and border stay as they are.
  if (v.windows.mouse != 0) MouseCursorOff(pc);
}

}  // namespace talemo
