// The main loop of the index list and its mouse translation.
#pragma once

#include "viewer/viewer_state.h"

namespace talemo {

// Waits for keys and clicks in the list until Esc; returns to end the run.
void ViewerLoop(Viewer& v);

// A left click at (row, column) of the list screen: bottom-bar fields
// become keystrokes in the keyboard buffer, list rows move the highlight.
void ListClick(Platform& pc, const RunSettings& run, WindowStack& windows, const ViewerDatabase& db,
               ListState& list, Searches& search, int row, int column);

}  // namespace talemo
