// Drawing the stack of windows anew after the host's window changed size.
#include "viewer/redraw_stack.h"

#include <algorithm>
#include <optional>

#include "dialog/border_colour.h"
#include "dialog/mouse_services.h"
#include "viewer/doc_page.h"
#include "viewer/index_list.h"
#include "viewer/links.h"
#include "viewer/list_screen.h"
#include "viewer/nested_window.h"
#include "viewer/screen_fit.h"

namespace talemo {
namespace {

// Where a window's selected link is, in terms that do not depend on the
// page size: the text line it stands on (counted from any fixed origin)
// and its column.
struct LinkPlace {
  int line = 0;
  int column = 0;
};

std::optional<LinkPlace> SelectedPlace(const LevelTable& table, int first_line) {
  if (table.SelectedLink < 1 || table.SelectedLink > table.LinkCount) return std::nullopt;
  const Link& link = table.Links[table.SelectedLink];
  return LinkPlace{first_line + link.LinkRow - 1, link.LinkColumn};
}

void Reselect(Platform& pc, const RunSettings& run, WindowStack& windows, DocumentState& doc,
              NestedLevels& nested, const std::optional<LinkPlace>& place, int first_line) {
  if (!place) return;
  const LevelTable& table = nested.LevelTables[windows.Level()];
  for (int i = 1; i <= table.LinkCount; ++i) {
    const Link& link = table.Links[i];
    if (first_line + link.LinkRow - 1 == place->line && link.LinkColumn == place->column) {
      SelectLink(i, pc, run, windows, doc, nested);
      return;
    }
  }
}

// The document line at the top of the top-level page.
int DocumentTopLine(const WindowStack& windows, const DocumentState& doc) {
  return std::max(1, doc.PageBottom - windows.screen.PageRows() + 1);
}

void RedrawDocument(Platform& pc, const RunSettings& run, WindowStack& windows,
                    const ViewerDatabase& db, ListState& list, DocumentState& doc,
                    NestedLevels& nested, Searches& search, int top_line,
                    const std::optional<LinkPlace>& link) {
  SetBorderColor(pc, run.params.DocBorder);
  DrawDocumentFrame(pc, run, windows, list, doc);
  // A search hit's mark belongs to the page it was found on.
  search.MarkColumn = 0;
  ReadPageFrom(pc, run, windows, db, list, doc, nested, search, top_line);
  Reselect(pc, run, windows, doc, nested, link, DocumentTopLine(windows, doc));
}

void RedrawNested(Platform& pc, const RunSettings& run, WindowStack& windows,
                  const ViewerDatabase& db, DocumentState& doc, NestedLevels& nested,
                  const std::optional<LinkPlace>& link) {
  LevelTable& table = nested.LevelTables[windows.Level()];
  const int page = windows.screen.PageRows();
  table.WindowRows = std::min(page, table.WindowLineCount);
  const int top = std::clamp(table.WindowTop, 0, std::max(0, table.WindowLineCount - page));
  table.WindowFirst += top - table.WindowTop;
  table.WindowTop = top;
  DrawNestedFrame(pc, run, windows, nested);
  ShowNestedPage(pc, run, windows, db, doc, nested);
  Reselect(pc, run, windows, doc, nested, link, table.WindowFirst);
}

}  // namespace

void RedrawStack(Platform& pc, const RunSettings& run, WindowStack& windows,
                 const ViewerDatabase& db, ListState& list, DocumentState& doc,
                 NestedLevels& nested, Searches& search) {
  const ScreenGeometry old = windows.screen;
  windows.screen_resizes = pc.HostResizes();
  if (FitScreen(pc.HostScreenSize()) == old) return;
  const int top_level = windows.Level();
  // What each window shows, before its page is read at the new size.
  const int highlight_row = list.HighlightRow;
  const int doc_top = std::max(1, doc.PageBottom - old.PageRows() + 1);
  NumberedArray<std::optional<LinkPlace>, kTopLevel + 1> links{};
  for (int level = kDocumentLevel; level <= top_level; ++level) {
    const LevelTable& table = nested.LevelTables[level];
    links[level] = SelectedPlace(table, level == kDocumentLevel ? doc_top : table.WindowFirst);
  }
  MouseCursorOff(pc);
  // The saved screens are of the old size: given back (down to the found
  // one at the bottom) before the grid takes the new size.
  windows.CloseDownTo(pc, kListLevel - 1);
  FitViewerScreen(pc, run.params, windows);
  windows.Open(pc);
  SetBorderColor(pc, run.params.ListBorder);
  DrawListScreen(pc, run, windows, db);
  DrawListAtRow(pc, run, windows, db, list, search, highlight_row);
  for (int level = kDocumentLevel; level <= top_level; ++level) {
    windows.Open(pc);
    if (level == kDocumentLevel) {
      RedrawDocument(pc, run, windows, db, list, doc, nested, search, doc_top, links[level]);
    } else {
      RedrawNested(pc, run, windows, db, doc, nested, links[level]);
    }
  }
  MouseCursorOn(pc);
}

}  // namespace talemo
