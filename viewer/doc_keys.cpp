// DocKey: one extended key of a document window. The top-level window
// (kDocumentLevel) moves its own page; nested windows hand the moves on and leave
// the keys that belong to the top-level document alone.
#include "viewer/doc_keys.h"

#include <algorithm>

#include "dialog/mouse_services.h"
#include "platform/capitals.h"
#include "platform/keyboard.h"
#include "viewer/auto_scroll.h"
#include "viewer/bookmarks.h"
#include "viewer/doc_page.h"
#include "viewer/doc_search.h"
#include "viewer/help.h"
#include "viewer/links.h"
#include "viewer/nested_window.h"
#include "viewer/print_document.h"
#include "viewer/reader_keys.h"

namespace talemo {
namespace {

void TopLevelMove(Viewer& v, int scan_code) {
  const int page = v.windows.screen.PageRows();
  switch (scan_code) {
    case scan::kDown: DocLineDown(v); break;
    case scan::kUp:
      if (v.doc.PageBottom > page) ReadPageFrom(v, v.doc.PageBottom - page);
      break;
    case scan::kPgDn: DocPageDown(v); break;
    case scan::kPgUp:
      if (v.doc.PageBottom > page) {
        ReadPageFrom(v, std::max(v.doc.PageBottom - 2 * page, 0) + 1);
      }
      break;
    case scan::kHome:
      if (v.doc.PageBottom != page) ReadPageFrom(v, 1);
      break;
    case scan::kEnd:
      if (v.list.DocLineCount != v.doc.PageBottom && v.list.DocLineCount > page) {
        ReadPageFrom(v, v.list.DocLineCount - page + 1);
      }
      break;
    default: break;
  }
}

// Where a repeated search of the nested window goes on from, `step` +1
// on or -1 back: next to the last hit while it is on the page, else next
// to the page's top line.
int NestedFrom(const Viewer& v, int step) {
  const LevelTable& t = v.nested.LevelTables[v.windows.Level()];
  const bool hit_shown =
      v.nested.nested_hit >= t.WindowTop && v.nested.nested_hit < t.WindowTop + t.WindowRows;
  return (hit_shown ? v.nested.nested_hit : t.WindowTop) + step;
}

// F1 and F2 in a nested window search its own lines: F1 from the page's
// top line, F2 from the line after it.
void SearchNestedWindow(Viewer& v, int scan_code) {
  if (scan_code == scan::kF1) {
    v.search.DocSearchText =
        Capitals(AskText(v.run.messages[msg::kSearchPrompt], 40, v.pc, v.run, v.windows));
  }
  if (v.search.DocSearchText.empty()) return;
  SearchNested(v,
               scan_code == scan::kF1 ? v.nested.LevelTables[v.windows.Level()].WindowTop
                                      : NestedFrom(v, +1),
               +1);
}

void Search(Viewer& v, int scan_code) {
  if (v.windows.Level() > kDocumentLevel) {
    SearchNestedWindow(v, scan_code);
    return;
  }
  const int page = v.windows.screen.PageRows();
  if (scan_code == scan::kF1) {
    if (v.list.DocLineCount <= page) return;
    v.search.DocSearchText =
        Capitals(AskText(v.run.messages[msg::kSearchPrompt], 40, v.pc, v.run, v.windows));
    if (v.search.DocSearchText.empty()) return;
  } else {
    if (v.search.DocSearchText.empty() && !v.search.FullTextSearchText.empty()) {
      v.search.DocSearchText = v.search.FullTextSearchText;
    }
    if (v.list.DocLineCount <= page || v.search.DocSearchText.empty()) return;
  }
  v.search.search_scan_code = scan_code;
  SearchDocument(v);
}

}  // namespace

void HalfPage(Viewer& v, int direction) {
  const int half = v.windows.screen.PageRows() / 2;
  if (v.windows.Level() > kDocumentLevel) {
    LevelTable& t = v.nested.LevelTables[v.windows.Level()];
    const int top = std::clamp(t.WindowTop + direction * half, 0,
                               std::max(0, t.WindowLineCount - v.windows.screen.PageRows()));
    if (top == t.WindowTop) return;
    t.WindowFirst += top - t.WindowTop;
    t.WindowTop = top;
    MouseCursorOff(v.pc);
    ShowNestedPage(v);
    MouseCursorOn(v.pc);
    return;
  }
  if (v.list.DocLineCount <= v.windows.screen.PageRows()) return;
  const int top = v.doc.PageBottom - (v.windows.screen.PageRows() - 1);
  const int last_top = v.list.DocLineCount - (v.windows.screen.PageRows() - 1);
  const int next = std::clamp(top + direction * half, 1, last_top);
  if (next != top) ReadPageFrom(v, next);
}

void SearchBackwards(Viewer& v, bool ask) {
  if (ask) {
    if (v.windows.Level() == kDocumentLevel && v.list.DocLineCount <= v.windows.screen.PageRows())
      return;
    v.search.DocSearchText =
        Capitals(AskText(v.run.messages[msg::kSearchPrompt], 40, v.pc, v.run, v.windows));
  } else if (v.search.DocSearchText.empty() && v.windows.Level() == kDocumentLevel) {
    v.search.DocSearchText = v.search.FullTextSearchText;
  }
  if (v.search.DocSearchText.empty()) return;
  if (v.windows.Level() > kDocumentLevel) {
    SearchNested(v, ask ? v.nested.LevelTables[v.windows.Level()].WindowTop - 1 : NestedFrom(v, -1),
                 -1);
    return;
  }
  if (v.list.DocLineCount <= v.windows.screen.PageRows()) return;
  v.search.FullTextSearchText.clear();
  SearchDocumentBackwards(v);
}

void DocKey(Viewer& v, int scan_code) {
  const bool top_level = v.windows.Level() == kDocumentLevel;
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
    case scan::kRight: NextLink(v.pc, v.run, v.windows, v.doc, v.nested); break;
    case scan::kLeft: PreviousLink(v.pc, v.run, v.windows, v.doc, v.nested); break;
    case scan::kShiftTab:
      if (top_level) {
        v.doc.FirstColumn = v.doc.FirstColumn - 5 < 1 ? 1 : v.doc.FirstColumn - 5;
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
    case scan::kAltP: PrintDocument(v, PrintTo::kPrinter); break;
    case scan::kAltF: PrintDocument(v, PrintTo::kFile); break;
    case scan::kAltH:
      if (const int command = ShowHelp(v.pc, v.run, v.windows); command != 0) DocKey(v, command);
      break;
    default: break;
  }
}

void DocumentWheel(Viewer& v, int notches) {
  for (int i = 0; i < WheelPresses(notches); ++i) DocKey(v, WheelKey(notches));
}

}  // namespace talemo
