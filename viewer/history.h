// Where the reader has been: the entries whose documents were opened,
// newest first, each with the document line at the top of its page when it
// was left (at most 100, an entry once). The history is kept beside the
// bookmarks' index, HomeName + ".HIS" (WorkName + ".HIS" without a
// HomeName), so that the next start offers it too.
//
// NAME.HIS is a text file of one line per entry, newest first: the entry's
// number and the line, in decimal, separated by a blank, each line ended by
// CR LF. A missing file, or one with any line that is not such a pair of an
// entry of this database and a line from 1 to 32767, or with more than 100
// lines, reads as an empty history.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "viewer/finding_windows.h"
#include "viewer/run_settings.h"
#include "viewer/viewer_database.h"
#include "viewer/window_stack.h"

namespace talemo {

std::string HistoryFileName(Platform& pc, const RunSettings& run);
// The history that `content` holds for a database of `entry_count`
// entries; empty when the content is damaged, and then `damaged_line` (when
// given) is the number of the first line that is no history line.
std::vector<HistoryEntry> ParseHistory(std::string_view content, int entry_count,
                                       int* damaged_line = nullptr);
std::string FormatHistory(const std::vector<HistoryEntry>& history);

// Reads NAME.HIS into finding.history (after the database of `entry_count`
// entries is open); a damaged one is named in a report line, as the history
// it held is started anew.
void LoadHistory(Platform& pc, const RunSettings& run, int entry_count, FindingWindows& finding);
// Puts `entry`, left at `line`, first in the history and writes NAME.HIS;
// a write that fails is said in a notice, once a run.
void RememberDocument(Platform& pc, const RunSettings& run, WindowStack& windows,
                      const ViewerDatabase& db, FindingWindows& finding, int entry, int line);

}  // namespace talemo
