// The auto-scroll loop: clock seconds, keys, the mouse, and the label in the
// top frame line.
#include "viewer/auto_scroll.h"

#include <vector>

#include "dialog/mouse_services.h"
#include "platform/keyboard.h"
#include "primitives/video_output.h"
#include "viewer/doc_page.h"
#include "viewer/nested_window.h"

namespace talemo {
namespace {

constexpr char kFrameLine = static_cast<char>(196);

struct Label {
  std::string text;
  int column = 0;
};

// Takes the label away: at kDocumentLevel the frame line comes back under
// it; a nested window's top row, which holds its title, is put back as it
// was.
void EraseLabel(Platform& pc, const RunSettings& run, const WindowStack& windows,
                const Label& label, const std::vector<uint16_t>& top_row) {
  if (windows.Level() == kDocumentLevel) {
    PrintAt(pc, std::string(label.text.size(), kFrameLine), 1, label.column,
            run.params.FrameColour);
  } else {
    RestoreScreenRect(pc, /*top=*/1, /*left=*/1, /*bottom=*/1, /*right=*/windows.screen.C, top_row);
  }
}

Label ShowLabel(Platform& pc, const RunSettings& run, const WindowStack& windows) {
  Label label;
  label.text = "[" + run.messages[msg::kAutoScrollLabel] + " " +
               std::to_string(run.params.AutoScrollSeconds) + "]";
  label.column = windows.screen.C / 2 - static_cast<int>(label.text.size()) / 2;
  PrintAt(pc, label.text, 1, label.column, run.params.FrameColour);
  return label;
}

void Step(Platform& pc, const RunSettings& run, WindowStack& windows, const ViewerDatabase& db,
          const ListState& list, DocumentState& doc, NestedLevels& nested, Searches& search) {
  if (windows.Level() == kDocumentLevel) {
    DocLineDown(pc, run, windows, db, list, doc, nested, search);
  } else if (NestedCanGoDown(windows, nested)) {
    ScrollNested(pc, run, windows, db, doc, nested, scan::kDown);
  }
}

// The key a mouse click stands for: the label's "-" and "+", and the right
// button for Esc; 0 for none.
int ClickedKey(Platform& pc, const WindowStack& windows) {
  int row = 0, column = 0, buttons = 0;
  MouseClick(pc, row, column, buttons);
  const int bar = windows.screen.BarRow();
  if (buttons == MouseDriver::kLeft && row == bar && column == 52) return '-';
  if (buttons == MouseDriver::kLeft && row == bar && column == 54) return '+';
  if (buttons == MouseDriver::kRight) return 27;
  return 0;
}

}  // namespace

void AutoScroll(Platform& pc, RunSettings& run, WindowStack& windows, const ViewerDatabase& db,
                const ListState& list, DocumentState& doc, NestedLevels& nested, Searches& search) {
  // A nested window's top line holds its title, which the label covers:
  // keep the row to put it back.
  std::vector<uint16_t> top_row(static_cast<std::size_t>(windows.screen.C));
  SaveScreenRect(pc, /*top=*/1, /*left=*/1, /*bottom=*/1, /*right=*/windows.screen.C, top_row);
  int countdown = run.params.AutoScrollSeconds;
  Label label = ShowLabel(pc, run, windows);
  MouseCursorOn(pc);
  for (;;) {
    int c = 0;
    const std::string key = pc.PollKey();
    if (!key.empty()) c = static_cast<unsigned char>(key[0]);
    const int second = pc.clock().Time().second;
    if (second != windows.LastSecond) {
      if (--countdown <= 0) {
        Step(pc, run, windows, db, list, doc, nested, search);
        MouseCursorOff(pc);
        countdown = run.params.AutoScrollSeconds;
        // A shorter label (10 seconds down to 9) would leave the old one's
        // last character standing.
        EraseLabel(pc, run, windows, label, top_row);
        label = ShowLabel(pc, run, windows);
        MouseCursorOn(pc);
      }
      windows.LastSecond = second;
    }
    if (windows.mouse != 0) {
      if (const int clicked = ClickedKey(pc, windows)) c = clicked;
    }
    if (c == 0) continue;
    if (c == '-') {
      if (run.params.AutoScrollSeconds > 1) --run.params.AutoScrollSeconds;
    } else if (c == '+') {
      ++run.params.AutoScrollSeconds;
    } else {
      break;
    }
  }
  MouseCursorOff(pc);
  MouseDropWheel(pc);
  EraseLabel(pc, run, windows, label, top_row);
}

}  // namespace talemo
