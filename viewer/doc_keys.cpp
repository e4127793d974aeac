// DocKey: one extended key of a document window. The top-level window
// (kDocumentLevel) moves its own page; nested windows hand the moves on and leave
// the keys that belong to the top-level document alone.
#include "viewer/doc_keys.h"

#include <algorithm>

#include "dialog/mouse_services.h"
#include "platform/keyboard.h"
#include "viewer/auto_scroll.h"
#include "viewer/bookmarks.h"
#include "viewer/capitals.h"
#include "viewer/doc_page.h"
#include "viewer/doc_search.h"
#include "viewer/document_window.h"
#include "viewer/help.h"
#include "viewer/links.h"
#include "viewer/nested_window.h"
#include "viewer/print_document.h"

namespace talemo {
namespace {

void Reread(Viewer& v, int page_bottom) {
  v.PageBottom = page_bottom;
  v.NextLine = v.PageBottom + v.DocFirstLine - 1;
  ReadPage(v);
}

void TopLevelMove(Viewer& v, int scan_code) {
  const int page = v.screen.PageRows();
  switch (scan_code) {
    case scan::kDown: DocLineDown(v); break;
    case scan::kUp:
      if (v.PageBottom > page) Reread(v, v.PageBottom - (page + 1));
      break;
    case scan::kPgDn: DocPageDown(v); break;
    case scan::kPgUp:
      if (v.PageBottom > page) {
        Reread(v, v.PageBottom - 2 * page > 0 ? v.PageBottom - 2 * page : 0);
      }
      break;
    case scan::kHome:
      if (v.PageBottom != page) Reread(v, 0);
      break;
    case scan::kEnd:
      if (v.DocLineCount != v.PageBottom && v.DocLineCount > page) {
        Reread(v, v.DocLineCount - page);
      }
      break;
    default: break;
  }
}

// Where a repeated search of the nested window goes on from, `step` +1
// on or -1 back: next to the last hit while it is on the page, else next
// to the page's top line.
int NestedFrom(const Viewer& v, int step) {
  const LevelTable& t = v.LevelTables[v.Level];
  const bool hit_shown = v.nested_hit >= t.WindowTop && v.nested_hit < t.WindowTop + t.WindowRows;
  return (hit_shown ? v.nested_hit : t.WindowTop) + step;
}

// F1 and F2 in a nested window search its own lines: F1 from the page's
// top line, F2 from the line after it.
void SearchNestedWindow(Viewer& v, int scan_code) {
  if (scan_code == scan::kF1) {
    v.DocSearchText = Capitals(AskText(v, v.messages[msg::kSearchPrompt], 40));
  }
  if (v.DocSearchText.empty()) return;
  SearchNested(v, scan_code == scan::kF1 ? v.LevelTables[v.Level].WindowTop : NestedFrom(v, +1),
               +1);
}

void Search(Viewer& v, int scan_code) {
  if (v.Level > kDocumentLevel) {
    SearchNestedWindow(v, scan_code);
    return;
  }
  const int page = v.screen.PageRows();
  if (scan_code == scan::kF1) {
    if (v.DocLineCount <= page) return;
    v.DocSearchText = Capitals(AskText(v, v.messages[msg::kSearchPrompt], 40));
    if (v.DocSearchText.empty()) return;
  } else {
    if (v.DocSearchText.empty() && !v.FullTextSearchText.empty()) {
      v.DocSearchText = v.FullTextSearchText;
    }
    if (v.DocLineCount <= page || v.DocSearchText.empty()) return;
  }
  v.search_scan_code = scan_code;
  SearchDocument(v);
}

}  // namespace

void DocLineDown(Viewer& v) {
  if (v.DocLineCount <= v.PageBottom) return;
  // The page read next starts one line further on.
  v.PageBottom -= v.screen.PageRows() - 1;
  v.NextLine -= v.screen.PageRows() - 1;
  ReadPage(v);
}

void DocPageDown(Viewer& v) {
  if (v.DocLineCount <= v.PageBottom) return;
  const int page = v.screen.PageRows();
  if (v.DocLineCount > v.PageBottom + page) {
    ReadPage(v);
  } else {
    Reread(v, v.DocLineCount - page);
  }
}

void ReadPageFrom(Viewer& v, int line) {
  const int page = v.screen.PageRows();
  const int last_top = v.DocLineCount > page ? v.DocLineCount - page : 0;
  Reread(v, std::clamp(line - 1, 0, last_top));
}

void HalfPage(Viewer& v, int direction) {
  const int half = v.screen.PageRows() / 2;
  if (v.Level > kDocumentLevel) {
    LevelTable& t = v.LevelTables[v.Level];
    const int top = std::clamp(t.WindowTop + direction * half, 0,
                               std::max(0, t.WindowLineCount - v.screen.PageRows()));
    if (top == t.WindowTop) return;
    t.WindowFirst += top - t.WindowTop;
    t.WindowTop = top;
    MouseCursorOff(v.pc);
    ShowNestedPage(v);
    MouseCursorOn(v.pc);
    return;
  }
  if (v.DocLineCount <= v.screen.PageRows()) return;
  const int top = v.PageBottom - (v.screen.PageRows() - 1);
  const int last_top = v.DocLineCount - (v.screen.PageRows() - 1);
  const int next = std::clamp(top + direction * half, 1, last_top);
  if (next != top) ReadPageFrom(v, next);
}

void SearchBackwards(Viewer& v, bool ask) {
  if (ask) {
    if (v.Level == kDocumentLevel && v.DocLineCount <= v.screen.PageRows()) return;
    v.DocSearchText = Capitals(AskText(v, v.messages[msg::kSearchPrompt], 40));
  } else if (v.DocSearchText.empty() && v.Level == kDocumentLevel) {
    v.DocSearchText = v.FullTextSearchText;
  }
  if (v.DocSearchText.empty()) return;
  if (v.Level > kDocumentLevel) {
    SearchNested(v, ask ? v.LevelTables[v.Level].WindowTop - 1 : NestedFrom(v, -1), -1);
    return;
  }
  if (v.DocLineCount <= v.screen.PageRows()) return;
  v.FullTextSearchText.clear();
  SearchDocumentBackwards(v);
}

void DocKey(Viewer& v, int scan_code) {
  const bool top_level = v.Level == kDocumentLevel;
  switch (scan_code) {
    case scan::kDown:
    case scan::kUp:
    case scan::kPgDn:
    case scan::kPgUp:
    case scan::kHome:
    case scan::kEnd:
      if (top_level) {
        TopLevelMove(v, scan_code);
      } else {
        ScrollNested(v, scan_code);
      }
      break;
    case scan::kRight: NextLink(v); break;
    case scan::kLeft: PreviousLink(v); break;
    case scan::kShiftTab:
      if (top_level) {
        v.FirstColumn = v.FirstColumn - 5 < 1 ? 1 : v.FirstColumn - 5;
        ShowPage(v);
      }
      break;
    // Bookmarks work on the top-level document's page; in a nested window
    // they would redraw that page over the nested one, so they do nothing
    // there. The searches search the nested window's own lines.
    case scan::kF1:
    case scan::kF2: Search(v, scan_code); break;
    case scan::kAltM:
      if (top_level) SetBookmark(v);
      break;
    case scan::kAltJ:
      if (top_level) GoToBookmark(v);
      break;
    case scan::kAltA: AutoScroll(v); break;
    case scan::kAltP: PrintDocument(v); break;
    case scan::kAltF:
      v.ExportToFile = true;
      PrintDocument(v);
      break;
    case scan::kAltH: ShowHelp(v); break;
    default: break;
  }
}

}  // namespace talemo
