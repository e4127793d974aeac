// The top-level document window's state: its page, the column it is shown
// from, the command a link armed and the pages followed from it.
#pragma once

#include <cstdint>
#include <string>

#include "viewer/numbered_array.h"
#include "viewer/page_trail.h"
#include "viewer/screen_geometry.h"

namespace talemo {

struct DocumentState {
  int PageBottom = 0;
  int32_t NextLine = 0;  // 0-based text-file line after those read
  int PageRows = 0;
  // 1 to PageRows() used
  NumberedArray<std::string, ScreenGeometry::kMostPageRows + 1> PageLines{};
  int FirstColumn = 1;
  bool CommandPending = false;
  std::string PendingCommand;
  // The pages followed since a document was opened from the list, the
  // history or the all-hits window.
  PageTrail page_trail;
};

}  // namespace talemo
