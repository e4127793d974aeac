// The viewer's working set: a private directory holding a copy of the
// database's index and key files and its text file under the bare name,
// unpacked from the archive when the database is packed. Removed again
// when the viewer has ended.
#pragma once

#include <string>

#include "platform/platform.h"

namespace talemo {

// Where a database's files are. `stem` is the database name as a DOS name
// (a path may come before it), e.g. DATA\MANUAL.
struct DatabaseFiles {
  std::string stem;
  std::string base;    // the name without its directory, e.g. MANUAL
  bool packed = false; // only NAME.DBC holds the text
  bool has_keys = false;
};

// Finds NAME.NDX and NAME.DB or NAME.DBC. An empty result's message says
// what is missing.
[[nodiscard]] bool LocateDatabase(Platform& pc, const std::string& stem, DatabaseFiles* found,
                                  std::string* message);

// Copies one file to another, through the DOS names; on failure `message`
// names the file and what went wrong.
[[nodiscard]] bool CopyDosFile(Platform& pc, const std::string& from, const std::string& to,
                               std::string* message);

// Fills `directory` with the working set of `db`: BASE.NDX, BASE.KEY and
// the text file BASE. A packed database is unpacked with LHA.EXE.
[[nodiscard]] bool MakeWorkingSet(Platform& pc, const DatabaseFiles& db,
                                  const std::string& directory, std::string* message);

}  // namespace talemo
