// The frame of the index list screen and its two live header fields.
#include "viewer/list_screen.h"

#include <algorithm>
#include <string>

#include "dialog/border_colour.h"
#include "dialog/window.h"
#include "primitives/video_output.h"
#include "viewer/finding_bar.h"
#include "viewer/window_text.h"

namespace talemo {
namespace {

// The header's line count field: columns 67 to 71 of the PC's screen,
// kept 9 columns from the right frame.
int LinesFieldColumn(const ScreenGeometry& screen) { return screen.C - 13; }

// The header's entry field "[NNNN of TOTAL]" from column 3: room for the
// entry number's width twice, around the word, and never less than the
// 12 columns that four digits take.
int EntryBracketWidth(const RunSettings& run, const ViewerDatabase& db) {
  const int digits = EntryFieldWidth(db);
  return std::max(12, digits + 2 + static_cast<int>(run.messages[msg::kOf].size()) + digits);
}

}  // namespace

int EntryFieldWidth(const ViewerDatabase& db) {
  return std::max(4, static_cast<int>(std::to_string(db.EntryCount).size()));
}

void ShowEntryNumber(Platform& pc, const RunSettings& run, const ViewerDatabase& db, int entry) {
  PrintAt(pc, RightAligned(entry, EntryFieldWidth(db)), 1, 4, run.params.ListColour);
}

void DrawListScreen(Platform& pc, const RunSettings& run, WindowStack& windows,
                    const ViewerDatabase& db) {
  const StartupParams& p = run.params;
  const ScreenGeometry& g = windows.screen;
  std::string title = run.ListTitle;
  DrawWindow(pc, /*top=*/1, /*left=*/1, /*bottom=*/g.WindowBottom(), /*right=*/g.C,
             /*fill_attribute=*/p.ListColour, frame::kSingle, /*frame_attribute=*/p.ListColour,
             /*fill_character=*/0, title, /*title_attribute=*/p.ListColour, /*shadow=*/0,
             /*shadow_attribute=*/0, windows.cells);
  std::string no_title;
  DrawWindow(pc, /*top=*/g.BarTop(), /*left=*/1, /*bottom=*/g.R, /*right=*/g.C,
             /*fill_attribute=*/p.BarColour, frame::kSingle, /*frame_attribute=*/p.BarColour,
             /*fill_character=*/0, no_title, /*title_attribute=*/p.BarColour, /*shadow=*/0,
             /*shadow_attribute=*/0, windows.cells);
  PrintAt(pc, run.messages[msg::kListBar], g.BarRow(), 2, p.BarTextColour);
  ShowFindingBar(pc, run, windows, FindingBar::kList);
  const int bracket = EntryBracketWidth(run, db);
  PrintAt(pc, "[" + std::string(static_cast<std::size_t>(bracket), ' ') + "]", 1, 3, p.ListColour);
  PrintAt(pc, " " + run.messages[msg::kOf] + " " + std::to_string(db.EntryCount), 1,
          4 + EntryFieldWidth(db), p.ListColour);
  PrintAt(pc, "[" + std::string(11, ' ') + "]", 1, LinesFieldColumn(g) - 1, p.ListColour);
  PrintAt(pc, " " + run.messages[msg::kLinesLabel], 1, LinesFieldColumn(g) + 5, p.ListColour);
}

void ShowListStatus(Platform& pc, const RunSettings& run, const WindowStack& windows,
                    const ViewerDatabase& db, const ListState& list) {
  const StartupParams& p = run.params;
  SetBorderColor(pc, p.ListBorder);
  // An empty list has no current entry to number.
  const int entry = db.EntryCount > 0 ? list.CurrentEntry : 0;
  ShowEntryNumber(pc, run, db, entry);
  PrintAt(pc, RightAligned(list.DocLineCount, 5), 1, LinesFieldColumn(windows.screen),
          p.ListColour);
}

}  // namespace talemo
