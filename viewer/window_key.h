// The wait for a key that the list, document and choosing windows share:
// the mouse polled between keys, the saver's count kept.
#pragma once

#include <functional>
#include <span>
#include <string>

#include "platform/platform.h"
#include "viewer/run_settings.h"
#include "viewer/window_stack.h"

namespace talemo {

// What a window does with the mouse while it waits. A right click is Esc in
// every window.
struct WindowMouse {
  std::function<void(int row, int column)> left_click;
  std::function<void(int notches)> wheel;
};

// Polls the mouse (when there is one) and the keyboard until a key comes,
// running the idle count-down in between; `border` is the border colour the
// saver puts back. With `redraw_stack` (the list, document and nested
// windows, whose state can draw the whole stack anew), a change of the
// screen's size calls it meanwhile. Returns the key as the keyboard gives
// it.
std::string WaitForWindowKey(Platform& pc, const RunSettings& run, WindowStack& windows, int border,
                             const WindowMouse& mouse,
                             const std::function<void()>& redraw_stack = nullptr);

// One field of a bottom bar (row 24): a left click on columns `first` to
// `last` gives `key`, as if typed.
struct BarField {
  int first = 0;
  int last = 0;
  std::string key;
};

// The key of the field that holds `column`; empty for a column outside
// every field.
std::string BarKey(std::span<const BarField> fields, int column);

}  // namespace talemo
