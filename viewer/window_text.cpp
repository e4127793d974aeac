// Text cut at the window's edge, numbers in fields, and the signals.
#include "viewer/window_text.h"

#include <algorithm>

#include "primitives/video_output.h"

namespace talemo {

int VisibleLength(const ScreenGeometry& screen, int column, int length) {
  return std::clamp(screen.LastTextColumn() + 1 - column, 0, std::max(length, 0));
}

void PrintInWindow(Platform& pc, const ScreenGeometry& screen, std::string_view text, int row,
                   int column, int attribute) {
  const int shown = VisibleLength(screen, column, static_cast<int>(text.size()));
  if (shown > 0)
    PrintAt(pc, text.substr(0, static_cast<std::size_t>(shown)), row, column, attribute);
}

std::string RightAligned(int number, int width) {
  std::string digits = std::to_string(number);
  // The callers' widths are small positive constants.
  const std::size_t field = static_cast<std::size_t>(width);
  if (static_cast<int>(digits.size()) > width) return digits.substr(digits.size() - field);
  return std::string(field - digits.size(), ' ') + digits;
}

void NotFoundSignal(Platform& pc, const StartupParams& params) {
  if (!params.settings.SOUND) return;
  Speaker& speaker = pc.speaker();
  speaker.Sound(1000, 2);
  speaker.Sound(500, 1);
  // A search that finds nothing must be heard; where the tones are not,
  // the bell stands in. The found signal needs no stand-in: the mark on
  // the screen shows the hit.
  if (!speaker.PlaysTones()) speaker.Bell();
}

void FoundSignal(Platform& pc, const StartupParams& params) {
  if (params.settings.SOUND) pc.speaker().Sound(200, 2);
}

}  // namespace talemo
