// The page model of the top-level document window (kDocumentLevel):
// reading a page of PageRows() lines, showing it from FirstColumn with its links
// and search mark, the moves that searches, auto-scroll and the keys share,
// and the window's frame with its indicators. Rows and columns are 1-based
// screen positions.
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

// The page model takes the parts the page is read and shown from: the run's
// settings, the screen and its level, the open database, the current
// entry's document, the page itself, the link tables and the search mark.

// Reads PageRows lines from NextLine into PageLines, moves PageBottom on by
// the screen's page rows and shows the page; the first link of the new page is selected.
void ReadPage(Platform& pc, const RunSettings& run, WindowStack& windows, const ViewerDatabase& db,
              const ListState& list, DocumentState& doc, NestedLevels& nested, Searches& search);
// Shows PageLines from FirstColumn, the links, the mark and the indicators,
// without reading the file.
void ShowPage(Platform& pc, const RunSettings& run, const WindowStack& windows,
              const ViewerDatabase& db, const ListState& list, const DocumentState& doc,
              NestedLevels& nested, const Searches& search);
// The arrows in the frame and the line-position field.
void ShowDocIndicators(Platform& pc, const RunSettings& run, const WindowStack& windows,
                       const ViewerDatabase& db, const ListState& list, const DocumentState& doc);

// Down at kDocumentLevel: one line further, when lines follow the page.
void DocLineDown(Platform& pc, const RunSettings& run, WindowStack& windows,
                 const ViewerDatabase& db, const ListState& list, DocumentState& doc,
                 NestedLevels& nested, Searches& search);
// PgDn at kDocumentLevel: the next 20 lines, or the last page.
void DocPageDown(Platform& pc, const RunSettings& run, WindowStack& windows,
                 const ViewerDatabase& db, const ListState& list, DocumentState& doc,
                 NestedLevels& nested, Searches& search);
// The page whose top is document line `line` (from 1); a line outside the
// document shows the nearest page that exists.
void ReadPageFrom(Platform& pc, const RunSettings& run, WindowStack& windows,
                  const ViewerDatabase& db, const ListState& list, DocumentState& doc,
                  NestedLevels& nested, Searches& search, int line);

// The top-level document window's frame and bar text over the whole
// screen, and PageRows for the current document; the page is not shown.
void DrawDocumentFrame(Platform& pc, const RunSettings& run, WindowStack& windows, ListState& list,
                       DocumentState& doc);

// The first column of the line-position field in the bottom frame line
// (34 on the PC's screen), 14 columns wide with its frame glyphs around it.
int PositionColumn(const ScreenGeometry& screen);

}  // namespace talemo
