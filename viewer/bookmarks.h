// Bookmarks of the top-level document (Alt-M, Alt-J): the document line at
// the top of the page, kept in the Bookmark field of the entry's index
// record.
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

// Writes the current record with the new Bookmark over record CurrentEntry
// of the index file, and of HomeName + ".NDX" when that file exists and
// holds the record. Only those 88 bytes change: no file is created,
// extended or cut. The found tone confirms; a failed write gives the
// not-found tone.
void SetBookmark(Platform& pc, const RunSettings& run, WindowStack& windows, ListState& list,
                 const DocumentState& doc);
// Shows the page that starts with the bookmarked line.
void GoToBookmark(Platform& pc, const RunSettings& run, WindowStack& windows,
                  const ViewerDatabase& db, const ListState& list, DocumentState& doc,
                  NestedLevels& nested, Searches& search);

}  // namespace talemo
