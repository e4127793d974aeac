// DocumentWindow: opening the top-level document window, the key loop that
// serves it and every nested window above it, the mouse translation of the
// bottom bar, and closing.
#include "viewer/document_window.h"

#include <algorithm>
#include <functional>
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
  // Static, because the returned span only points at the array. PgUp takes three entries, since
  // the single columns between them have keys of their own.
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

// Closes every nested window above the top-level one, then that one,
// recording the entry and its page's top line in the history.
void CloseAll(Platform& pc, const RunSettings& run, WindowStack& windows, const ViewerDatabase& db,
              const ListState& list, DocumentState& doc, FindingWindows& finding) {
  while (windows.Level() > kDocumentLevel) {
    MouseCursorOff(pc);
    windows.Close(pc);
  }
  RememberDocument(pc, run, windows, db, finding, list.CurrentEntry,
                   std::max(1, doc.PageBottom - (windows.screen.PageRows() - 1)));
  doc.FirstColumn = 1;
  doc.CommandPending = false;
  MouseCursorOff(pc);
  SetBorderColor(pc, run.params.ListBorder);
  windows.Close(pc);
}

// A way out of the document windows that a key chose. The keys leave the
// closing to the window's loop, the one place that records the history.
struct WayOut {
  DocExit::Kind kind = DocExit::Kind::kClosed;
  PagePlace place;  // kOpen: the page to open
};

