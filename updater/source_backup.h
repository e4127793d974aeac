// The user's old source file before the new one takes its place: looked at
// for edits that were made after the last build and so never reached the
// database, and kept as NAME.BAK; a NAME.BAK that itself holds such edits
// is never replaced, the next free NAME.BA1 to NAME.BA9 takes the copy.
#pragma once

#include <string>
#include <vector>

#include "database/record_files.h"
#include "platform/dos_files.h"

namespace talemo {

// The files around the old source, each by its DOS name and, beside it,
// as messages show it.
struct BackupFiles {
  std::string source, source_shown;
  std::string index, index_shown;
  std::vector<std::string> backups, backups_shown;  // NAME.BAK, then NAME.BA1 to NAME.BA9
  std::string work;                                 // NAME.BA$, the copy while it is made
};

// The extensions of the backups, in the order they are taken.
std::vector<std::string> BackupExtensions();

struct OldSource {
  bool exists = false;         // there is an old source (a plain file)
  bool unbuilt_edits = false;  // newer than the index and not what it holds
  bool kept = false;           // and a backup now holds it
  std::string backup_shown;    // that backup, as messages show it
};

// Whether `file` holds edits that were never built: it is newer than
// `index` and its bytes are not those of `new_source`, the complete source
// the database gives now. A file that cannot be read holds none.
[[nodiscard]] bool HoldsUnbuiltEdits(DosFiles& files, const std::string& file,
                                     const std::string& index, const std::string& new_source);

// Looks at the old source: whether there is one and whether it holds
// unbuilt edits. Nothing is written.
[[nodiscard]] OldSource ExamineOldSource(DosFiles& files, const BackupFiles& names,
                                         const std::string& new_source);

// Copies the old source, with its date and time, to the first backup that
// does not hold unbuilt edits itself, through `work` and a rename, so that
// a copy cut short never replaces an older backup. Fails, changing no
// backup, when every one of them holds unbuilt edits.
[[nodiscard]] DbResult KeepOldSource(DosFiles& files, const BackupFiles& names,
                                     const std::string& new_source, OldSource* old);

// What the closing message adds about the old source ("" when none was
// kept).
std::string OldSourceNote(const OldSource& old, const BackupFiles& names);

}  // namespace talemo
