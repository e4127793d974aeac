// The user's old source file before the new one takes its place: kept as
// NAME.BAK (one generation, replaced by each run), and looked at for edits
// that were made after the last build and so never reached the database.
#pragma once

#include <string>

#include "database/record_files.h"
#include "platform/dos_files.h"

namespace talemo {

struct OldSource {
  bool kept = false;           // there was one, and NAME.BAK now holds it
  bool unbuilt_edits = false;  // newer than the index and not what it holds
};

// Copies `source` to `backup` with its date and time, through `backup_work`
// and a rename, so that a copy cut short never replaces an older backup.
// When `source` does not exist nothing happens and `old` says so.
// `new_source` is the complete new source file, which `source` is compared
// with when it is newer than `index`.
[[nodiscard]] DbResult KeepOldSource(DosFiles& files, const std::string& source,
                                     const std::string& backup, const std::string& backup_work,
                                     const std::string& index, const std::string& new_source,
                                     OldSource* old);

// What the closing message adds about the old source ("" when none was
// there).
std::string OldSourceNote(const OldSource& old, const std::string& source, const std::string& index,
                          const std::string& backup);

}  // namespace talemo
