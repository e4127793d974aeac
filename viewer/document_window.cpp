// DocumentWindow: opening the top-level document window, the key loop that
// serves it and every nested window above it, the mouse translation of the
// bottom bar, and closing.
#include "viewer/document_window.h"

#include <algorithm>
#include <optional>

#include "dialog/border_colour.h"
#include "dialog/mouse_services.h"
#include "dialog/screen_stack.h"
#include "dialog/window.h"
#include "platform/keyboard.h"
#include "primitives/keyboard_mouse_printer.h"
#include "primitives/video_output.h"
#include "viewer/doc_keys.h"
#include "viewer/doc_page.h"
#include "viewer/finding_bar.h"
#include "viewer/history.h"
#include "viewer/index_list.h"
#include "viewer/keys_page.h"
#include "viewer/link_commands.h"
#include "viewer/links.h"
#include "viewer/links_here.h"
#include "viewer/nested_window.h"
#include "viewer/page_links.h"
#include "viewer/pick_window.h"
#include "viewer/reader_keys.h"
#include "viewer/redraw_stack.h"
#include "viewer/viewer_files.h"
#include "viewer/window_key.h"
#include "viewer/window_text.h"

namespace talemo {
namespace {

// The document's bottom-bar fields, left to right; columns 49 to 56, 79
// and 80 give no key. The arrows and the two link keys (Shift-Tab, Tab)
// sit inside the PgUp field.
std::span<const BarField> DocumentBar() {
  static const BarField fields[] = {
      {1, 10, "\r"},
      {11, 16, ExtendedKey(scan::kHome)},
      {17, 20, ExtendedKey(scan::kEnd)},
      {21, 23, ExtendedKey(scan::kPgUp)},
      {24, 24, ExtendedKey(scan::kUp)},
      {25, 25, ExtendedKey(scan::kDown)},
      {26, 26, ExtendedKey(scan::kShiftTab)},
      {27, 27, ExtendedKey(scan::kPgUp)},
      {28, 28, "\t"},
      {29, 35, ExtendedKey(scan::kPgUp)},
      {36, 40, ExtendedKey(scan::kPgDn)},
      {41, 45, ExtendedKey(scan::kF1)},
      {46, 48, ExtendedKey(scan::kF2)},
      {57, 67, ExtendedKey(scan::kAltH)},
      {68, 78, "\x1b"},
  };
  return fields;
}

// The key as typed; the keys of less and man are turned into the window's
// own by the caller.
std::string WaitForKey(Platform& pc, RunSettings& run, WindowStack& windows,
                       const ViewerDatabase& db, ListState& list, DocumentState& doc,
                       NestedLevels& nested, Searches& search) {
  return WaitForWindowKey(
      pc, run, windows, run.params.DocBorder,
      {[&](int row, int column) { DocumentClick(pc, run, windows, doc, nested, row, column); },
       [&](int notches) {
         DocumentWheel(pc, run, windows, db, list, doc, nested, search, notches);
       }},
      [&] { RedrawStack(pc, run, windows, db, list, doc, nested, search); });
}

// The first page: at a hit (as a document search shows it), at a line, or
// from the start.
void PlaceFirstPage(Platform& pc, const RunSettings& run, WindowStack& windows,
                    const ViewerDatabase& db, const ListState& list, DocumentState& doc,
                    NestedLevels& nested, Searches& search, const DocStart& start) {
  if (start.hit.line > 0) {
    search.MarkColumn = start.hit.column;
    search.MarkText = start.hit.text;
    search.FoundLine = start.hit.line - 1;
    if (list.DocLineCount > windows.screen.PageRows()) {
      doc.PageBottom = start.hit.line - 1;
      doc.NextLine = doc.PageBottom + list.DocFirstLine - 1;
      DocPageDown(pc, run, windows, db, list, doc, nested, search);
    } else {
      ReadPage(pc, run, windows, db, list, doc, nested, search);
    }
    return;
  }
  if (start.top_line <= 1 && start.link_column == 0) {
    ReadPage(pc, run, windows, db, list, doc, nested, search);
    return;
  }
  ReadPageFrom(pc, run, windows, db, list, doc, nested, search, start.top_line);
  const LevelTable& table = nested.LevelTables[windows.Level()];
  const int link_line = start.link_line > 0 ? start.link_line : start.top_line;
  const int row = link_line - (doc.PageBottom - windows.screen.PageRows());
  for (int i = 1; i <= table.LinkCount; ++i) {
    if (table.Links[i].LinkRow == row && table.Links[i].LinkColumn == start.link_column) {
      SelectLink(i, pc, run, windows, doc, nested);
      break;
    }
  }
}

void OpenWindow(Platform& pc, const RunSettings& run, WindowStack& windows,
                const ViewerDatabase& db, ListState& list, DocumentState& doc, NestedLevels& nested,
                Searches& search, const DocStart& start) {
  const StartupParams& p = run.params;
  MouseCursorOff(pc);
  windows.Open(pc);
  doc.PageBottom = 0;
  doc.NextLine = list.DocFirstLine - 1;
  SetBorderColor(pc, p.DocBorder);
  DrawDocumentFrame(pc, run, windows, list, doc);
  PlaceFirstPage(pc, run, windows, db, list, doc, nested, search, start);
}

void CloseWindow(Viewer& v) {
  RememberDocument(v.pc, v.run, v.windows, v.db, v.finding, v.list.CurrentEntry,
                   std::max(1, v.doc.PageBottom - (v.windows.screen.PageRows() - 1)));
  v.doc.FirstColumn = 1;
  v.doc.CommandPending = false;
  MouseCursorOff(v.pc);
  SetBorderColor(v.pc, v.run.params.ListBorder);
  v.windows.Close(v.pc);
}

// Closes every nested window above the top-level one, then that one.
void CloseAll(Viewer& v) {
  while (v.windows.Level() > kDocumentLevel) {
    MouseCursorOff(v.pc);
    v.windows.Close(v.pc);
  }
  CloseWindow(v);
}

// Tab and 7 shift the document page sideways to first_column; a nested
// window's text does not shift.
void ShiftPage(Platform& pc, const RunSettings& run, WindowStack& windows, const ViewerDatabase& db,
               const ListState& list, DocumentState& doc, NestedLevels& nested, Searches& search,
               int first_column) {
  if (windows.Level() != kDocumentLevel) return;
  doc.FirstColumn = first_column;
  ShowPage(pc, run, windows, db, list, doc, nested, search);
}

}  // namespace

void DocumentClick(Platform& pc, const RunSettings& run, WindowStack& windows, DocumentState& doc,
                   NestedLevels& nested, int row, int column) {
  if (nested.LevelTables[windows.Level()].LinkCount > 0) {
    MouseCursorOff(pc);
    LinkHitTest(pc, run, windows, doc, nested, row, column);
    MouseCursorOn(pc);
  }
  if (row != windows.screen.BarRow()) return;
  const std::string key = BarKey(DocumentBar(), column);
  StuffKeys(pc, key.empty() ? FindingBarKey(run, windows, FindingBar::kDocument, column) : key);
}

void DocumentWindow(Viewer& v) { (void)OpenDocuments(v, DocStart{}); }

DocExit OpenDocuments(Viewer& v, DocStart start) {
  v.doc.page_trail = PageTrail{};
  for (;;) {
    const DocExit exit = DocumentWindowFrom(v, start);
    PagePlace next;
    switch (exit.kind) {
      case DocExit::Kind::kOpen:
        v.doc.page_trail.Leave(exit.left);
        next = exit.place;
        break;
      case DocExit::Kind::kPageBack: next = v.doc.page_trail.Back(exit.left); break;
      case DocExit::Kind::kPageForward: next = v.doc.page_trail.Forward(exit.left); break;
      default: return exit;
    }
    ShowEntry(v.pc, v.run, v.windows, v.db, v.list, v.search, next.entry);
    DocStart page;
    page.top_line = next.top_line;
    page.link_line = next.link_line;
    page.link_column = next.link_column;
    page.can_go_back = start.can_go_back;
    start = page;
  }
}

namespace {

// Leaves every window for the page `kind` names (kOpen: `place`).
DocExit LeaveFor(Viewer& v, DocExit::Kind kind, const PagePlace& place = {}) {
  DocExit exit{kind, place, LeftPlace(v.windows, v.list, v.doc, v.nested)};
  v.doc.CommandPending = false;
  CloseAll(v);
  return exit;
}

// F5: the links to the current entry, or in a nested window to the entry
// that holds its anchor.
std::optional<LinkPlace> LinksHereOfLevel(Platform& pc, const RunSettings& run,
                                          WindowStack& windows, const ViewerDatabase& db,
                                          const ListState& list, const NestedLevels& nested) {
  if (windows.Level() == kDocumentLevel) return ShowLinksHere(pc, run, windows, db, list.record);
  const LevelTable& t = nested.LevelTables[windows.Level()];
  int doc_line = 0;
  // The window's first line is its anchor line.
  const int entry = EntryOfTextLine(pc, db, t.WindowFirst - t.WindowTop - 1, doc_line);
  if (entry == 0) {
    NotFoundSignal(pc, run.params);
    return std::nullopt;
  }
  return ShowLinksHere(pc, run, windows, db, ReadIndexRecords(pc, db, entry, 1)[0]);
}

// The added keys of the document windows that do more than stand for one
// of their own; a page to open next ends the window.
std::optional<DocExit> ReaderAct(Viewer& v, ReaderAction action) {
  switch (action) {
    case ReaderAction::kHalfPageDown:
      HalfPage(v.pc, v.run, v.windows, v.db, v.list, v.doc, v.nested, v.search, +1);
      break;
    case ReaderAction::kHalfPageUp:
      HalfPage(v.pc, v.run, v.windows, v.db, v.list, v.doc, v.nested, v.search, -1);
      break;
    case ReaderAction::kSearchBackwards:
      SearchBackwards(v.pc, v.run, v.windows, v.db, v.list, v.doc, v.nested, v.search,
                      /*ask=*/true);
      break;
    case ReaderAction::kPreviousHit:
      SearchBackwards(v.pc, v.run, v.windows, v.db, v.list, v.doc, v.nested, v.search,
                      /*ask=*/false);
      break;
    case ReaderAction::kKeysPage:
      ShowKeysPage(v.pc, v.run, v.windows, DocumentReaderWindow(v.windows));
      break;
    case ReaderAction::kNextLinkAnywhere:
      NextLinkAnywhere(v.pc, v.run, v.windows, v.db, v.list, v.doc, v.nested, v.search);
      break;
    case ReaderAction::kPreviousLinkAnywhere:
      PreviousLinkAnywhere(v.pc, v.run, v.windows, v.db, v.list, v.doc, v.nested, v.search);
      break;
    case ReaderAction::kFollowAsPage:
      if (const std::optional<PagePlace> page = LinkedPage(v.pc, v.windows, v.db, v.nested)) {
        return LeaveFor(v, DocExit::Kind::kOpen, *page);
      }
      NotFoundSignal(v.pc, v.run.params);
      break;
    case ReaderAction::kPageBack:
      if (v.doc.page_trail.CanGoBack()) return LeaveFor(v, DocExit::Kind::kPageBack);
      NotFoundSignal(v.pc, v.run.params);
      break;
    case ReaderAction::kPageForward:
      if (v.doc.page_trail.CanGoForward()) return LeaveFor(v, DocExit::Kind::kPageForward);
      NotFoundSignal(v.pc, v.run.params);
      break;
    default: break;
  }
  return std::nullopt;
}

}  // namespace

namespace {

// One key of the document windows, after the added keys of less and info
// have had it; a way out of the windows ends them.
std::optional<DocExit> DocumentKey(Viewer& v, const std::string& key, const DocStart& start) {
  if (key.size() == 2) {
    if (static_cast<unsigned char>(key[1]) != finding_key::kLinksHere) {
      DocKey(v.pc, v.run, v.windows, v.db, v.list, v.doc, v.nested, v.search,
             static_cast<unsigned char>(key[1]));
    } else if (const std::optional<LinkPlace> place =
                   LinksHereOfLevel(v.pc, v.run, v.windows, v.db, v.list, v.nested)) {
      return LeaveFor(v, DocExit::Kind::kOpen,
                      PagePlace{place->entry, place->doc_line, 0, place->column});
    }
    return std::nullopt;
  }
  switch (key[0]) {
    case 27:
      if (v.windows.Level() <= kDocumentLevel) {
        CloseWindow(v);
        return DocExit{};
      }
      MouseCursorOff(v.pc);
      v.windows.Close(v.pc);
      v.doc.CommandPending = false;
      break;
    case 13:
      if (v.doc.CommandPending) {
        RunPendingCommand(v.pc, v.run, v.windows, v.doc);
      } else if (v.db.KeyCount > 0) {
        FollowLink(v.pc, v.run, v.windows, v.db, v.doc, v.nested);
      }
      break;
    case 9:
      ShiftPage(v.pc, v.run, v.windows, v.db, v.list, v.doc, v.nested, v.search,
                v.doc.FirstColumn + 5);
      break;
    case '7': ShiftPage(v.pc, v.run, v.windows, v.db, v.list, v.doc, v.nested, v.search, 1); break;
    case finding_key::kBack:
      if (start.can_go_back) {
        v.doc.CommandPending = false;
        CloseAll(v);
        return DocExit{DocExit::Kind::kBack, {}, {}};
      }
      break;
    default: break;
  }
  return std::nullopt;
}

}  // namespace

DocExit DocumentWindowFrom(Viewer& v, const DocStart& start) {
  OpenWindow(v.pc, v.run, v.windows, v.db, v.list, v.doc, v.nested, v.search, start);
  if (v.doc.topic_anchor) {
    v.nested.SearchKey = v.doc.topic_anchor->KeyText;
    OpenKeyWindow(v.pc, v.run, v.windows, v.db, v.doc, v.nested, *v.doc.topic_anchor);
    v.doc.topic_anchor.reset();
  }
  for (;;) {
    v.search.MarkColumn = 0;
    v.nested.SearchKey.clear();
    v.windows.IdleCountdown = 60 * v.run.params.IdleMinutes;
    MouseCursorOn(v.pc);
    const std::string typed =
        WaitForKey(v.pc, v.run, v.windows, v.db, v.list, v.doc, v.nested, v.search);
    v.windows.IdleCountdown = 60 * v.run.params.IdleMinutes;
    const ReaderWindow window = DocumentReaderWindow(v.windows);
    const ReaderAction action = ReaderActionOf(typed, window);
    const std::optional<DocExit> exit =
        action != ReaderAction::kNone && action != ReaderAction::kAlias
            ? ReaderAct(v, action)
            : DocumentKey(v, ReaderKey(typed, window), start);
    if (exit) return *exit;
  }
}

}  // namespace talemo
