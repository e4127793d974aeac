// Bookmarks of the top-level document (Alt-M, Alt-J): the document line at
// the top of the page, kept in the Bookmark field of the entry's index
// record.
#pragma once

#include "viewer/viewer_state.h"

namespace talemo {

// Writes the current record with the new Bookmark over record CurrentEntry
// of the index file, and of HomeName + ".NDX" when that file exists and
// holds the record. Only those 88 bytes change: no file is created,
// extended or cut. The found tone confirms; a failed write gives the
// not-found tone.
void SetBookmark(Viewer& v);
// Shows the page that starts with the bookmarked line.
void GoToBookmark(Viewer& v);

}  // namespace talemo
