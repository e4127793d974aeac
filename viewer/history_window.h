// The history window (a key of the list): the entries whose documents
// were opened, newest first, to open one again.
#pragma once

#include "viewer/viewer_state.h"

namespace talemo {

// Enter opens the chosen document
// at its line; Backspace there comes back to the window.
void ShowHistory(Viewer& v);

}  // namespace talemo
