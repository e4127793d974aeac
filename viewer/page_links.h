// Links followed as pages: the place a selected link leads to as a
// top-level document (the entry that holds its anchor, at the anchor's
// line), the place a document is left at, and the next or previous link
// anywhere in the window's lines, paging to it.
#pragma once

#include <optional>

#include "viewer/page_trail.h"
#include "viewer/viewer_state.h"

namespace talemo {

// The page of the current level's selected link: the entry that holds the
// anchor of its key, opened at the anchor's line. Nothing when no link is
// selected, its key is not in the key file or its anchor lies in no entry.
std::optional<PagePlace> LinkedPage(Viewer& v);

// Where the top-level document is now: the current entry, its page's top
// line and its selected link.
PagePlace LeftPlace(const Viewer& v);

// The next (previous) link of the current level: on the page when there is
// one after (before) the selected link, else the first (last) link of the
// nearest line below (above) the page that holds one, paged to by whole
// pages. None: the not-found signal.
void NextLinkAnywhere(Viewer& v);
void PreviousLinkAnywhere(Viewer& v);

}  // namespace talemo
