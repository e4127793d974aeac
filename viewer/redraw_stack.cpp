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

void Reselect(Viewer& v, const std::optional<LinkPlace>& place, int first_line) {
  if (!place) return;
  const LevelTable& table = v.nested.LevelTables[v.windows.Level()];
  for (int i = 1; i <= table.LinkCount; ++i) {
    const Link& link = table.Links[i];
    if (first_line + link.LinkRow - 1 == place->line && link.LinkColumn == place->column) {
      SelectLink(i, v.pc, v.run, v.windows, v.doc, v.nested);
      return;
    }
  }
}

// The document line at the top of the top-level page.
int DocumentTopLine(const Viewer& v) {
  return std::max(1, v.doc.PageBottom - v.windows.screen.PageRows() + 1);
}

void RedrawDocument(Viewer& v, int top_line, const std::optional<LinkPlace>& link) {
  SetBorderColor(v.pc, v.run.params.DocBorder);
  DrawDocumentFrame(v.pc, v.run, v.windows, v.list, v.doc);
  // A search hit's mark belongs to the page it was found on.
  v.search.MarkColumn = 0;
  ReadPageFrom(v, top_line);
  Reselect(v, link, DocumentTopLine(v));
}

void RedrawNested(Viewer& v, const std::optional<LinkPlace>& link) {
  LevelTable& table = v.nested.LevelTables[v.windows.Level()];
  const int page = v.windows.screen.PageRows();
  table.WindowRows = std::min(page, table.WindowLineCount);
  const int top = std::clamp(table.WindowTop, 0, std::max(0, table.WindowLineCount - page));
  table.WindowFirst += top - table.WindowTop;
  table.WindowTop = top;
  DrawNestedFrame(v.pc, v.run, v.windows, v.nested);
  ShowNestedPage(v);
  Reselect(v, link, table.WindowFirst);
}

}  // namespace

void RedrawStack(Viewer& v) {
  const ScreenGeometry old = v.windows.screen;
  v.windows.screen_resizes = v.pc.HostResizes();
  if (FitScreen(v.pc.HostScreenSize()) == old) return;
  const int top_level = v.windows.Level();
  // What each window shows, before its page is read at the new size.
  const int highlight_row = v.list.HighlightRow;
  const int doc_top = std::max(1, v.doc.PageBottom - old.PageRows() + 1);
  NumberedArray<std::optional<LinkPlace>, kTopLevel + 1> links{};
  for (int level = kDocumentLevel; level <= top_level; ++level) {
    const LevelTable& table = v.nested.LevelTables[level];
    links[level] = SelectedPlace(table, level == kDocumentLevel ? doc_top : table.WindowFirst);
  }
  MouseCursorOff(v.pc);
  // The saved screens are of the old size: given back (down to the found
  // one at the bottom) before the grid takes the new size.
  v.windows.CloseDownTo(v.pc, kListLevel - 1);
  FitViewerScreen(v.pc, v.run.params, v.windows);
  v.windows.Open(v.pc);
  SetBorderColor(v.pc, v.run.params.ListBorder);
  DrawListScreen(v);
  DrawListAtRow(v, highlight_row);
  for (int level = kDocumentLevel; level <= top_level; ++level) {
    v.windows.Open(v.pc);
    if (level == kDocumentLevel) {
      RedrawDocument(v, doc_top, links[level]);
    } else {
      RedrawNested(v, links[level]);
    }
  }
  MouseCursorOn(v.pc);
}

}  // namespace talemo
