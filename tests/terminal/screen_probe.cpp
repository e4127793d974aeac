// A small program for the end-to-end test of the terminal PC: it shows every
// character code and a few attributes, then echoes each keystroke word it
// gets (and the mouse state) as hex until 'q'; 'r' runs "stty -a" into
// CHILD.TXT through the command interpreter, to see the terminal handed over
// and taken back. The mouse cursor is shown from the start.
#include <cstdio>
#include <string>

#include "platform/platform.h"
#include "platform/terminal/host_pc.h"

namespace {

void Text(talemo::VideoMemory& video, int row, int column, const std::string& text,
          uint8_t attribute) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    video.SetCell(row, column + static_cast<int>(i),
                  static_cast<uint16_t>(attribute << 8 | static_cast<uint8_t>(text[i])));
  }
}

int ProbeMain(talemo::Platform& pc) {
  auto& video = pc.video();
  video.ScrollUp(/*lines=*/0, /*attribute=*/0x07, /*top=*/0, /*left=*/0, /*bottom=*/24,
                 /*right=*/79);
  for (int code = 0; code < 256; ++code) {
    video.SetCell(code / 32, code % 32, static_cast<uint16_t>(0x0700 | code));
  }
  Text(video, 0, 40, "PROBE READY", 0x1F);
  Text(video, 9, 0, "WHITE-ON-BLUE", 0x1F);
  Text(video, 9, 20, "YELLOW-ON-RED", 0x4E);
  Text(video, 9, 40, "BLINKING", 0x87);
  Text(video, 24, 79, "Z", 0x70);
  Text(video, 11, 0, "KEYS:", 0x07);
  int row = 11, column = 6;
  talemo::MouseDriver::State last{-1, -1, -1};
  pc.mouse().Reset();
  pc.mouse().Show();
  for (;;) {
    auto m = pc.mouse().Poll();
    if (m.buttons != last.buttons || m.x != last.x || m.y != last.y) {
      char text[40];
      std::snprintf(text, sizeof text, "MOUSE %d %d %d   ", m.buttons, m.x, m.y);
      Text(video, 22, 0, text, 0x07);
      last = m;
    }
    if (!pc.KeyWaiting()) continue;
    uint16_t word = *pc.keyboard().Pop();
    char hex[8];
    std::snprintf(hex, sizeof hex, "%04X ", word);
    Text(video, row, column, hex, 0x07);
    column += 5;
    if (column > 75) {
      column = 6;
      ++row;
    }
    video.SetCursorPosition(row, column);
    if ((word & 0xFF) == 'q') break;
    if ((word & 0xFF) == 'r') {
      int exit_code = 0;
      if (pc.shell().Run("stty -a >CHILD.TXT", &exit_code) != 0)
        Text(video, 23, 0, "NO STTY", 0x07);
    }
  }
  Text(video, 23, 0, "PROBE DONE", 0x07);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  auto pc = talemo::MakeHostPc(argc, argv);
  return talemo::RunProgram(*pc, ProbeMain);
}
