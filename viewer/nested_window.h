// Nested windows (the levels above kDocumentLevel, up to kTopLevel): a key
// record's window of lines over the window below, its page, its scroll
// arrows and its scrolling. Page rows 2 to R-4 show the lines from
// character 1.
#pragma once

#include "database/records.h"
#include "viewer/viewer_state.h"

namespace talemo {

// Draws the window of the current level (its tables set by FollowLink) with
// its title and level caption, and shows its first page.
void OpenNestedWindow(Viewer& v);
// The frame, title and level caption of the current level's window,
// without its page.
void DrawNestedFrame(Platform& pc, const RunSettings& run, WindowStack& windows,
                     NestedLevels& nested);
// Reads and shows the page from WindowFirst, its links and arrows.
void ShowNestedPage(Viewer& v);
void ShowNestedArrows(Platform& pc, const RunSettings& run, WindowStack& windows,
                      NestedLevels& nested);
// Down, Up, PgDn, PgUp, Home and End in a nested window.
void ScrollNested(Viewer& v, int scan_code);
// Whether Down would move the nested window of the current level.
bool NestedCanGoDown(const WindowStack& windows, const NestedLevels& nested);

// Enter on the selected link: arms a batch-file or picture command when
// the link names one, looks the link up and opens its nested window.
void FollowLink(Viewer& v);
// Opens the nested window of a found key record over the current window;
// SearchKey is its title.
void OpenKeyWindow(Viewer& v, const KeyRecord& found);

}  // namespace talemo
