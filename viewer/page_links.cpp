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

bool HoldsLink(const Viewer& v, const std::string& line) {
  return !FindLinks(line, static_cast<char>(v.run.params.LinkOpenChar),
                    static_cast<char>(v.run.params.LinkCloseChar), 1)
              .empty();
}

// The lines of the current level's window as one run: the top-level
// document's, or a nested window's from its anchor line on.
struct WindowLines {
  int32_t first_text_line = 0;  // 0-based text-file line of window line 0
  int count = 0;
  int top = 0;  // window line on the page's first row
  int rows = 0;
};

WindowLines LinesOfLevel(const Viewer& v) {
  if (v.windows.Level() == kDocumentLevel) {
    return {v.list.DocFirstLine - 1, v.list.DocLineCount,
            std::max(0, v.doc.PageBottom - v.windows.screen.PageRows()), v.doc.PageRows};
  }
  const LevelTable& t = v.nested.LevelTables[v.windows.Level()];
  return {t.WindowFirst - t.WindowTop - 2, t.WindowLineCount, t.WindowTop, t.WindowRows};
}

// Shows the page whose first row is window line `top` (clamped to the last
// page).
void ShowFrom(Viewer& v, int top) {
  if (v.windows.Level() == kDocumentLevel) {
    ReadPageFrom(v, top + 1);
    return;
  }
  LevelTable& t = v.nested.LevelTables[v.windows.Level()];
  top = std::clamp(top, 0, std::max(0, t.WindowLineCount - v.windows.screen.PageRows()));
  t.WindowFirst += top - t.WindowTop;
  t.WindowTop = top;
  ShowNestedPage(v);
  ShowNestedArrows(v.pc, v.run, v.windows, v.nested);
}

// The first (last) link of page row `row` is selected.
void SelectOnRow(Viewer& v, int row, bool first) {
  const LevelTable& t = v.nested.LevelTables[v.windows.Level()];
  int chosen = 0;
  for (int i = 1; i <= t.LinkCount; ++i) {
    if (t.Links[i].LinkRow != row) continue;
    chosen = i;
    if (first) break;
  }
  if (chosen > 0) SelectLink(chosen, v.pc, v.run, v.windows, v.doc, v.nested);
}

// Moves to the nearest line beyond the page, in `step`'s direction, that
// holds a link.
void LinkBeyondPage(Viewer& v, int step) {
  const WindowLines w = LinesOfLevel(v);
  std::string line;
  int found = -1;
  if (v.db.KeyCount > 0) {
    for (int i = step > 0 ? w.top + w.rows : w.top - 1; i >= 0 && i < w.count; i += step) {
      ReadTextLine(v.pc, v.db, w.first_text_line + i, line);
      if (HoldsLink(v, line)) {
        found = i;
        break;
      }
    }
  }
  if (found < 0) {
    NotFoundSignal(v.pc, v.run.params);
    return;
  }
  // Whole pages, as PgDn and PgUp move.
  const int pages =
      step > 0 ? (found - w.top) / v.windows.screen.PageRows()
               : (w.top - found + v.windows.screen.PageRows() - 1) / v.windows.screen.PageRows();
  ShowFrom(v, std::max(0, w.top + step * pages * v.windows.screen.PageRows()));
  SelectOnRow(v, found - LinesOfLevel(v).top + 1, step > 0);
}

}  // namespace

std::optional<PagePlace> LinkedPage(Viewer& v) {
  const LevelTable& t = v.nested.LevelTables[v.windows.Level()];
  if (v.db.KeyCount == 0 || t.SelectedLink < 1 || t.SelectedLink > t.LinkCount) return std::nullopt;
  const std::string kept = v.nested.SearchKey;
  v.nested.SearchKey = FormLookupText(t.Links[t.SelectedLink].LinkText);
  KeyRecord found;
  const bool known = FindKey(v.pc, v.db, v.nested.SearchKey, found);
  v.nested.SearchKey = kept;
  if (!known) return std::nullopt;
  PagePlace place;
  // The anchor line comes right before LineAfterAnchor.
  place.entry = EntryOfTextLine(v, found.LineAfterAnchor - 1, place.top_line);
  if (place.entry == 0) return std::nullopt;
  return place;
}

PagePlace LeftPlace(const Viewer& v) {
  PagePlace place;
  place.entry = v.list.CurrentEntry;
  place.top_line = std::max(1, v.doc.PageBottom - (v.windows.screen.PageRows() - 1));
  const LevelTable& t = v.nested.LevelTables[kDocumentLevel];
  if (t.SelectedLink >= 1 && t.SelectedLink <= t.LinkCount) {
    place.link_line = place.top_line + t.Links[t.SelectedLink].LinkRow - 1;
    place.link_column = t.Links[t.SelectedLink].LinkColumn;
  }
  return place;
}

void NextLinkAnywhere(Viewer& v) {
  const LevelTable& t = v.nested.LevelTables[v.windows.Level()];
  if (t.SelectedLink >= 1 && t.SelectedLink < t.LinkCount) {
    SelectLink(t.SelectedLink + 1, v.pc, v.run, v.windows, v.doc, v.nested);
    return;
  }
  LinkBeyondPage(v, +1);
}

void PreviousLinkAnywhere(Viewer& v) {
  const LevelTable& t = v.nested.LevelTables[v.windows.Level()];
  if (t.SelectedLink > 1 && t.SelectedLink <= t.LinkCount) {
    SelectLink(t.SelectedLink - 1, v.pc, v.run, v.windows, v.doc, v.nested);
    return;
  }
  LinkBeyondPage(v, -1);
}

}  // namespace talemo
