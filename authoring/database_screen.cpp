// Drawing of the database programs' shared windows, boxes and title list.
#include "authoring/database_screen.h"

#include <algorithm>

#include "dialog/colour_attributes.h"
#include "dialog/scroll_region.h"
#include "primitives/video_output.h"

namespace talemo {

namespace {

constexpr int kFirstTitleRow = 4, kLastTitleRow = 19;
constexpr int kTitleColumn = 7, kTitleWidth = 68;

}  // namespace

void MakeScreenColours(DatabaseScreen& screen, const ConfigSettings& config) {
  screen.ask = MakeAttr(config.F_ASK, config.B_ASK);
  screen.dbw = MakeAttr(config.F_DBW, config.B_DBW);
  screen.com = MakeAttr(config.F_COM, config.B_DBW);
}

void DrawMainWindow(Platform& pc, DatabaseScreen& screen, std::string title) {
  DrawWindow(pc, /*top=*/3, /*left=*/6, /*bottom=*/20, /*right=*/75, /*fill_attribute=*/screen.dbw,
             frame::kSolid, /*frame_attribute=*/screen.dbw, /*fill_character=*/0, title,
             /*title_attribute=*/screen.dbw, /*shadow=*/1, kShadowAttribute, screen.cells);
}

int DrawCentredBox(Platform& pc, DatabaseScreen& screen, int width) {
  const int left = 41 - width / 2;
  std::string no_title;
  DrawWindow(pc, /*top=*/10, left, /*bottom=*/12, /*right=*/left + width - 1,
             /*fill_attribute=*/screen.ask, frame::kSolid, /*frame_attribute=*/screen.ask,
             /*fill_character=*/0, no_title, /*title_attribute=*/screen.ask, /*shadow=*/1,
             kShadowAttribute, screen.cells);
  return left;
}

void ShowMessageBox(Platform& pc, DatabaseScreen& screen, std::string_view text) {
  const int left = DrawCentredBox(pc, screen, static_cast<int>(text.size()) + 4);
  PrintAt(pc, text, 11, left + 2, screen.ask);
}

void ShowTitle(Platform& pc, DatabaseScreen& screen, std::string_view title) {
  ++screen.row;
  if (screen.row > kLastTitleRow) {
    ScrollRegion(pc, kFirstTitleRow, kTitleColumn, kTitleWidth,
                 /*height=*/kLastTitleRow - kFirstTitleRow + 1, /*lines=*/1,
                 /*attribute=*/screen.com, /*direction=*/1, /*mouse_flag=*/0);
    screen.row = kLastTitleRow;
  }
  // Cut or filled here rather than with FixedField: an empty title may be
  // a view without data, which memcpy must not be handed.
  std::string shown(title.substr(0, std::min<std::size_t>(title.size(), kTitleWidth)));
  shown.resize(kTitleWidth, ' ');
  PrintAt(pc, shown, screen.row, kTitleColumn, screen.com);
}

}  // namespace talemo
