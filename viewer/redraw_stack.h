// SCREEN=FIT: the whole stack of windows drawn anew when the host's window
// changes size.
#pragma once

#include "platform/platform.h"
#include "viewer/document_state.h"
#include "viewer/list_state.h"
#include "viewer/nested_levels.h"
#include "viewer/run_settings.h"
#include "viewer/searches.h"
#include "viewer/viewer_database.h"
#include "viewer/window_stack.h"

namespace talemo {

// Fits the screen anew and draws every window of the stack from its state,
// the list, the top-level document and each nested window above it: the
// current entry stays, and its highlight row as far as the rows allow;
// each window keeps its top line and its selected link. Every saved screen
// is made again at the new size, so that Esc finds the windows below as
// they are now. Called only while the window on top is one of these: a
// help screen, prompt or pick window over them closes first and opens
// again over what this draws (a notice keeps its screen until it closes).
void RedrawStack(Platform& pc, const RunSettings& run, WindowStack& windows,
                 const ViewerDatabase& db, ListState& list, DocumentState& doc,
                 NestedLevels& nested, Searches& search);

}  // namespace talemo
