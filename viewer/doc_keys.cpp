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

// Turns keys and wheel notches into page moves, searches, link steps and commands, with
// windows.Level() deciding whether the top-level page or a nested window's LevelTable changes.
// DocKey dispatches; DocumentWheel feeds it repeated keys, and a command chosen in the help goes
// through it once more. The top-level moves work out a new top line from doc.PageBottom, the
// document line of the page's last row, and leave reading and drawing to ReadPageFrom and the
// other page routines. Forward and backward searches share search.DocSearchText, so a text typed
// for one can be repeated by the other.
void TopLevelMove(Platform& pc, const RunSettings& run, WindowStack& windows,
                  const ViewerDatabase& db, const ListState& list, DocumentState& doc,
                  NestedLevels& nested, Searches& search, int scan_code) {
  const int page = windows.screen.PageRows();
  switch (scan_code) {
    case scan::kDown: DocLineDown(pc, run, windows, db, list, doc, nested, search); break;
    case scan::kUp:
      // The page's top is PageBottom - page + 1, so PageBottom - page is the line above it: with
      // 20 rows and PageBottom 45 the top goes from 26 to 25. PageBottom equal to page means the
      // first page is shown.
      if (doc.PageBottom > page)
        ReadPageFrom(pc, run, windows, db, list, doc, nested, search, doc.PageBottom - page);
      break;
    case scan::kPgDn: DocPageDown(pc, run, windows, db, list, doc, nested, search); break;
    case scan::kPgUp:
      if (doc.PageBottom > page) {
        ReadPageFrom(pc, run, windows, db, list, doc, nested, search,
                     std::max(doc.PageBottom - 2 * page, 0) + 1);
      }
      break;
    case scan::kHome:
      if (doc.PageBottom != page) ReadPageFrom(pc, run, windows, db, list, doc, nested, search, 1);
      break;
    case scan::kEnd:
      // Nothing moves when the last page is already shown or the document fits on one page.
      if (list.DocLineCount != doc.PageBottom && list.DocLineCount > page) {
        ReadPageFrom(pc, run, windows, db, list, doc, nested, search, list.DocLineCount - page + 1);
      }
      break;
    default: break;
  }
}

// Where a repeated search of the nested window goes on from, `step` +1
// on or -1 back: next to the last hit while it is on the page, else next
// to the page's top line.
int NestedFrom(const WindowStack& windows, const NestedLevels& nested, int step) {
  const LevelTable& t = nested.LevelTables[windows.Level()];
  // nested_hit and WindowTop both count the window's lines from 0. A hit that was scrolled out of
  // view no longer counts, so the search goes on from what the reader sees.
  const bool hit_shown =
      nested.nested_hit >= t.WindowTop && nested.nested_hit < t.WindowTop + t.WindowRows;
  return (hit_shown ? nested.nested_hit : t.WindowTop) + step;
}

// F1 and F2 in a nested window search its own lines: F1 from the page's
// top line, F2 from the line after it.
void SearchNestedWindow(Platform& pc, const RunSettings& run, WindowStack& windows,
                        const ViewerDatabase& db, DocumentState& doc, NestedLevels& nested,
                        Searches& search, int scan_code,
                        const std::function<void()>& redraw_stack) {
  if (scan_code == scan::kF1) {
    search.DocSearchText =
        Capitals(AskText(run.messages[msg::kSearchPrompt], 40, pc, run, windows, redraw_stack));
  }
  // An empty answer to F1 has already replaced the previous text, so a following F2 stops here
  // too.
  if (search.DocSearchText.empty()) return;
  // F1 includes the page's top line. F2 starts one line past a hit still in view, otherwise it
  // would find the same line again.
  SearchNested(pc, run, windows, db, doc, nested, search,
               scan_code == scan::kF1 ? nested.LevelTables[windows.Level()].WindowTop
                                      : NestedFrom(windows, nested, +1),
               +1);
}

void Search(Platform& pc, const RunSettings& run, WindowStack& windows, const ViewerDatabase& db,
            const ListState& list, DocumentState& doc, NestedLevels& nested, Searches& search,
            int scan_code, const std::function<void()>& redraw_stack) {
  if (windows.Level() > kDocumentLevel) {
    SearchNestedWindow(pc, run, windows, db, doc, nested, search, scan_code, redraw_stack);
    return;
  }
  const int page = windows.screen.PageRows();
  if (scan_code == scan::kF1) {
    // The test comes before the prompt, so no text is asked for when the document fits on one
    // page.
    if (list.DocLineCount <= page) return;
    search.DocSearchText =
        Capitals(AskText(run.messages[msg::kSearchPrompt], 40, pc, run, windows, redraw_stack));
    if (search.DocSearchText.empty()) return;
  } else {
    // Without a document text, F2 takes over the full-text one. FullTextSearchText stays set here
    // because SearchDocument tests it: while it is set, F2 starts at the page's top line and not
    // at the line after it.
    if (search.DocSearchText.empty() && !search.FullTextSearchText.empty()) {
      search.DocSearchText = search.FullTextSearchText;
    }
    if (list.DocLineCount <= page || search.DocSearchText.empty()) return;
  }
  SearchDocument(pc, run, windows, db, list, doc, nested, search, scan_code);
}

}  // namespace

