// The document window of the current entry (opened by Enter in the list).
#pragma once

#include "viewer/viewer_state.h"

namespace talemo {

// Opens the current entry's document at level 3 and runs its key loop;
// returns with the list screen restored and Level back at 2.
void DocumentWindow(Viewer& v);

// One extended key of a document window, at any level (the help screen
// hands it the command chosen with the mouse).
void DocKey(Viewer& v, int scan_code);

}  // namespace talemo
