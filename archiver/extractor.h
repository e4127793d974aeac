// The extract command: every member of an archive into the current directory; headers through
// liblhasa, the lh5 family through our own decoder.
#pragma once

#include <string>

#include "status.h"

namespace lha {

// A member name is safe to write when it stays below the current directory: not empty, not
// absolute, and without a ".." component ('/' and '\' both count as separators).
[[nodiscard]] bool IsSafeMemberName(const std::string& name);

// Extracts all members of `archive_name` (a DOS name allowed). Each member is written to a
// temporary file and renamed into place only when its length and CRC-16 match the header.
// Stops at the first member that cannot be extracted.
Status ExtractArchive(const std::string& archive_name);

}  // namespace lha
