// The document window of the current entry (opened by Enter in the list).
#pragma once

#include "viewer/viewer_state.h"

namespace talemo {

// Opens the current entry's document at level 3 and runs its key loop;
// returns with the list screen restored and Level back at 2.
void DocumentWindow(Viewer& v);

// A left click at (row, column) of a document window: links of the page
// first (select, or follow the selected one), then the bottom bar's fields
// become keystrokes in the keyboard buffer.
void DocumentClick(Viewer& v, int row, int column);

// One extended key of a document window, at any level (the help screen
// hands it the command chosen with the mouse).
void DocKey(Viewer& v, int scan_code);

}  // namespace talemo
