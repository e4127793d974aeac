// DocKey: one extended key of a document window. The top-level window
// (kDocumentLevel) moves its own page; nested windows hand the moves on and leave
// the keys that belong to the top-level document alone.
#include "viewer/doc_keys.h"

#include <algorithm>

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

void Search(Viewer& v, int scan_code) {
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
    // Searches and bookmarks work on the top-level document's page; in a
    // nested window they would redraw that page over the nested one, so
    // they do nothing there.
    case scan::kF1:
    case scan::kF2:
      if (top_level) Search(v, scan_code);
      break;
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
