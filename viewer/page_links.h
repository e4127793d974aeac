// Links followed as pages: the place a selected link leads to as a
// top-level document (the entry that holds its anchor, at the anchor's
// line), the place a document is left at, and the next or previous link
// anywhere in the window's lines, paging to it.
#pragma once

#include <optional>

#include "platform/platform.h"
#include "viewer/document_state.h"
#include "viewer/list_state.h"
#include "viewer/nested_levels.h"
#include "viewer/page_trail.h"
#include "viewer/run_settings.h"
#include "viewer/searches.h"
#include "viewer/viewer_database.h"
#include "viewer/window_stack.h"

namespace talemo {

// The page of the current level's selected link: the entry that holds the
// anchor of its key, opened at the anchor's line. Nothing when no link is
// selected, its key is not in the key file or its anchor lies in no entry.
std::optional<PagePlace> LinkedPage(Platform& pc, const WindowStack& windows,
                                    const ViewerDatabase& db, const NestedLevels& nested);

// Where the top-level document is now: the current entry, its page's top
// line and its selected link.
PagePlace LeftPlace(const WindowStack& windows, const ListState& list, const DocumentState& doc,
                    const NestedLevels& nested);

// The next (previous) link of the current level: on the page when there is
// one after (before) the selected link, else the first (last) link of the
// nearest line below (above) the page that holds one, paged to by whole
// pages. None: the not-found signal.
void NextLinkAnywhere(Platform& pc, const RunSettings& run, WindowStack& windows,
                      const ViewerDatabase& db, const ListState& list, DocumentState& doc,
                      NestedLevels& nested, Searches& search);
void PreviousLinkAnywhere(Platform& pc, const RunSettings& run, WindowStack& windows,
                          const ViewerDatabase& db, const ListState& list, DocumentState& doc,
                          NestedLevels& nested, Searches& search);

}  // namespace talemo
