// Whether a directory is one that someone other than this user can put a
// name into. A file the user names for output there (an export, a printer
// file) is opened without following a symbolic link at its name: someone
// else may have planted the link to have the user's program write through
// it into the user's own files.
#pragma once

#include <string>

namespace talemo {

// For the directory that holds `path` (a host path; "." when it has no
// "/"): true when others or a group that is not this user's may write it,
// when another user (not root) owns it, or when it cannot be looked at.
[[nodiscard]] bool InSharedDirectory(const std::string& path);

// The open flags to add for such an output file: O_NOFOLLOW in a shared
// directory, else none.
[[nodiscard]] int OutputOpenFlags(const std::string& path);

}  // namespace talemo
