// The viewer's working set: a private directory holding the database's
// index (a link to it where the user can write it, else a copy, as the
// viewer writes bookmarks into it), its key file and NAME.CHR when there
// are ones (links), and its text file under the bare name: a symbolic
// link to NAME.DB,
// or to the text unpacked from NAME.DBC into the unpack cache, with a copy
// only where no link can be made. Removed again when the viewer has ended.
#pragma once

#include <cstdint>
#include <string>

#include "database/database_opening.h"
#include "platform/platform.h"

namespace talemo {

// CopyDosFile for the working set: a held termination signal stops it with
// a message that says the work directory goes.
[[nodiscard]] bool CopyWorkFile(Platform& pc, const std::string& from, const std::string& to,
                                std::string* message);

// Whether a termination signal is held; `message` then says that the work
// directory goes.
[[nodiscard]] bool Interrupted(Platform& pc, std::string* message);

// Whether the file `name` opens for writing.
[[nodiscard]] bool CanWrite(Platform& pc, const std::string& name);

// A symbolic link `to` pointing at `from`, or a copy where the file system
// makes no link.
[[nodiscard]] bool LinkOrCopy(Platform& pc, const std::string& from, const std::string& to,
                              std::string* message);

// The host file that holds the text of `db`: NAME.DB, or for a packed
// database the unpack cache's entry, unpacked there first when needed.
// False when there is none; `message` then says why (empty when the cache
// cannot serve, which the caller says in its own words).
[[nodiscard]] bool DatabaseText(Platform& pc, const DatabaseFiles& db, int cache_mb,
                                std::string* text, std::string* message);

// Fills `directory` with the working set of `db`: BASE.NDX, BASE.KEY and
// the text file BASE. A packed database's text comes from the unpack cache
// (`cache_mb` MB at most, 0 for none), unpacked there with LHA.EXE first
// when the cache does not hold it yet; members of the archive other than
// the text file are named as skipped and never unpacked.
[[nodiscard]] bool MakeWorkingSet(Platform& pc, const DatabaseFiles& db,
                                  const std::string& directory, int cache_mb, std::string* message);

}  // namespace talemo
