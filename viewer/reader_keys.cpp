// The aliases of less and man, and the mouse wheel, for the list and the
// document windows.
#include "viewer/reader_keys.h"

#include <cstdlib>

#include "dialog/mouse_services.h"
#include "platform/keyboard.h"
#include "viewer/document_window.h"
#include "viewer/index_list.h"
#include "viewer/list_screen.h"

namespace talemo {

std::string ReaderKey(const std::string& key, ReaderWindow window) {
  if (key.size() != 1) return key;
  const bool list = window == ReaderWindow::kList;
  switch (key[0]) {
    case 'q': return "\x1b";
    case ' ': return ExtendedKey(scan::kPgDn);
    case 'b': return ExtendedKey(scan::kPgUp);
    case 'j': return ExtendedKey(scan::kDown);
    case 'k': return ExtendedKey(scan::kUp);
    case 'g': return ExtendedKey(scan::kHome);
    case 'G': return ExtendedKey(scan::kEnd);
    case '/': return ExtendedKey(list ? scan::kF9 : scan::kF1);
    case 'n': return ExtendedKey(list ? scan::kF10 : scan::kF2);
    default: return key;
  }
}

namespace {

// The key and the number of its presses that `notches` stand for.
int WheelKey(int notches) { return notches > 0 ? scan::kDown : scan::kUp; }
int WheelPresses(int notches) { return kWheelLines * std::abs(notches); }

}  // namespace

void ListWheel(Viewer& v, int notches) {
  if (notches == 0) return;
  MouseCursorOff(v.pc);
  for (int i = 0; i < WheelPresses(notches); ++i) ListKey(v, WheelKey(notches));
  ShowListStatus(v);
  MouseCursorOn(v.pc);
}

void DocumentWheel(Viewer& v, int notches) {
  for (int i = 0; i < WheelPresses(notches); ++i) DocKey(v, WheelKey(notches));
}

}  // namespace talemo
