// The index list: the titles of the entries on rows 2 to R-4, its keys, and
// the title and full-text searches started from it.
#pragma once

#include <functional>

#include "platform/platform.h"
#include "viewer/list_state.h"
#include "viewer/run_settings.h"
#include "viewer/searches.h"
#include "viewer/viewer_database.h"
#include "viewer/window_stack.h"

namespace talemo {

// Each takes the list's parts: the run's settings, the screen, the open
// database, the list's own state and the search texts with their mark
// (the drawing reads them, the keys and searches change them).

// Redraws the list rows around CurrentEntry (on the first row unless the
// list's last page puts it lower) and reads its record.
void DrawList(Platform& pc, const RunSettings& run, const WindowStack& windows,
              const ViewerDatabase& db, ListState& list, const Searches& search);
// The same with CurrentEntry on list row `row` (2 on), as far as the rows
// and the entries allow: a list drawn anew at another screen size keeps
// its highlight where it was.
void DrawListAtRow(Platform& pc, const RunSettings& run, const WindowStack& windows,
                   const ViewerDatabase& db, ListState& list, const Searches& search, int row);
// The same with entry `top` on the first row; CurrentEntry must be among
// the rows shown.
void DrawListFrom(Platform& pc, const RunSettings& run, const WindowStack& windows,
                  const ViewerDatabase& db, ListState& list, const Searches& search, int top);
// Makes `entry` current, on the first list row unless the list's last page
// puts it lower, and redraws the list.
void ShowEntry(Platform& pc, const RunSettings& run, const WindowStack& windows,
               const ViewerDatabase& db, ListState& list, const Searches& search, int entry);
// One extended key of the list. `redraw_stack`, from the loop that can
// draw the whole stack anew, keeps a fitted screen drawn while the help
// screen is up (ShowHelp).
void ListKey(Platform& pc, const RunSettings& run, WindowStack& windows, const ViewerDatabase& db,
             ListState& list, Searches& search, int scan_code,
             const std::function<void()>& redraw_stack = nullptr);
// Next entry after the current one whose title holds TitleSearchText.
void SearchTitles(Platform& pc, const RunSettings& run, WindowStack& windows,
                  const ViewerDatabase& db, ListState& list, Searches& search);
// First entry from the current one whose document holds FullTextSearchText.
void SearchAllText(Platform& pc, const RunSettings& run, WindowStack& windows,
                   const ViewerDatabase& db, ListState& list, Searches& search);

// The same search from the current entry back to the first (N after a hit:
// from the entry before it).
void SearchAllTextBackwards(Platform& pc, const RunSettings& run, WindowStack& windows,
                            const ViewerDatabase& db, ListState& list, Searches& search);

// The added keys of the list that do more than stand for one of its own:
// half a page of entries down (+1) or up (-1), the last entry, the
// backward full-text search (asking for its text, or with the last one).
void ListHalfPage(Platform& pc, const RunSettings& run, WindowStack& windows,
                  const ViewerDatabase& db, ListState& list, Searches& search, int direction);
void ListLastEntry(Platform& pc, const RunSettings& run, WindowStack& windows,
                   const ViewerDatabase& db, ListState& list, Searches& search);
void AskFullTextSearchBackwards(Platform& pc, const RunSettings& run, WindowStack& windows,
                                const ViewerDatabase& db, ListState& list, Searches& search,
                                const std::function<void()>& redraw_stack = nullptr);
void SearchAllTextBackwardsAgain(Platform& pc, const RunSettings& run, WindowStack& windows,
                                 const ViewerDatabase& db, ListState& list, Searches& search);

// The wheel in the list: as many Down or Up keys as its notches stand for
// (WheelPresses).
void ListWheel(Platform& pc, const RunSettings& run, WindowStack& windows, const ViewerDatabase& db,
               ListState& list, Searches& search, int notches);

}  // namespace talemo
