// The small pieces of output that every window uses: text cut at the
// window's right edge, numbers in fields, and the viewer's two signals.
#pragma once

#include <string>
#include <string_view>

#include "dialog/startup_file.h"
#include "platform/platform.h"
#include "viewer/screen_geometry.h"

namespace talemo {

// How many of `length` characters from screen column `column` on lie
// inside the window's text columns (none when it starts beyond the right
// edge).
int VisibleLength(const ScreenGeometry& screen, int column, int length);
// Prints what of `text` from `column` (2 or more) on lies inside the
// window: a link or search hit on a line wider than the window must not
// run on into the frame and the row below.
void PrintInWindow(Platform& pc, const ScreenGeometry& screen, std::string_view text, int row,
                   int column, int attribute);

// `number` right-aligned in `width` columns (its last `width` digits when
// it is longer).
std::string RightAligned(int number, int width);

// The viewer's signals: the not-found pair of tones (and the bell where
// tones are not heard) and the found tone (also the bookmark's
// confirmation). SOUND=OFF silences both.
void NotFoundSignal(Platform& pc, const StartupParams& params);
void FoundSignal(Platform& pc, const StartupParams& params);

}  // namespace talemo
