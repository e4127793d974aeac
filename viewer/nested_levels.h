// The tables of the windows above the list, level by level: the links of
// the top-level document's page (kDocumentLevel) and each nested window's
// lines and links (the levels above it, up to kTopLevel).
#pragma once

#include <cstdint>
#include <string>

#include "viewer/numbered_array.h"
#include "viewer/screen_geometry.h"
#include "viewer/window_stack.h"

namespace talemo {

constexpr int kLinksPerLevel = 100;

// One link of a shown page (per level).
struct Link {
  int LinkRow = 0;     // page row, 1 to PageRows() (screen row - 1)
  int LinkColumn = 0;  // position of the open character in its line + 2
  std::string LinkText;
};

struct LevelTable {
  int LinkCount = 0;
  int SelectedLink = 0;
  int WindowStart = 0;
  int32_t WindowFirst = 0;
  int WindowLineCount = 0;
  int WindowRows = 0;
  int WindowTop = 0;
  NumberedArray<Link, kLinksPerLevel + 1> Links{};  // 1 to 100 used
  std::string title_key;  // a nested window's key text, shown in its title
};

struct NestedLevels {
  NumberedArray<LevelTable, kTopLevel + 1> LevelTables{};
  // The shown page of the nested window on top, 1 to its rows used.
  NumberedArray<std::string, ScreenGeometry::kMostPageRows + 1> NestedLines{};
  // The link text looked up in the key file, the title of the window it opens.
  std::string SearchKey;
  // The window line of the last hit in the nested window of the current
  // level (-1: none), where n and N go on from while it is on the page.
  int nested_hit = -1;
};

}  // namespace talemo
