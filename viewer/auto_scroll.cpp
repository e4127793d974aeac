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
void EraseLabel(Viewer& v, const Label& label, const std::vector<uint16_t>& top_row) {
  if (v.windows.Level() == kDocumentLevel) {
    PrintAt(v.pc, std::string(label.text.size(), kFrameLine), 1, label.column,
            v.run.params.FrameColour);
  } else {
    RestoreScreenRect(v.pc, /*top=*/1, /*left=*/1, /*bottom=*/1, /*right=*/v.windows.screen.C,
                      top_row);
  }
}

Label ShowLabel(Viewer& v) {
  Label label;
  label.text = "[" + v.run.messages[msg::kAutoScrollLabel] + " " +
               std::to_string(v.run.params.AutoScrollSeconds) + "]";
  label.column = v.windows.screen.C / 2 - static_cast<int>(label.text.size()) / 2;
  PrintAt(v.pc, label.text, 1, label.column, v.run.params.FrameColour);
  return label;
}

void Step(Viewer& v) {
  if (v.windows.Level() == kDocumentLevel) {
    DocLineDown(v);
  } else if (NestedCanGoDown(v.windows, v.nested)) {
    ScrollNested(v, scan::kDown);
  }
}

// The key a mouse click stands for: the label's "-" and "+", and the right
// button for Esc; 0 for none.
int ClickedKey(Viewer& v) {
  int row = 0, column = 0, buttons = 0;
  MouseClick(v.pc, row, column, buttons);
  const int bar = v.windows.screen.BarRow();
  if (buttons == MouseDriver::kLeft && row == bar && column == 52) return '-';
  if (buttons == MouseDriver::kLeft && row == bar && column == 54) return '+';
  if (buttons == MouseDriver::kRight) return 27;
  return 0;
}

}  // namespace

void AutoScroll(Viewer& v) {
  Platform& pc = v.pc;
  // A nested window's top line holds its title, which the label covers:
  // keep the row to put it back.
  std::vector<uint16_t> top_row(static_cast<std::size_t>(v.windows.screen.C));
  SaveScreenRect(pc, /*top=*/1, /*left=*/1, /*bottom=*/1, /*right=*/v.windows.screen.C, top_row);
  int countdown = v.run.params.AutoScrollSeconds;
  Label label = ShowLabel(v);
  MouseCursorOn(pc);
  for (;;) {
    int c = 0;
    const std::string key = pc.PollKey();
    if (!key.empty()) c = static_cast<unsigned char>(key[0]);
    const int second = pc.clock().Time().second;
    if (second != v.windows.LastSecond) {
      if (--countdown <= 0) {
        Step(v);
        MouseCursorOff(pc);
        countdown = v.run.params.AutoScrollSeconds;
        // A shorter label (10 seconds down to 9) would leave the old one's
        // last character standing.
        EraseLabel(v, label, top_row);
        label = ShowLabel(v);
        MouseCursorOn(pc);
      }
      v.windows.LastSecond = second;
    }
    if (v.windows.mouse != 0) {
      if (const int clicked = ClickedKey(v)) c = clicked;
    }
    if (c == 0) continue;
    if (c == '-') {
      if (v.run.params.AutoScrollSeconds > 1) --v.run.params.AutoScrollSeconds;
    } else if (c == '+') {
      ++v.run.params.AutoScrollSeconds;
    } else {
      break;
    }
  }
  MouseCursorOff(pc);
  MouseDropWheel(pc);
  EraseLabel(v, label, top_row);
}

}  // namespace talemo
