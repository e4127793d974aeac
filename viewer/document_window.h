// The document window of the current entry (opened by Enter in the list).
#pragma once

#include "viewer/doc_search.h"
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
  int link_column = 0;       // the link at this LinkColumn of top_line is selected
  bool can_go_back = false;  // Backspace goes back to the window it came from
};

// How a document window was left: Esc; Backspace (only with can_go_back);
// or the choice of a place that links here, which is to be opened next.
struct DocExit {
  enum class Kind { kClosed, kBack, kOpen } kind = Kind::kClosed;
  int entry = 0;        // kOpen: the entry and the document line to open,
  int line = 0;         // with the link at link_column of that line
  int link_column = 0;  // selected
};

// DocumentWindow from `start`; every way out records the entry and the
// page's top line in the history.
DocExit DocumentWindowFrom(Viewer& v, const DocStart& start);
// Opens the current entry's document from `start`, and then each place
// that links here chosen in it, until one is left with Esc or Backspace.
DocExit OpenDocuments(Viewer& v, DocStart start);

// A left click at (row, column) of a document window: links of the page
// first (select, or follow the selected one), then the bottom bar's fields
// become keystrokes in the keyboard buffer.
void DocumentClick(Viewer& v, int row, int column);

// The top-level document window's frame and bar text over the whole
// screen, and PageRows for the current document; the page is not shown.
void DrawDocumentFrame(Viewer& v);

// One extended key of a document window, at any level (the help screen
// hands it the command chosen with the mouse).
void DocKey(Viewer& v, int scan_code);

}  // namespace talemo
