// The nested window of the current level: opening, page, arrows, scrolling.
#include "viewer/nested_window.h"

#include "database/records.h"
#include "dialog/mouse_services.h"
#include "dialog/window.h"
#include "platform/capitals.h"
#include "platform/keyboard.h"
#include "primitives/text_fields.h"
#include "primitives/video_output.h"
#include "viewer/added_messages.h"
#include "viewer/help.h"
#include "viewer/link_commands.h"
#include "viewer/links.h"
#include "viewer/viewer_files.h"
#include "viewer/window_text.h"

namespace talemo {

// Shows the lines of a key record as a window over the current one. Following a link forms its
// lookup text, finds the key record, raises the level, fills that level's table and then draws
// frame, page, links and arrows. Scrolling moves the table's top and file position together and
// draws the page anew. The routines find their table through the current level, so the level must
// be opened before the table is filled.
void OpenNestedWindow(Platform& pc, const RunSettings& run, WindowStack& windows,
                      const ViewerDatabase& db, DocumentState& doc, NestedLevels& nested) {
  LevelTable& table = nested.LevelTables[windows.Level()];
  table.WindowTop = 0;
  // SearchKey is overwritten by the next lookup, even one that finds nothing. The window keeps its
  // own copy, so its frame can be drawn again with the right title.
  table.title_key = nested.SearchKey;
  // One field serves all levels, so a hit left from the window below would be taken for a line of
  // this one.
  nested.nested_hit = -1;
  DrawNestedFrame(pc, run, windows, nested);
  ShowNestedPage(pc, run, windows, db, doc, nested);
}

void DrawNestedFrame(Platform& pc, const RunSettings& run, WindowStack& windows,
                     NestedLevels& nested) {
  const StartupParams& p = run.params;
  const LevelTable& table = nested.LevelTables[windows.Level()];
  // The two bytes are the frame pieces that end the line on each side of the caption in the PC
  // character set. Levels count from the document, so the first nested window shows 1.
  const std::string caption = "\xB4" + run.messages[msg::kLevelWord] + " " +
                              std::to_string(windows.Level() - kDocumentLevel) + "\xC3";
  const ScreenGeometry& g = windows.screen;
  // Centres the caption: 80 columns and 9 characters give 40 + 1 - 4 = 37, so it covers columns 37
  // to 45.
  const int caption_column = g.C / 2 + 1 - static_cast<int>(caption.size()) / 2;
  std::string title = run.messages[msg::kNestedTitle] + table.title_key;
  DrawWindow(pc, /*top=*/1, /*left=*/1, /*bottom=*/g.WindowBottom(), /*right=*/g.C,
             /*fill_attribute=*/p.DocColour, frame::kSingle, /*frame_attribute=*/p.DocColour,
             /*fill_character=*/0, title, /*title_attribute=*/p.LinkColour, /*shadow=*/0,
             /*shadow_attribute=*/0, windows.cells);
  // Must follow DrawWindow, since it is printed over the bottom edge.
  PrintAt(pc, caption, g.WindowBottom(), caption_column, p.DocColour);
}

void ShowNestedPage(Platform& pc, const RunSettings& run, const WindowStack& windows,
                    const ViewerDatabase& db, const DocumentState& doc, NestedLevels& nested) {
  const StartupParams& p = run.params;
  LevelTable& table = nested.LevelTables[windows.Level()];
  for (int i = 1; i <= table.WindowRows; ++i) {
    // WindowFirst is 1-based and one past the anchor line, so the 0-based
    // line of the page's first row is WindowFirst - 2.
    ReadTextLine(pc, db, table.WindowFirst - 2 + (i - 1), nested.NestedLines[i]);
  }
  pc.video().SetCursorPosition(1, 1);
  PrintArrayWindow(pc, &nested.NestedLines[1], /*row_count=*/table.WindowRows, /*first_char=*/1,
                   /*width=*/windows.screen.TextWidth(), /*attribute=*/p.TextColour);
  if (db.KeyCount > 0)
    ScanLinks(pc, run, windows, doc, nested, &nested.NestedLines[1], table.WindowRows);
  // Every redraw of a page with links selects its first one, so a caller that wants another link
  // selected must do so after this call.
  if (table.LinkCount > 0) {
    table.SelectedLink = 1;
    ShowSelectedLink(pc, run, windows, doc, nested);
  }
  ShowNestedArrows(pc, run, windows, nested);
}

void ShowNestedArrows(Platform& pc, const RunSettings& run, const WindowStack& windows,
                      NestedLevels& nested) {
  const StartupParams& p = run.params;
  const LevelTable& table = nested.LevelTables[windows.Level()];
  const ScreenGeometry& g = windows.screen;
  // The arrow shows while lines remain below the page: of 30 lines with 20 page rows, top 9 has it
  // and top 10 does not. Otherwise the frame's vertical line is put back over an earlier arrow,
  // because scrolling does not redraw the frame.
  if (table.WindowTop + g.PageRows() < table.WindowLineCount) {
    PrintAt(pc, "\x19", g.LastPageRow(), g.C, p.ArrowColour);
  } else {
    PrintAt(pc, "\xB3", g.LastPageRow(), g.C, p.FrameColour);
  }
  if (table.WindowTop > 0) {
    PrintAt(pc, "\x18", 2, 1, p.ArrowColour);
  } else {
    PrintAt(pc, "\xB3", 2, 1, p.FrameColour);
  }
}

// The same condition as for the down arrow in ShowNestedArrows, so key and arrow agree; change
// them together.
bool NestedCanGoDown(const WindowStack& windows, const NestedLevels& nested) {
  const LevelTable& table = nested.LevelTables[windows.Level()];
  const int page = windows.screen.PageRows();
  return table.WindowLineCount > page && table.WindowTop + page < table.WindowLineCount;
}

// Works out the new top first; a key that cannot move or is unknown returns before anything is
// drawn.
void ScrollNested(Platform& pc, const RunSettings& run, WindowStack& windows,
                  const ViewerDatabase& db, DocumentState& doc, NestedLevels& nested,
                  int scan_code) {
  LevelTable& table = nested.LevelTables[windows.Level()];
  const int lines = table.WindowLineCount;
  const int page = windows.screen.PageRows();
  int top = table.WindowTop;
  switch (scan_code) {
    case scan::kDown:
      if (!NestedCanGoDown(windows, nested)) return;
      top += 1;
      break;
    case scan::kUp:
      if (top <= 0) return;
      top -= 1;
      break;
    case scan::kPgDn:
      if (lines <= page) return;
      // A full page only if another full page and more follow, else the last page. With 50 lines
      // and 20 rows, top goes from 0 to 20 and then to 30.
      top = top + 2 * page < lines ? top + page : lines - page;
      break;
    case scan::kPgUp:
      if (lines <= page) return;
      top = top - page > 0 ? top - page : 0;
      break;
    case scan::kHome:
      if (lines <= page) return;
      top = 0;
      break;
    case scan::kEnd:
      if (lines <= page) return;
      top = lines - page;
      break;
    default: return;
  }
  // Must come before WindowTop changes. The difference of the two stays constant, and LinesOfLevel
  // in page_links.cpp derives the window's first line from it.
  table.WindowFirst += top - table.WindowTop;
  table.WindowTop = top;
  MouseCursorOff(pc);
  ShowNestedPage(pc, run, windows, db, doc, nested);
  MouseCursorOn(pc);
}

void FollowLink(Platform& pc, const RunSettings& run, WindowStack& windows,
                const ViewerDatabase& db, DocumentState& doc, NestedLevels& nested) {
  const LevelTable& table = nested.LevelTables[windows.Level()];
  if (table.SelectedLink < 1 || table.SelectedLink > table.LinkCount) return;
  // The new window's level must fit the tables. A link that no window can
  // open is said so, with the way that still leads there.
  if (windows.Level() >= kTopLevel) {
    NotFoundSignal(pc, run.params);
    ShowNotice(pc, run, windows, AddedMessage(run.messages, msg::kDeepestTitle),
               AddedMessage(run.messages, msg::kDeepestText));
    return;
  }
  MouseCursorOff(pc);
  const std::string& link_text = table.Links[table.SelectedLink].LinkText;
  // Comes before the lookup, because a link without a key returns early below and its command must
  // still be armed.
  ArmLinkCommand(doc, Capitals(link_text));
  // Formed as the builder's checker forms it, so that what it warns of as
  // dead is what finds nothing here.
  nested.SearchKey = FormLookupText(link_text);
  KeyRecord found;
  if (!FindKey(pc, db, nested.SearchKey, found)) return;
  OpenKeyWindow(pc, run, windows, db, doc, nested, found);
}

void OpenKeyWindow(Platform& pc, const RunSettings& run, WindowStack& windows,
                   const ViewerDatabase& db, DocumentState& doc, NestedLevels& nested,
                   const KeyRecord& found) {
  // The table is taken after this call, when Level() already means the new window; taken before,
  // the table of the window below would be overwritten.
  windows.Open(pc);
  LevelTable& table = nested.LevelTables[windows.Level()];
  table.WindowStart = SafeLineNumber(found.LineAfterAnchor);
  table.WindowFirst = table.WindowStart;
  // A negative count becomes 0, which gives no rows, so the page loop reads nothing.
  table.WindowLineCount = std::max<int>(0, found.WindowLines);
  // A window of 5 lines gets 5 rows; a longer one fills the page and scrolls.
  table.WindowRows = std::min(windows.screen.PageRows(), table.WindowLineCount);
  OpenNestedWindow(pc, run, windows, db, doc, nested);
}

}  // namespace talemo
