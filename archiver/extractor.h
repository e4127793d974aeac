// The extract command: the members asked for (or every member) of an archive into the current
// directory; headers through liblhasa, the lh5 family through our own decoder.
#pragma once

#include <string>
#include <vector>

#include "status.h"

namespace lha {

// A member name is safe to write when it stays below the current directory: not empty, not
// absolute, and without a ".." component ('/' and '\' both count as separators).
[[nodiscard]] bool IsSafeMemberName(const std::string& name);

// Extracts the members of `archive_name` (a DOS name allowed) named in `wanted`, matched in any
// letter case and written under the spelling of `wanted`; with `wanted` empty, every member. Each
// member is written to a temporary file and renamed into place only when its length and CRC-16
// match the header. Every other member is skipped with a line in `warnings`, and nothing else is
// written; a wanted member missing from the archive is a failure. Stops at the first member that
// cannot be extracted.
Status ExtractArchive(const std::string& archive_name, const std::vector<std::string>& wanted,
                      std::vector<std::string>& warnings);

}  // namespace lha
