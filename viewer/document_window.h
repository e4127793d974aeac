// The document window of the current entry (opened by Enter in the list).
#pragma once

#include <optional>

#include "database/records.h"
#include "viewer/doc_search.h"
#include "viewer/page_trail.h"
#include "viewer/viewer_state.h"

namespace talemo {

// Opens the current entry's document at kDocumentLevel and runs its key
// loop; returns with the list screen restored and Level back at kListLevel.
// A place that links here chosen in it is opened next, as OpenDocuments
// does.
void DocumentWindow(Viewer& v);

// Where a document window opens, and whether it may go back.
struct DocStart {
  int top_line = 1;          // document line at the top of the first page
  DocHit hit;                // a hit to open at and mark (line 0: none)
  int link_line = 0;         // the link at link_column of this document line (0: of
  int link_column = 0;       // top_line) is selected when it is on the first page
  bool can_go_back = false;  // Backspace goes back to the window it came from
  // The anchor of a topic given at start: its window opens over the first
  // page at once.
  std::optional<KeyRecord> anchor;
};

// How a document window was left: Esc; Backspace (only with can_go_back);
// the choice of a page (a link followed as one, a place that links here),
// which is to be opened next; or a step back or forward along the pages
// followed.
struct DocExit {
  enum class Kind { kClosed, kBack, kOpen, kPageBack, kPageForward } kind = Kind::kClosed;
  PagePlace place;  // kOpen: the page to open
  PagePlace left;   // kOpen, kPageBack, kPageForward: where the document was left
};

// DocumentWindow from `start`; every way out records the entry and the
// page's top line in the history.
DocExit DocumentWindowFrom(Viewer& v, const DocStart& start);
// Opens the current entry's document from `start`, and then each page
// chosen in it or reached back and forward along the pages followed from
// it (at most PageTrail::kSteps each way), until one is left with Esc or
// Backspace.
DocExit OpenDocuments(Viewer& v, DocStart start);

// A left click at (row, column) of a document window: links of the page
// first (select, or follow the selected one), then the bottom bar's fields
// become keystrokes in the keyboard buffer.
void DocumentClick(Platform& pc, const RunSettings& run, WindowStack& windows, DocumentState& doc,
                   NestedLevels& nested, int row, int column);

}  // namespace talemo
