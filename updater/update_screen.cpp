// The updater's windows, boxes and title list.
#include "updater/update_screen.h"

#include <algorithm>

#include "dialog/file_notice.h"
#include "dialog/talinter.h"
#include "primitives/video.h"

namespace talemo {

namespace {

constexpr int kShadowAttribute = 8;
constexpr int kFirstTitleRow = 4, kLastTitleRow = 19;
constexpr int kTitleColumn = 7, kTitleWidth = 68;

int Length(std::string_view text) { return static_cast<int>(text.size()); }

}  // namespace

void DrawMainWindow(Platform& pc, UpdateScreen& screen, std::string title) {
  DrawWindow(pc, 3, 6, 20, 75, screen.dbw, frame::kSolid, screen.dbw, 0, title, screen.dbw, 1,
             kShadowAttribute, screen.cells);
}

void ShowTitle(Platform& pc, UpdateScreen& screen, std::string_view title) {
  ++screen.row;
  if (screen.row > kLastTitleRow) {
    ScrollRegion(pc, kFirstTitleRow, kTitleColumn, kTitleWidth, kLastTitleRow - kFirstTitleRow + 1,
                 1, screen.com, 1, 0);
    screen.row = kLastTitleRow;
  }
  // Cut or filled here rather than with FixedField: an empty title may be
  // a view without data, which memcpy must not be handed.
  std::string shown(title.substr(0, std::min<std::size_t>(title.size(), kTitleWidth)));
  shown.resize(kTitleWidth, ' ');
  PrintAt(pc, shown, screen.row, kTitleColumn, screen.com);
}

void ShowUnpackBox(Platform& pc, UpdateScreen& screen, std::string_view text,
                   int border_colour) {
  const int column = 40 - Length(text) / 2;
  std::string no_title;
  DrawWindow(pc, 10, column - 2, 12, column + Length(text) + 1, screen.ask, frame::kSolid,
             screen.ask, 0, no_title, screen.ask, 1, kShadowAttribute, screen.cells);
  SetBorderColor(pc, border_colour);
  PrintAt(pc, text, 11, column, screen.ask);
}

void ShowMessageBox(Platform& pc, UpdateScreen& screen, std::string_view text) {
  const int width = Length(text) + 4;
  const int left = 41 - width / 2;
  std::string no_title;
  DrawWindow(pc, 10, left, 12, left + width - 1, screen.ask, frame::kSolid, screen.ask, 0,
             no_title, screen.ask, 1, kShadowAttribute, screen.cells);
  PrintAt(pc, text, 11, left + 2, screen.ask);
}

void ShowFileQuery(Platform& pc, std::string_view file_name) {
  ClearScreen(pc);
  pc.speaker().Bell();
  std::string query(file_name);
  query += '?';
  PrintAt(pc, query, 1, 1, 7);
  CursorAt(pc, 2, 1);
}

}  // namespace talemo
