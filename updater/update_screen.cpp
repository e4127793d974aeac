// The updater's own unpack box and missing-file notice.
#include "updater/update_screen.h"

#include <string>

#include "dialog/border_colour.h"
#include "dialog/file_notice.h"
#include "dialog/window.h"
#include "primitives/adapter_cursor.h"
#include "primitives/video_output.h"

namespace talemo {

void ShowUnpackBox(Platform& pc, DatabaseScreen& screen, std::string_view text, int border_colour) {
  // Placed from column 40, not 41 like the message box: one column further
  // left for the same text.
  const int length = static_cast<int>(text.size());
  const int column = 40 - length / 2;
  std::string no_title;
  DrawWindow(pc, /*top=*/10, /*left=*/column - 2, /*bottom=*/12, /*right=*/column + length + 1,
             /*fill_attribute=*/screen.ask, frame::kSolid, /*frame_attribute=*/screen.ask,
             /*fill_character=*/0, no_title, /*title_attribute=*/screen.ask, /*shadow=*/1,
             kShadowAttribute, screen.cells);
  SetBorderColor(pc, border_colour);
  PrintAt(pc, text, 11, column, screen.ask);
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
