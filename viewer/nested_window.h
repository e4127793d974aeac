// Nested windows (the levels above kDocumentLevel, up to kTopLevel): a key
// record's window of lines over the window below, its page, its scroll
// arrows and its scrolling. Page rows 2 to R-4 show the lines from
// character 1.
#pragma once

#include "database/records.h"
#include "platform/platform.h"
#include "viewer/document_state.h"
#include "viewer/nested_levels.h"
#include "viewer/run_settings.h"
#include "viewer/viewer_database.h"
#include "viewer/window_stack.h"

namespace talemo {

// Draws the window of the current level (its tables set by FollowLink) with
// its title and level caption, and shows its first page.
void OpenNestedWindow(Platform& pc, const RunSettings& run, WindowStack& windows,
                      const ViewerDatabase& db, DocumentState& doc, NestedLevels& nested);
// The frame, title and level caption of the current level's window,
// without its page.
void DrawNestedFrame(Platform& pc, const RunSettings& run, WindowStack& windows,
                     NestedLevels& nested);
// Reads and shows the page from WindowFirst, its links and arrows.
void ShowNestedPage(Platform& pc, const RunSettings& run, const WindowStack& windows,
                    const ViewerDatabase& db, const DocumentState& doc, NestedLevels& nested);
void ShowNestedArrows(Platform& pc, const RunSettings& run, const WindowStack& windows,
                      NestedLevels& nested);
// Down, Up, PgDn, PgUp, Home and End in a nested window.
void ScrollNested(Platform& pc, const RunSettings& run, WindowStack& windows,
                  const ViewerDatabase& db, DocumentState& doc, NestedLevels& nested,
                  int scan_code);
// Whether Down would move the nested window of the current level.
bool NestedCanGoDown(const WindowStack& windows, const NestedLevels& nested);

// Enter on the selected link: arms a batch-file or picture command when
// the link names one, looks the link up and opens its nested window.
void FollowLink(Platform& pc, const RunSettings& run, WindowStack& windows,
                const ViewerDatabase& db, DocumentState& doc, NestedLevels& nested);
// Opens the nested window of a found key record over the current window;
// SearchKey is its title.
void OpenKeyWindow(Platform& pc, const RunSettings& run, WindowStack& windows,
                   const ViewerDatabase& db, DocumentState& doc, NestedLevels& nested,
                   const KeyRecord& found);

}  // namespace talemo
