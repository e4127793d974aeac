// The bottom bars' names of the finding keys (F3 and F4 in the list, F5 in
// the document windows), after the bar's fixed fields, on a screen wider
// than the PC's: the PC's 80 columns leave them no room, so there the bars
// stay as they were. A click on a name is its key, as on the fixed fields.
#pragma once

#include <string>

#include "platform/platform.h"
#include "viewer/run_settings.h"
#include "viewer/window_stack.h"

namespace talemo {

enum class FindingBar { kList, kDocument };

// Shows the names of `bar` in the columns after the fixed fields (blanks
// there when they do not fit), over whatever the bar box showed.
void ShowFindingBar(Platform& pc, const RunSettings& run, WindowStack& windows, FindingBar bar);
// The key of the name at `column` of the bar's row; empty for none.
std::string FindingBarKey(const RunSettings& run, const WindowStack& windows, FindingBar bar,
                          int column);

}  // namespace talemo
