// The keys that readers of less, man and info know, in the index list, the
// top-level document window and nested windows: each is a key that has no
// effect of the window's own there. Some stand for one of the window's own
// keys (an alias); the others do what the window's own keys cannot (half a
// page, a backward search, links followed as pages). One table per window
// owns them; the page of added keys (h) tells them. Also the mouse wheel,
// which scrolls by line as Up and Down do.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "viewer/window_stack.h"

namespace talemo {

enum class ReaderWindow { kList, kDocument, kNested };

// What an added key does beyond standing for one of the window's own keys.
enum class ReaderAction {
  kNone,
  kAlias,                 // the window's own key `own` of the row
  kHalfPageDown,          // d, Ctrl-D
  kHalfPageUp,            // u, Ctrl-U
  kLast,                  // > in the list: the last entry
  kSearchBackwards,       // ?
  kPreviousHit,           // N
  kKeysPage,              // h: the page of added keys
  kFollowAsPage,          // o: the selected link's entry as the document
  kPageBack,              // l, Alt-Left
  kPageForward,           // L, Alt-Right
  kNextLinkAnywhere,      // ]
  kPreviousLinkAnywhere,  // [
};

struct ReaderKeyRow {
  std::string_view key;  // the keystroke text as typed
  ReaderAction action;
  std::string_view own;  // kAlias: the keystroke text of the window's own key
};

// The table of `window`, in the order the page of added keys tells them.
std::span<const ReaderKeyRow> ReaderKeyTable(ReaderWindow window);

// The window of the current level: kDocument at kDocumentLevel, kNested
// above it.
ReaderWindow DocumentReaderWindow(const WindowStack& windows);

// The keystroke text that `key` stands for in `window` (q Esc, Space PgDn,
// b PgUp, j Down, k Up, g Home, G End, / the window's search, n its "next",
// and the less keys f, Ctrl-F, Ctrl-B, e, y, <, >); any other key is
// returned as it is.
std::string ReaderKey(const std::string& key, ReaderWindow window);
// The action of `key` in `window`: kAlias for the keys ReaderKey turns into
// others, kNone for a key of no row.
ReaderAction ReaderActionOf(const std::string& key, ReaderWindow window);

// Lines a notch of the mouse wheel scrolls.
constexpr int kWheelLines = 3;

// The key (Down or Up) and the number of its presses that the wheel's
// notches since the last poll (MouseWheel) stand for: three lines a notch,
// down for positive notches.
int WheelKey(int notches);
int WheelPresses(int notches);

}  // namespace talemo
