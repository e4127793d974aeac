// The search of DocSearchText in the top-level document (F1, F2).
#pragma once

#include "viewer/viewer_state.h"

namespace talemo {

// Searches from the page's top line (one line further for a repeated F2)
// to the document's end; a hit becomes the page's top line, or its row on
// the last page, and is marked; no hit keeps the page and sounds the
// not-found signal. SearchScanCode says which key started it.
void SearchDocument(Viewer& v);

}  // namespace talemo
