// The search of DocSearchText in the top-level document (F1, F2).
#pragma once

#include <string>

#include "platform/platform.h"
#include "viewer/document_state.h"
#include "viewer/list_state.h"
#include "viewer/nested_levels.h"
#include "viewer/run_settings.h"
#include "viewer/searches.h"
#include "viewer/viewer_database.h"
#include "viewer/window_stack.h"

namespace talemo {

// Searches from the page's top line (one line further for a repeated F2)
// to the document's end; a hit becomes the page's top line, or its row on
// the last page, and is marked; no hit keeps the page and sounds the
// not-found signal. `scan_code` is the key that started it, F1 or F2.
void SearchDocument(Platform& pc, const RunSettings& run, WindowStack& windows,
                    const ViewerDatabase& db, const ListState& list, DocumentState& doc,
                    NestedLevels& nested, Searches& search, int scan_code);

// The same search backwards, from the line above the page's top to the
// document's first line (? and N): a hit is shown as SearchDocument shows
// one.
void SearchDocumentBackwards(Platform& pc, const RunSettings& run, WindowStack& windows,
                             const ViewerDatabase& db, const ListState& list, DocumentState& doc,
                             NestedLevels& nested, Searches& search);

// The search of DocSearchText in the nested window of the current level,
// from window line `from` (0 = the anchor line) on, or back (`step` -1): a
// hit becomes the page's top line (or its row on the last page) and is
// marked until the next key; no hit sounds the not-found signal.
void SearchNested(Platform& pc, const RunSettings& run, WindowStack& windows,
                  const ViewerDatabase& db, DocumentState& doc, NestedLevels& nested,
                  const Searches& search, int from, int step);

// The first place of the current entry's document where `text` (in
// capitals) is found as SearchDocument finds it.
struct DocHit {
  int line = 0;      // 1-based document line, 0 = no hit
  int column = 0;    // 1-based position in the line
  std::string text;  // the hit's characters as stored
};
DocHit FirstHit(Platform& pc, const ViewerDatabase& db, const ListState& list,
                const std::string& text);

}  // namespace talemo
