// The extended keys of a document window (DocKey), its wheel, and the
// added keys that move or search its page.
#pragma once

#include <functional>

#include "platform/platform.h"
#include "viewer/document_state.h"
#include "viewer/list_state.h"
#include "viewer/nested_levels.h"
#include "viewer/run_settings.h"
#include "viewer/searches.h"
#include "viewer/viewer_database.h"
#include "viewer/window_stack.h"

namespace talemo {

// Each takes the parts of the document windows: the run's settings (the
// auto-scroll's pace changes with - and +), the screen and its level, the
// open database, the current entry's document, the page, the link tables
// and the search texts.

// One extended key of a document window, at any level (also the command
// chosen with the mouse on the help screen). `redraw_stack`, from the
// window that can draw the whole stack anew, keeps a fitted screen drawn
// while the help screen is up (ShowHelp).
void DocKey(Platform& pc, RunSettings& run, WindowStack& windows, const ViewerDatabase& db,
            ListState& list, DocumentState& doc, NestedLevels& nested, Searches& search,
            int scan_code, const std::function<void()>& redraw_stack = nullptr);
// The wheel in a document window: as many Down or Up keys as its notches
// stand for (WheelPresses).
void DocumentWheel(Platform& pc, RunSettings& run, WindowStack& windows, const ViewerDatabase& db,
                   ListState& list, DocumentState& doc, NestedLevels& nested, Searches& search,
                   int notches);

// d and u (Ctrl-D, Ctrl-U): half a page down (+1) or up (-1), at the
// current level; at the ends of the lines nothing moves.
void HalfPage(Platform& pc, const RunSettings& run, WindowStack& windows, const ViewerDatabase& db,
              const ListState& list, DocumentState& doc, NestedLevels& nested, Searches& search,
              int direction);
// ? (ask: a new text) and N (the last text): the search backwards, in the
// top-level document (of more than a page, as F1) or the nested window.
void SearchBackwards(Platform& pc, const RunSettings& run, WindowStack& windows,
                     const ViewerDatabase& db, const ListState& list, DocumentState& doc,
                     NestedLevels& nested, Searches& search, bool ask,
                     const std::function<void()>& redraw_stack = nullptr);

}  // namespace talemo
