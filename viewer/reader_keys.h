// The keys that readers of less and man know, in the index list and in
// document windows: each is a letter or sign that has no effect of its own
// there, and stands for one of the window's own keys. Also the mouse wheel,
// which scrolls by line as Up and Down do.
#pragma once

#include <string>

#include "viewer/viewer_state.h"

namespace talemo {

enum class ReaderWindow { kList, kDocument };

// The keystroke text that `key` stands for in `window`: q Esc, Space PgDn,
// b PgUp, j Down, k Up, g Home, G End, / the window's search (F9 in the
// list, F1 in a document) and n its "next" (F10, F2). Any other key is
// returned as it is.
std::string ReaderKey(const std::string& key, ReaderWindow window);

// Lines a notch of the mouse wheel scrolls.
constexpr int kWheelLines = 3;

// Turns the wheel notches since the last poll (MouseWheel) into as many
// times three Down (positive) or Up (negative) keys of the window.
void ListWheel(Viewer& v, int notches);
void DocumentWheel(Viewer& v, int notches);

}  // namespace talemo