void HalfPage(Platform& pc, const RunSettings& run, WindowStack& windows, const ViewerDatabase& db,
              const ListState& list, DocumentState& doc, NestedLevels& nested, Searches& search,
              int direction) {
  const int half = windows.screen.PageRows() / 2;
  if (windows.Level() > kDocumentLevel) {
    LevelTable& t = nested.LevelTables[windows.Level()];
    const int top = std::clamp(t.WindowTop + direction * half, 0,
                               std::max(0, t.WindowLineCount - windows.screen.PageRows()));
    if (top == t.WindowTop) return;
    t.WindowFirst += top - t.WindowTop;
    t.WindowTop = top;
    MouseCursorOff(pc);
    ShowNestedPage(pc, run, windows, db, doc, nested);
    MouseCursorOn(pc);
    return;
  }
  // Beyond this test last_top is at least 2, so the bounds of the clamp below are in order.
  if (list.DocLineCount <= windows.screen.PageRows()) return;
  const int top = doc.PageBottom - (windows.screen.PageRows() - 1);
  const int last_top = list.DocLineCount - (windows.screen.PageRows() - 1);
  // With 20 rows and 100 lines, last_top is 81: half a page down from top 21 gives 31, and from
  // top 75 it gives 81 instead of 85.
  const int next = std::clamp(top + direction * half, 1, last_top);
  if (next != top) ReadPageFrom(pc, run, windows, db, list, doc, nested, search, next);
}

void SearchBackwards(Platform& pc, const RunSettings& run, WindowStack& windows,
                     const ViewerDatabase& db, const ListState& list, DocumentState& doc,
                     NestedLevels& nested, Searches& search, bool ask,
                     const std::function<void()>& redraw_stack) {
  if (ask) {
    if (windows.Level() == kDocumentLevel && list.DocLineCount <= windows.screen.PageRows()) return;
    search.DocSearchText =
        Capitals(AskText(run.messages[msg::kSearchPrompt], 40, pc, run, windows, redraw_stack));
  } else if (search.DocSearchText.empty() && windows.Level() == kDocumentLevel) {
    // N without a document text repeats the full-text one, as F2 does; a nested window gets no
    // such fallback.
    search.DocSearchText = search.FullTextSearchText;
  }
  if (search.DocSearchText.empty()) return;
  if (windows.Level() > kDocumentLevel) {
    // A new text is sought from the line above the page, a repeated one from the line before a hit
    // still in view. At the window's start this passes -1, which SearchNested answers with the
    // not-found signal.
    SearchNested(
        pc, run, windows, db, doc, nested, search,
        ask ? nested.LevelTables[windows.Level()].WindowTop - 1 : NestedFrom(windows, nested, -1),
        -1);
    return;
  }
  if (list.DocLineCount <= windows.screen.PageRows()) return;
  // SearchDocumentBackwards does not clear this text itself. Left set, it would make the next F2
  // start at the page's top line and find a hit there again.
  search.FullTextSearchText.clear();
  SearchDocumentBackwards(pc, run, windows, db, list, doc, nested, search);
}

void DocKey(Platform& pc, RunSettings& run, WindowStack& windows, const ViewerDatabase& db,
            ListState& list, DocumentState& doc, NestedLevels& nested, Searches& search,
            int scan_code, const std::function<void()>& redraw_stack) {
  const bool top_level = windows.Level() == kDocumentLevel;
  switch (scan_code) {
    case scan::kDown:
    case scan::kUp:
    case scan::kPgDn:
    case scan::kPgUp:
    case scan::kHome:
    case scan::kEnd:
      if (top_level) {
        TopLevelMove(pc, run, windows, db, list, doc, nested, search, scan_code);
      } else {
        ScrollNested(pc, run, windows, db, doc, nested, scan_code);
      }
      break;
    case scan::kRight: NextLink(pc, run, windows, doc, nested); break;
    case scan::kLeft: PreviousLink(pc, run, windows, doc, nested); break;
    case scan::kShiftTab:
      if (top_level) {
        // Five columns back, but not before column 1: 8 becomes 3, and 4 becomes 1. PageLines
        // keeps the lines as read, so ShowPage can redraw without reading the file.
        doc.FirstColumn = doc.FirstColumn - 5 < 1 ? 1 : doc.FirstColumn - 5;
        ShowPage(pc, run, windows, db, list, doc, nested, search);
      }
      break;
    // Bookmarks work on the top-level document's page; in a nested window
    // they would redraw that page over the nested one, so they do nothing
    // there. The searches search the nested window's own lines.
    case scan::kF1:
    case scan::kF2:
      Search(pc, run, windows, db, list, doc, nested, search, scan_code, redraw_stack);
      break;
    case scan::kAltM:
      if (top_level) SetBookmark(pc, run, windows, list, doc);
      break;
    case scan::kAltJ:
      if (top_level) GoToBookmark(pc, run, windows, db, list, doc, nested, search);
      break;
    case scan::kAltA: AutoScroll(pc, run, windows, db, list, doc, nested, search); break;
    case scan::kAltP: PrintDocument(pc, run, windows, db, list, nested, PrintTo::kPrinter); break;
    case scan::kAltF:
      PrintDocument(pc, run, windows, db, list, nested, PrintTo::kFile, redraw_stack);
      break;
    case scan::kAltH:
      // The help returns 0 when there is no command to carry out; another value is handled as if
      // that key had been pressed, with the same redraw_stack so that help can be opened again
      // from there.
      if (const int command = ShowHelp(pc, run, windows, redraw_stack); command != 0)
        DocKey(pc, run, windows, db, list, doc, nested, search, command, redraw_stack);
      break;
    default: break;
  }
}

void DocumentWheel(Platform& pc, RunSettings& run, WindowStack& windows, const ViewerDatabase& db,
                   ListState& list, DocumentState& doc, NestedLevels& nested, Searches& search,
                   int notches) {
  // Every press is a complete DocKey call, so the limits of the page are tested anew each time and
  // surplus presses at an end do nothing.
  for (int i = 0; i < WheelPresses(notches); ++i)
    DocKey(pc, run, windows, db, list, doc, nested, search, WheelKey(notches));
}

}  // namespace talemo
