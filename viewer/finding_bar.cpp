// The finding keys' names in the bottom bars of wide screens.
#include "viewer/finding_bar.h"

#include "platform/keyboard.h"
#include "primitives/video_output.h"
#include "viewer/added_messages.h"

namespace talemo {
namespace {

// The first column after the PC's bar (its frame stood in column 80).
constexpr int kFirstColumn = 81;

std::string Names(const RunSettings& run, FindingBar bar) {
  return AddedMessage(run.messages,
                      bar == FindingBar::kList ? msg::kListFindingBar : msg::kDocFindingBar);
}

// Columns kFirstColumn to the last before the bar box's right frame.
int Room(const WindowStack& windows) { return windows.screen.C - kFirstColumn; }

}  // namespace

void ShowFindingBar(Platform& pc, const RunSettings& run, WindowStack& windows, FindingBar bar) {
  if (Room(windows) <= 0) return;
  std::string names = Names(run, bar);
  if (static_cast<int>(names.size()) > Room(windows)) names.clear();
  names.resize(static_cast<std::size_t>(Room(windows)), ' ');
  PrintAt(pc, names, windows.screen.BarRow(), kFirstColumn, run.params.BarTextColour);
}

std::string FindingBarKey(const RunSettings& run, const WindowStack& windows, FindingBar bar,
                          int column) {
  const std::string names = Names(run, bar);
  if (static_cast<int>(names.size()) > Room(windows) || column < kFirstColumn) return {};
  const std::size_t at = static_cast<std::size_t>(column - kFirstColumn);
  // Fields are two blanks apart; each starts with its key's name, F1 to F9.
  for (std::size_t begin = 0; begin < names.size();) {
    const std::size_t gap = names.find("  ", begin);
    const std::size_t end = gap == std::string::npos ? names.size() : gap;
    if (at >= begin && at < end) {
      if (end - begin < 2 || names[begin] != 'F' || names[begin + 1] < '1' ||
          names[begin + 1] > '9') {
        return {};
      }
      return ExtendedKey(static_cast<uint8_t>(scan::kF1 + (names[begin + 1] - '1')));
    }
    begin = names.find_first_not_of(' ', end);
    if (begin == std::string::npos) break;
  }
  return {};
}

}  // namespace talemo
