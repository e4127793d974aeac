// The page of the keys added to the viewer over those its help screen
// (Alt-H) lists: window by window, from the added messages of TAL_OVL.MSG.
// It opens with the section of the window it was called from on top and
// scrolls as the choosing windows do; Esc, Enter or a right click closes it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "viewer/reader_keys.h"
#include "viewer/run_settings.h"
#include "viewer/window_stack.h"

namespace talemo {

struct KeysPage {
  std::vector<std::string> rows;
  int section_row = 1;  // the row (from 1) of the calling window's heading
};

// The page's rows, with `window`'s heading marked.
KeysPage MakeKeysPage(const RunSettings& run, ReaderWindow window);

// The page over `window`; `redraw_below` draws the windows under it anew
// when the screen's size changes meanwhile (RunPickWindow).
void ShowKeysPage(Platform& pc, const RunSettings& run, WindowStack& windows, ReaderWindow window,
                  const std::function<void()>& redraw_below = nullptr);

}  // namespace talemo
