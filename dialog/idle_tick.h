// TALOPTB: the idle time-out that starts the screen saver from a key loop.
#pragma once

#include <string>

#include "dialog/screen_stack.h"
#include "platform/platform.h"

namespace talemo {

// Called after every empty keyboard poll: counts idle seconds and runs the
// screen saver when the idle time is used up.
void IdleTick(Platform& pc, ScreenStack& stack, int& depth, int& LastSecond,
              const std::string& SaverCommand, int IdleMinutes, int& IdleCountdown,
              int BorderColour, int mouse_flag);

}  // namespace talemo
