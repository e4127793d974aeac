// The shared-directory rule for the files a user names for output.
#include "platform/shared_directory.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace talemo {

bool InSharedDirectory(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  // For "/out" the slash is at 0 and substr would give an empty name, so the root is named
  // outright.
  const std::string directory = slash == std::string::npos ? std::string(".")
                                : slash == 0               ? "/"
                                                           : path.substr(0, slash);
  struct stat st {};
  if (::stat(directory.c_str(), &st) != 0) return true;
  if ((st.st_mode & S_IWOTH) != 0) return true;
  // Only the effective group counts as the user's own; a directory writable by one of the user's
  // supplementary groups is still shared.
  if ((st.st_mode & S_IWGRP) != 0 && st.st_gid != ::getegid()) return true;
  return st.st_uid != ::geteuid() && st.st_uid != 0;
}

// With O_NOFOLLOW, open fails when the path's last name is a symbolic link; 0 changes nothing when
// or-ed into other flags.
int OutputOpenFlags(const std::string& path) { return InSharedDirectory(path) ? O_NOFOLLOW : 0; }

}  // namespace talemo