// Leaves every window by `way`; a page to open next, or a step along the
// pages followed, also says where the document was left.
DocExit Leave(Platform& pc, const RunSettings& run, WindowStack& windows, const ViewerDatabase& db,
              const ListState& list, DocumentState& doc, const NestedLevels& nested,
              FindingWindows& finding, const WayOut& way) {
  DocExit exit{way.kind, way.place, {}};
  if (way.kind == DocExit::Kind::kOpen || way.kind == DocExit::Kind::kPageBack ||
      way.kind == DocExit::Kind::kPageForward) {
    exit.left = LeftPlace(windows, list, doc, nested);
  }
  CloseAll(pc, run, windows, db, list, doc, finding);
  return exit;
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

// The result can be dropped: a default DocStart has can_go_back false, and OpenDocuments deals
// with kOpen itself, which leaves Esc.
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

// F5: the links to the current entry, or in a nested window to the entry
// that holds its anchor.
std::optional<LinkPlace> LinksHereOfLevel(Platform& pc, const RunSettings& run,
                                          WindowStack& windows, const ViewerDatabase& db,
                                          const ListState& list, const NestedLevels& nested,
                                          const std::function<void()>& redraw_stack) {
  if (windows.Level() == kDocumentLevel)
    return ShowLinksHere(pc, run, windows, db, list.record, redraw_stack);
  const LevelTable& t = nested.LevelTables[windows.Level()];
  int doc_line = 0;
  // The window's first line is its anchor line.
  const int entry = EntryOfTextLine(pc, db, t.WindowFirst - t.WindowTop - 1, doc_line);
  if (entry == 0) {
    NotFoundSignal(pc, run.params);
    return std::nullopt;
  }
  return ShowLinksHere(pc, run, windows, db, ReadIndexRecords(pc, db, entry, 1)[0], redraw_stack);
}

// The added keys of the document windows that do more than stand for one
// of their own; a page to open next is a way out.
std::optional<WayOut> ReaderAct(Platform& pc, const RunSettings& run, WindowStack& windows,
                                const ViewerDatabase& db, const ListState& list, DocumentState& doc,
                                NestedLevels& nested, Searches& search, ReaderAction action,
                                const std::function<void()>& redraw_stack) {
  switch (action) {
    case ReaderAction::kHalfPageDown:
      HalfPage(pc, run, windows, db, list, doc, nested, search, +1);
      break;
    case ReaderAction::kHalfPageUp:
      HalfPage(pc, run, windows, db, list, doc, nested, search, -1);
      break;
    case ReaderAction::kSearchBackwards:
      SearchBackwards(pc, run, windows, db, list, doc, nested, search, /*ask=*/true, redraw_stack);
      break;
    case ReaderAction::kPreviousHit:
      SearchBackwards(pc, run, windows, db, list, doc, nested, search, /*ask=*/false);
      break;
    case ReaderAction::kKeysPage:
      ShowKeysPage(pc, run, windows, DocumentReaderWindow(windows), redraw_stack);
      break;
    case ReaderAction::kNextLinkAnywhere:
      NextLinkAnywhere(pc, run, windows, db, list, doc, nested, search);
      break;
    case ReaderAction::kPreviousLinkAnywhere:
      PreviousLinkAnywhere(pc, run, windows, db, list, doc, nested, search);
      break;
    case ReaderAction::kFollowAsPage:
      if (const std::optional<PagePlace> page = LinkedPage(pc, windows, db, nested)) {
        return WayOut{DocExit::Kind::kOpen, *page};
      }
      NotFoundSignal(pc, run.params);
      break;
    case ReaderAction::kPageBack:
      if (doc.page_trail.CanGoBack()) return WayOut{DocExit::Kind::kPageBack, {}};
      NotFoundSignal(pc, run.params);
      break;
    case ReaderAction::kPageForward:
      if (doc.page_trail.CanGoForward()) return WayOut{DocExit::Kind::kPageForward, {}};
      NotFoundSignal(pc, run.params);
      break;
    default: break;
  }
  return std::nullopt;
}

// One key of the document windows, after the added keys of less and info
// have had it; Esc in the top-level window, Backspace back to where it came
// from and a place that links here are ways out.
std::optional<WayOut> DocumentKey(Platform& pc, RunSettings& run, WindowStack& windows,
                                  const ViewerDatabase& db, ListState& list, DocumentState& doc,
                                  NestedLevels& nested, Searches& search, const std::string& key,
                                  bool can_go_back, const std::function<void()>& redraw_stack) {
  if (key.size() == 2) {
    if (static_cast<unsigned char>(key[1]) != finding_key::kLinksHere) {
      DocKey(pc, run, windows, db, list, doc, nested, search, static_cast<unsigned char>(key[1]),
             redraw_stack);
    } else if (const std::optional<LinkPlace> place =
                   LinksHereOfLevel(pc, run, windows, db, list, nested, redraw_stack)) {
      return WayOut{DocExit::Kind::kOpen,
                    PagePlace{place->entry, place->doc_line, 0, place->column}};
    }
    return std::nullopt;
  }
  switch (key[0]) {
    case 27:
      if (windows.Level() <= kDocumentLevel) return WayOut{};
      MouseCursorOff(pc);
      windows.Close(pc);
      doc.CommandPending = false;
      break;
    case 13:
      if (doc.CommandPending) {
        RunPendingCommand(pc, run, windows, doc);
      } else if (db.KeyCount > 0) {
        FollowLink(pc, run, windows, db, doc, nested);
      }
      break;
    case 9: ShiftPage(pc, run, windows, db, list, doc, nested, search, doc.FirstColumn + 5); break;
    case '7': ShiftPage(pc, run, windows, db, list, doc, nested, search, 1); break;
    case finding_key::kBack:
      if (can_go_back) return WayOut{DocExit::Kind::kBack, {}};
      break;
    default: break;
  }
  return std::nullopt;
}

}  // namespace

DocExit DocumentWindowFrom(Viewer& v, const DocStart& start) {
  OpenWindow(v.pc, v.run, v.windows, v.db, v.list, v.doc, v.nested, v.search, start);
  if (start.anchor) {
    v.nested.SearchKey = start.anchor->KeyText;
    OpenKeyWindow(v.pc, v.run, v.windows, v.db, v.doc, v.nested, *start.anchor);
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
    const auto redraw_stack = [&] {
      RedrawStack(v.pc, v.run, v.windows, v.db, v.list, v.doc, v.nested, v.search);
    };
    const std::optional<WayOut> way =
        action != ReaderAction::kNone && action != ReaderAction::kAlias
            ? ReaderAct(v.pc, v.run, v.windows, v.db, v.list, v.doc, v.nested, v.search, action,
                        redraw_stack)
            : DocumentKey(v.pc, v.run, v.windows, v.db, v.list, v.doc, v.nested, v.search,
                          ReaderKey(typed, window), start.can_go_back, redraw_stack);
    if (way) return Leave(v.pc, v.run, v.windows, v.db, v.list, v.doc, v.nested, v.finding, *way);
  }
}

}  // namespace talemo
