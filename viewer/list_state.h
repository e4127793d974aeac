// The index list's state: the current entry, its row and its record, whose
// document the document window opens.
#pragma once

#include <cstdint>

#include "database/records.h"

namespace talemo {

struct ListState {
  int CurrentEntry = 1;
  int HighlightRow = 2;
  IndexRecord record;  // the current record buffer (normally CurrentEntry's)
  // The current record's document: its first text-file line and its length.
  int32_t DocFirstLine = 0;
  int DocLineCount = 0;
};

}  // namespace talemo
