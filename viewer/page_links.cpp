// Following links as pages, and moving to links beyond the page.
#include "viewer/page_links.h"

#include <algorithm>

#include "database/link_rules.h"
#include "database/records.h"
#include "primitives/text_fields.h"
#include "viewer/doc_page.h"
#include "viewer/links.h"
#include "viewer/links_here.h"
#include "viewer/nested_window.h"
#include "viewer/viewer_files.h"
#include "viewer/window_text.h"

namespace talemo {
namespace {

// Finds the page a link leads to and moves the selection from link to link, in a document or a
// nested window. The next and previous moves try the shown page first, then read the lines beyond
// it until one holds a link, page there and select it. Both kinds of window are brought to one
// 0-based line numbering for this search. The place a link leads to and the place left behind are
// given in the same form, an entry with its top line.
bool HoldsLink(const RunSettings& run, const std::string& line) {
  return !FindLinksOfCodes(line, run.params.LinkOpenChar, run.params.LinkCloseChar, 1).empty();
}

// The lines of the current level's window as one run: the top-level
// document's, or a nested window's from its anchor line on.
struct WindowLines {
  int32_t first_text_line = 0;  // 0-based text-file line of window line 0
  int count = 0;
  int top = 0;  // window line on the page's first row
  int rows = 0;
};

// PageBottom is the 1-based line of the last page row, so 40 with 20 rows gives top 20, counted
// from 0.
WindowLines LinesOfLevel(const WindowStack& windows, const ListState& list,
                         const DocumentState& doc, const NestedLevels& nested) {
  if (windows.Level() == kDocumentLevel) {
    return {list.DocFirstLine - 1, list.DocLineCount,
            std::max(0, doc.PageBottom - windows.screen.PageRows()), doc.PageRows};
  }
  const LevelTable& t = nested.LevelTables[windows.Level()];
  return {t.WindowFirst - t.WindowTop - 2, t.WindowLineCount, t.WindowTop, t.WindowRows};
}

// Shows the page whose first row is window line `top` (clamped to the last
// page).
void ShowFrom(Platform& pc, const RunSettings& run, WindowStack& windows, const ViewerDatabase& db,
              const ListState& list, DocumentState& doc, NestedLevels& nested, Searches& search,
              int top) {
  // ReadPageFrom counts document lines from 1, window lines here count from 0.
  if (windows.Level() == kDocumentLevel) {
    ReadPageFrom(pc, run, windows, db, list, doc, nested, search, top + 1);
    return;
  }
  LevelTable& t = nested.LevelTables[windows.Level()];
  // The inner max keeps the upper bound from falling below 0 in a window shorter than the page,
  // which std::clamp does not allow. With 30 lines and 20 rows, 20 becomes 10.
  top = std::clamp(top, 0, std::max(0, t.WindowLineCount - windows.screen.PageRows()));
  t.WindowFirst += top - t.WindowTop;
  t.WindowTop = top;
  ShowNestedPage(pc, run, windows, db, doc, nested);
  ShowNestedArrows(pc, run, windows, nested);
}

// The first (last) link of page row `row` is selected.
void SelectOnRow(Platform& pc, const RunSettings& run, WindowStack& windows, DocumentState& doc,
                 NestedLevels& nested, int row, bool first) {
  const LevelTable& t = nested.LevelTables[windows.Level()];
  int chosen = 0;
  for (int i = 1; i <= t.LinkCount; ++i) {
    if (t.Links[i].LinkRow != row) continue;
    chosen = i;
    if (first) break;
  }
  // Without a link on the row, the selection made when the page was drawn stays.
  if (chosen > 0) SelectLink(chosen, pc, run, windows, doc, nested);
}

// Moves to the nearest line beyond the page, in `step`'s direction, that
// holds a link.
void LinkBeyondPage(Platform& pc, const RunSettings& run, WindowStack& windows,
                    const ViewerDatabase& db, const ListState& list, DocumentState& doc,
                    NestedLevels& nested, Searches& search, int step) {
  const WindowLines w = LinesOfLevel(windows, list, doc, nested);
  std::string line;
  int found = -1;
  if (db.KeyCount > 0) {
    // Starts at the line just outside the page: with top 20 and 20 rows that is 40 going down and
    // 19 going up. It stops at either end of the window and does not wrap.
    for (int i = step > 0 ? w.top + w.rows : w.top - 1; i >= 0 && i < w.count; i += step) {
      ReadTextLine(pc, db, w.first_text_line + i, line);
      if (HoldsLink(run, line)) {
        found = i;
        break;
      }
    }
  }
  if (found < 0) {
    NotFoundSignal(pc, run.params);
    return;
  }
  // Whole pages, as PgDn and PgUp move.
  const int pages =
      step > 0 ? (found - w.top) / windows.screen.PageRows()
               : (w.top - found + windows.screen.PageRows() - 1) / windows.screen.PageRows();
  ShowFrom(pc, run, windows, db, list, doc, nested, search,
           std::max(0, w.top + step * pages * windows.screen.PageRows()));
  SelectOnRow(pc, run, windows, doc, nested,
              found - LinesOfLevel(windows, list, doc, nested).top + 1, step > 0);
}

}  // namespace

// Forms the lookup text as FollowLink does, so a link's page and its nested window come from the
// same key. No link is recorded in the place, so link_line stays 0.
std::optional<PagePlace> LinkedPage(Platform& pc, const WindowStack& windows,
                                    const ViewerDatabase& db, const NestedLevels& nested) {
  const LevelTable& t = nested.LevelTables[windows.Level()];
  if (db.KeyCount == 0 || t.SelectedLink < 1 || t.SelectedLink > t.LinkCount) return std::nullopt;
  KeyRecord found;
  if (!FindKey(pc, db, FormLookupText(t.Links[t.SelectedLink].LinkText), found))
    return std::nullopt;
  PagePlace place;
  // The anchor line comes right before LineAfterAnchor.
  place.entry = EntryOfTextLine(pc, db, found.LineAfterAnchor - 1, place.top_line);
  if (place.entry == 0) return std::nullopt;
  return place;
}

PagePlace LeftPlace(const WindowStack& windows, const ListState& list, const DocumentState& doc,
                    const NestedLevels& nested) {
  PagePlace place;
  place.entry = list.CurrentEntry;
  place.top_line = std::max(1, doc.PageBottom - (windows.screen.PageRows() - 1));
  // The document's table is read whatever the current level, so the place is right even with
  // nested windows open.
  const LevelTable& t = nested.LevelTables[kDocumentLevel];
  if (t.SelectedLink >= 1 && t.SelectedLink <= t.LinkCount) {
    place.link_line = place.top_line + t.Links[t.SelectedLink].LinkRow - 1;
    place.link_column = t.Links[t.SelectedLink].LinkColumn;
  }
  return place;
}

void NextLinkAnywhere(Platform& pc, const RunSettings& run, WindowStack& windows,
                      const ViewerDatabase& db, const ListState& list, DocumentState& doc,
                      NestedLevels& nested, Searches& search) {
  const LevelTable& t = nested.LevelTables[windows.Level()];
  // A page without links, or with its last link selected, goes on to the lines below.
  if (t.SelectedLink >= 1 && t.SelectedLink < t.LinkCount) {
    SelectLink(t.SelectedLink + 1, pc, run, windows, doc, nested);
    return;
  }
  LinkBeyondPage(pc, run, windows, db, list, doc, nested, search, +1);
}

void PreviousLinkAnywhere(Platform& pc, const RunSettings& run, WindowStack& windows,
                          const ViewerDatabase& db, const ListState& list, DocumentState& doc,
                          NestedLevels& nested, Searches& search) {
  const LevelTable& t = nested.LevelTables[windows.Level()];
  // From the first link the search goes on above the page.
  if (t.SelectedLink > 1 && t.SelectedLink <= t.LinkCount) {
    SelectLink(t.SelectedLink - 1, pc, run, windows, doc, nested);
    return;
  }
  LinkBeyondPage(pc, run, windows, db, list, doc, nested, search, -1);
}

}  // namespace talemo
