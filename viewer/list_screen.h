// The frame of the index list screen: window, header fields and bottom bar.
#pragma once

#include "platform/platform.h"
#include "viewer/list_state.h"
#include "viewer/run_settings.h"
#include "viewer/viewer_database.h"
#include "viewer/window_stack.h"

namespace talemo {

// Draws the list window (rows 1 to R-3), the bottom-bar box (rows R-2 to
// R) with message 18, and the header's brackets, entry total and label; the
// entry number and line count are ShowListStatus's.
void DrawListScreen(Platform& pc, const RunSettings& run, WindowStack& windows,
                    const ViewerDatabase& db);

// The list header's current entry number and line count, and the list's
// border colour.
void ShowListStatus(Platform& pc, const RunSettings& run, const WindowStack& windows,
                    const ViewerDatabase& db, const ListState& list);

// The header's entry number: right-aligned from column 4 in as many
// columns as the entry count has digits (at least 4), so that the fields
// after it keep their places whatever the count.
int EntryFieldWidth(const ViewerDatabase& db);
void ShowEntryNumber(Platform& pc, const RunSettings& run, const ViewerDatabase& db, int entry);

}  // namespace talemo
