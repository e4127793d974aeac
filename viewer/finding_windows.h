// The state of the windows added for finding the way: all hits and the
// reading history.
#pragma once

#include <string>
#include <vector>

namespace talemo {

// One entry of the reading history: the entry's number and the document
// line at the top of its page when it was left.
struct HistoryEntry {
  int entry = 0;
  int line = 1;
  bool operator==(const HistoryEntry&) const = default;
};
constexpr int kHistorySize = 100;

struct FindingWindows {
  std::string hits_text;                // the text of the last all-hits window
  std::vector<HistoryEntry> history;    // newest first, at most kHistorySize
  bool history_write_reported = false;  // a failed write of NAME.HIS is said once a run
};

}  // namespace talemo
