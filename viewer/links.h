// Links of a shown page: the scan that fills the current level's link
// table and colours the links, selection with Left/Right and the mouse,
// and the key file lookup (following a link is the nested window's).
#pragma once

#include <string>

#include "database/records.h"
#include "platform/platform.h"
#include "viewer/document_state.h"
#include "viewer/nested_levels.h"
#include "viewer/run_settings.h"
#include "viewer/viewer_database.h"
#include "viewer/window_stack.h"

namespace talemo {

// Empties the current level's table and scans `rows` page lines (page rows
// 1 to rows, screen rows 2 to rows + 1) for links, printing each one that is
// in view in LinkColour. Links after the 100th of a page are ignored.
void ScanLinks(Platform& pc, const RunSettings& run, const WindowStack& windows,
               const DocumentState& doc, NestedLevels& nested, const std::string* lines, int rows);
// Screen column of a link's first character at the current level.
int ShownColumn(const WindowStack& windows, const DocumentState& doc, const Link& link);
// Prints the selected link of the current level in SelectedLinkColour.
void ShowSelectedLink(Platform& pc, const RunSettings& run, const WindowStack& windows,
                      const DocumentState& doc, NestedLevels& nested);
// Moves the current level's selection to link n.
void SelectLink(int n, Platform& pc, const RunSettings& run, const WindowStack& windows,
                const DocumentState& doc, NestedLevels& nested);
// Right and Left: the next or previous link, without wrapping.
void NextLink(Platform& pc, const RunSettings& run, const WindowStack& windows,
              const DocumentState& doc, NestedLevels& nested);
void PreviousLink(Platform& pc, const RunSettings& run, const WindowStack& windows,
                  const DocumentState& doc, NestedLevels& nested);
// A left click at (row, column): a click on the selected link puts Enter
// into the keyboard buffer, a click on any link selects it.
void LinkHitTest(Platform& pc, const RunSettings& run, const WindowStack& windows,
                 const DocumentState& doc, NestedLevels& nested, int row, int column);
// Binary search of SearchKey (a link text in key form) in the key file;
// `found` receives the matching record. False when it is not there or the
// file cannot be read.
[[nodiscard]] bool FindKey(Platform& pc, const ViewerDatabase& db, const std::string& SearchKey,
                           KeyRecord& found);

}  // namespace talemo
