// The index list: the titles of the entries on rows 2 to R-4, its keys, and
// the title and full-text searches started from it.
#pragma once

#include "viewer/viewer_state.h"

namespace talemo {

// Redraws the list rows around CurrentEntry (on the first row unless the
// list's last page puts it lower) and reads its record.
void DrawList(Viewer& v);
// The same with CurrentEntry on list row `row` (2 on), as far as the rows
// and the entries allow: a list drawn anew at another screen size keeps
// its highlight where it was.
void DrawListAtRow(Viewer& v, int row);
// The same with entry `top` on the first row; CurrentEntry must be among
// the rows shown.
void DrawListFrom(Viewer& v, int top);
// Makes `entry` current, on the first list row unless the list's last page
// puts it lower, and redraws the list.
void ShowEntry(Viewer& v, int entry);
// One extended key of the list.
void ListKey(Viewer& v, int scan_code);
// Next entry after the current one whose title holds TitleSearchText.
void SearchTitles(Viewer& v);
// First entry from the current one whose document holds FullTextSearchText.
void SearchAllText(Viewer& v);

// The same search from the current entry back to the first (N after a hit:
// from the entry before it).
void SearchAllTextBackwards(Viewer& v);

// The added keys of the list that do more than stand for one of its own:
// half a page of entries down (+1) or up (-1), the last entry, the
// backward full-text search (asking for its text, or with the last one).
void ListHalfPage(Viewer& v, int direction);
void ListLastEntry(Viewer& v);
void AskFullTextSearchBackwards(Viewer& v);
void SearchAllTextBackwardsAgain(Viewer& v);

// The wheel in the list: as many Down or Up keys as its notches stand for
// (WheelPresses).
void ListWheel(Viewer& v, int notches);

}  // namespace talemo
