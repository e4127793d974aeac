// The help screen, the one-line prompt dialog and the notice box that every
// viewer window uses.
#pragma once

#include <functional>
#include <string>

#include "platform/platform.h"
#include "viewer/run_settings.h"
#include "viewer/window_stack.h"

namespace talemo {

// Shows the help lines of the calling window (chosen by Level) over a
// backdrop, with date, running clock and the two information lines, until
// a key or a click. At level 4 (top-level document) a click on one of the
// command lines chooses that command: its scan code is returned, for the
// document window to run through DocKey once the help screen is closed
// (0: none). With `redraw_below` (which draws the windows under the help
// screen anew from their state), a change of the screen's size draws them
// at once, with the help screen over them again.
[[nodiscard]] int ShowHelp(Platform& pc, const RunSettings& run, WindowStack& windows,
                           const std::function<void()>& redraw_below = nullptr);

// Asks for one line of text in a box of `PromptWidth` columns titled
// `PromptText`; returns it without leading and trailing blanks (empty
// after Esc). With `redraw_below`, a change of the screen's size draws the
// windows under the box anew and the box over them again, centred, with
// what was typed so far.
std::string AskText(const std::string& PromptText, int PromptWidth, Platform& pc,
                    const RunSettings& run, WindowStack& windows,
                    const std::function<void()>& redraw_below = nullptr);

// A notice box in the manner of the prompt dialog, until a key or a click.
void ShowNotice(Platform& pc, const RunSettings& run, WindowStack& windows,
                const std::string& title, const std::string& text);

}  // namespace talemo
