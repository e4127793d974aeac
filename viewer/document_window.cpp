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
#include "viewer/history.h"
#include "viewer/index_list.h"
#include "viewer/link_commands.h"
#include "viewer/links.h"
#include "viewer/links_here.h"
#include "viewer/pick_window.h"
#include "viewer/reader_keys.h"
#include "viewer/window_key.h"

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

std::string WaitForKey(Viewer& v) {
  const std::string key =
      WaitForWindowKey(v, v.params.DocBorder,
                       {[&](int row, int column) { DocumentClick(v, row, column); },
                        [&](int notches) { DocumentWheel(v, notches); }},
                       /*draws_stack=*/true);
  return ReaderKey(key, ReaderWindow::kDocument);
}

// The first page: at a hit (as a document search shows it), at a line, or
// from the start.
void PlaceFirstPage(Viewer& v, const DocStart& start) {
  if (start.hit.line > 0) {
    v.MarkColumn = start.hit.column;
    v.MarkText = start.hit.text;
    v.FoundLine = start.hit.line - 1;
    if (v.DocLineCount > v.screen.PageRows()) {
      v.PageBottom = start.hit.line - 1;
      v.NextLine = v.PageBottom + v.DocFirstLine - 1;
      DocPageDown(v);
    } else {
      ReadPage(v);
    }
    return;
  }
  if (start.top_line <= 1 && start.link_column == 0) {
    ReadPage(v);
    return;
  }
  ReadPageFrom(v, start.top_line);
  const LevelTable& table = v.LevelTables[v.Level];
  const int row = start.top_line - (v.PageBottom - v.screen.PageRows());
  for (int i = 1; i <= table.LinkCount; ++i) {
    if (table.Links[i].LinkRow == row && table.Links[i].LinkColumn == start.link_column) {
      SelectLink(v, i);
      break;
    }
  }
}

void OpenWindow(Viewer& v, const DocStart& start) {
  const StartupParams& p = v.params;
  MouseCursorOff(v.pc);
  PushScreen(v.pc, v.screens, v.Level);
  v.PageBottom = 0;
  v.NextLine = v.DocFirstLine - 1;
  SetBorderColor(v.pc, p.DocBorder);
  DrawDocumentFrame(v);
  PlaceFirstPage(v, start);
}

void CloseWindow(Viewer& v) {
  RememberDocument(v, v.CurrentEntry, std::max(1, v.PageBottom - (v.screen.PageRows() - 1)));
  v.FirstColumn = 1;
  v.CommandPending = false;
  MouseCursorOff(v.pc);
  SetBorderColor(v.pc, v.params.ListBorder);
  PopScreen(v.pc, v.screens, v.Level);
}

// Closes every nested window above the top-level one, then that one.
void CloseAll(Viewer& v) {
  while (v.Level > kDocumentLevel) {
    MouseCursorOff(v.pc);
    PopScreen(v.pc, v.screens, v.Level);
  }
  CloseWindow(v);
}

// Tab and 7 shift the document page sideways to first_column; a nested
// window's text does not shift.
void ShiftPage(Viewer& v, int first_column) {
  if (v.Level != kDocumentLevel) return;
  v.FirstColumn = first_column;
  ShowPage(v);
}

}  // namespace

void DocumentClick(Viewer& v, int row, int column) {
  if (v.LevelTables[v.Level].LinkCount > 0) {
    MouseCursorOff(v.pc);
    LinkHitTest(v, row, column);
    MouseCursorOn(v.pc);
  }
  if (row == v.screen.BarRow()) StuffKeys(v.pc, BarKey(DocumentBar(), column));
}

void DrawDocumentFrame(Viewer& v) {
  const StartupParams& p = v.params;
  const ScreenGeometry& g = v.screen;
  v.PageRows = std::clamp(v.DocLineCount, 0, g.PageRows());
  std::string title;
  DrawWindow(v.pc, /*top=*/1, /*left=*/1, /*bottom=*/g.WindowBottom(), /*right=*/g.C,
             /*fill_attribute=*/p.DocColour, frame::kSingle, /*frame_attribute=*/p.DocColour,
             /*fill_character=*/0, title, /*title_attribute=*/p.DocColour, /*shadow=*/0,
             /*shadow_attribute=*/0, v.cells);
  PrintAt(v.pc, v.messages[msg::kDocBar], g.BarRow(), 2, p.BarTextColour);
}

void DocumentWindow(Viewer& v) { (void)OpenDocuments(v, DocStart{}); }

DocExit OpenDocuments(Viewer& v, DocStart start) {
  for (;;) {
    const DocExit exit = DocumentWindowFrom(v, start);
    if (exit.kind != DocExit::Kind::kOpen) return exit;
    ShowEntry(v, exit.entry);
    DocStart next;
    next.top_line = exit.line;
    next.link_column = exit.link_column;
    next.can_go_back = start.can_go_back;
    start = next;
  }
}

DocExit DocumentWindowFrom(Viewer& v, const DocStart& start) {
  OpenWindow(v, start);
  if (v.topic_anchor) {
    v.SearchKey = v.topic_anchor->KeyText;
    OpenKeyWindow(v, *v.topic_anchor);
    v.topic_anchor.reset();
  }
  for (;;) {
    v.MarkColumn = 0;
    v.SearchKey.clear();
    v.IdleCountdown = 60 * v.params.IdleMinutes;
    MouseCursorOn(v.pc);
    const std::string key = WaitForKey(v);
    v.IdleCountdown = 60 * v.params.IdleMinutes;
    if (key.size() == 2) {
      if (static_cast<unsigned char>(key[1]) == finding_key::kLinksHere) {
        if (const std::optional<LinkPlace> place = ShowLinksHere(v)) {
          CloseAll(v);
          return {DocExit::Kind::kOpen, place->entry, place->doc_line, place->column};
        }
        continue;
      }
      DocKey(v, static_cast<unsigned char>(key[1]));
      continue;
    }
    switch (key[0]) {
      case 27:
        if (v.Level <= kDocumentLevel) {
          CloseWindow(v);
          return {};
        }
        MouseCursorOff(v.pc);
        PopScreen(v.pc, v.screens, v.Level);
        v.CommandPending = false;
        break;
      case 13:
        if (v.CommandPending) {
          RunPendingCommand(v);
        } else if (v.KeyCount > 0) {
          FollowLink(v);
        }
        break;
      case 9: ShiftPage(v, v.FirstColumn + 5); break;
      case '7': ShiftPage(v, 1); break;
      case finding_key::kBack:
        if (start.can_go_back) {
          v.CommandPending = false;
          CloseAll(v);
          return {DocExit::Kind::kBack};
        }
        break;
      default: break;
    }
  }
}

}  // namespace talemo
