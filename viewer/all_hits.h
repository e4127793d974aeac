// All hits at once: every entry whose document holds the full-text search
// text, with its number of hits, in record order, in a window of its own
// (a key of the list). Enter opens the entry's document at its first hit;
// Esc there comes back to the window.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "viewer/viewer_state.h"

namespace talemo {

struct EntryHits {
  int entry = 0;
  int64_t hits = 0;
  bool operator==(const EntryHits&) const = default;
};

struct AllHits {
  std::vector<EntryHits> entries;  // in record order
  int64_t total = 0;
  int scanned = 0;       // entries searched to the end
  bool stopped = false;  // a key ended the scan early
};

// Counts the hits of `text` (capitals, not empty) in every document, as
// the full-text search finds them, showing the entry being searched in the
// window's frame; a key stops it with what was found so far.
AllHits CountAllHits(Platform& pc, const RunSettings& run, WindowStack& windows,
                     const ViewerDatabase& db, const std::string& text);

// The results window of FullTextSearchText (or, once a document search
// has used that up, of the last text shown).
void ShowAllHits(Viewer& v);

}  // namespace talemo
