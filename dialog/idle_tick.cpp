// TALOPTB: the idle countdown and the screen saver it starts.
#include "dialog/idle_tick.h"

#include <climits>

#include "dialog/border_colour.h"
#include "dialog/file_notice.h"
#include "dialog/mouse_services.h"
#include "dialog/screen_stack.h"
#include "primitives/adapter_cursor.h"

namespace talemo {
namespace {

constexpr int kSecondsPerMinute = 60;

// Blanks the screen or runs the saver program; returns when the user or
// the program is done. The caller has saved the screen.
void RunSaver(Platform& pc, const std::string& SaverCommand) {
  SetBorderColor(pc, 0);
  ClearScreen(pc);
  if (SaverCommand.empty()) {
    HideCursor(pc);
    pc.video().SetCursorPosition(0, 0);
    while (pc.PollKey().empty()) {
    }  // the key that ends the blank screen is not passed on
    return;
  }
  CursorAt(pc, 1, 1);
  int exit_code = 0;
  if (pc.shell().Run(SaverCommand, &exit_code) != 0 && !pc.Interactive()) {
    pc.Report("screen saver \"" + ReportText(SaverCommand) + "\" could not be run");
  }
}

}  // namespace

void IdleTick(Platform& pc, ScreenStack& stack, int& depth, int& LastSecond,
              const std::string& SaverCommand, int IdleMinutes, int& IdleCountdown,
              int BorderColour, int mouse_flag) {
  if (pc.clock().Time().second == LastSecond) return;
  // With an idle time of 0 the countdown falls from 0 and must never come
  // round to 0 again.
  if (IdleCountdown > INT_MIN) --IdleCountdown;
  if (IdleCountdown == 0) {
    if (mouse_flag != 0) MouseCursorOff(pc);
    const int depth_before = depth;
    PushScreen(pc, stack, depth);
    // A screen that could not be saved is not blanked, as nothing could
    // bring it back.
    const bool saved =
        depth == depth_before + 1 && stack.table[static_cast<std::size_t>(depth)] != 0;
    if (saved) {
      RunSaver(pc, SaverCommand);
      SetBorderColor(pc, BorderColour);
      HideCursor(pc);
    }
    if (depth == depth_before + 1) PopScreen(pc, stack, depth);
    if (mouse_flag != 0) {
      // A click on the blank screen must not act on the screen that is
      // back now, wherever the mouse happens to be.
      if (saved) MouseDropClicks(pc);
      MouseCursorOn(pc);
    }
    IdleCountdown = IdleMinutes * kSecondsPerMinute;
  }
  LastSecond = pc.clock().Time().second;
}

}  // namespace talemo
