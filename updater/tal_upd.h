// TAL_UPD, the database updater: turns the database NAME (NAME.NDX with
// NAME.DB, or the packed NAME.DBC) back into its source file NAME.UPD.
#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"

namespace talemo {

// Exit statuses of TAL_UPD.
namespace upd_status {
constexpr int kUpdated = 0;
constexpr int kMissing = 1;       // bad command line, or no index or text file
constexpr int kBadDatabase = 2;   // not a database, a read error, or unpacking failed
constexpr int kWriteFailed = 3;   // the source file could not be written; the old one is kept
constexpr int kShortText = 4;     // written, but the text file is shorter than its index says
constexpr int kUnbuiltEdits = 5;  // the source holds unbuilt edits, and no --force
}  // namespace upd_status

int TalUpdMain(Platform& pc, const std::vector<std::string>& args);

}  // namespace talemo
