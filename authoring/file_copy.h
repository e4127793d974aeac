// Copying a file through the DOS names, for the programs that put files
// of a database somewhere else: the starter's working set and the shelf.
#pragma once

#include <string>

#include "platform/platform.h"

namespace talemo {

// Copies `from` into `to`, made anew (truncated when it exists). On failure
// `message` names the file and what went wrong; a termination signal that
// the program holds stops the copy ("interrupted by signal N").
[[nodiscard]] bool CopyDosFile(Platform& pc, const std::string& from, const std::string& to,
                               std::string* message);

// Makes the directory `path` (a host path) and those above it that are
// missing; a DOS error code, 0 when all are there.
[[nodiscard]] int MakeDirectories(Platform& pc, const std::string& path);

}  // namespace talemo
