// The search of DocSearchText in the top-level document (F1, F2).
#pragma once

#include <string>

#include "viewer/viewer_state.h"

namespace talemo {

// Searches from the page's top line (one line further for a repeated F2)
// to the document's end; a hit becomes the page's top line, or its row on
// the last page, and is marked; no hit keeps the page and sounds the
// not-found signal. search_scan_code says which key started it.
void SearchDocument(Viewer& v);

// The same search backwards, from the line above the page's top to the
// document's first line (? and N): a hit is shown as SearchDocument shows
// one.
void SearchDocumentBackwards(Viewer& v);

// The search of DocSearchText in the nested window of the current level,
// from window line `from` (0 = the anchor line) on, or back (`step` -1): a
// hit becomes the page's top line (or its row on the last page) and is
// marked until the next key; no hit sounds the not-found signal.
void SearchNested(Viewer& v, int from, int step);

// The first place of the current entry's document where `text` (in
// capitals) is found as SearchDocument finds it.
struct DocHit {
  int line = 0;      // 1-based document line, 0 = no hit
  int column = 0;    // 1-based position in the line
  std::string text;  // the hit's characters as stored
};
DocHit FirstHit(Viewer& v, const std::string& text);

}  // namespace talemo
