// The viewer fixture with readers of the choosing window that the all-hits,
// links-here and history windows share: its title, rows, highlight and the
// text in its bottom edge.
#pragma once

#include <string>
#include <vector>

#include "viewer_fixture.h"

namespace talemo::testing_viewer {

// The list's row colours in the fixture's start-up file.
constexpr int kEntryColour = 0x17, kCurrentColour = 0x4E;

class FindingTest : public ViewerTest {
 protected:
  // The text between the brackets of the window's top (row 2) or bottom
  // (row 21) edge; empty when there is none.
  std::string EdgeText(int row) const {
    const std::string s = Cells(row, 5, 76);
    const auto open = s.find('\xB4');
    const auto close = s.rfind('\xC3');
    if (open == std::string::npos || close == std::string::npos || close < open) return "";
    std::string inner = s.substr(open + 1, close - open - 1);
    inner.erase(0, inner.find_first_not_of(' '));
    return Trim(inner);
  }
  std::string PickTitle() const { return EdgeText(2); }
  std::string PickFooter() const { return EdgeText(21); }
  // The shown rows (screen rows 3 to 20) without blanks around them, up
  // to the first empty one.
  std::vector<std::string> PickRows() const {
    std::vector<std::string> rows;
    for (int r = 3; r <= 20; ++r) {
      std::string row = Trim(Cells(r, 6, 75));
      row.erase(0, row.find_first_not_of(' '));
      if (row.empty()) break;
      rows.push_back(row);
    }
    return rows;
  }
  // The window row (1 for screen row 3) in the current row's colour, 0 for
  // none, -1 for more than one.
  int PickHighlight() const {
    int found = 0;
    for (int r = 3; r <= 20; ++r) {
      if (AttrAt(r, 6) != kCurrentColour) continue;
      if (found != 0) return -1;
      found = r - 2;
    }
    return found;
  }
  // Whether the choosing window is on the screen: its top-left corner at
  // row 2, column 4 (the list and documents show text there).
  bool PickShown() const { return Cells(2, 4, 4) == "\xDA"; }
};

}  // namespace talemo::testing_viewer
