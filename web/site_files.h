// The files of the site in its directory. A file that is already there
// with the same bytes is left alone; one with other bytes is replaced only
// when the user said --force, and otherwise refused and named. Each file
// is written beside its place and renamed into it when complete, so a
// failed write never leaves half a page where a whole one was.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_files.h"

namespace talemo {

class SiteFiles {
 public:
  SiteFiles(DosFiles& files, std::string directory, bool force);

  // Makes the directory and its missing parents. False, with `problem`
  // set, when it cannot be made or is no directory.
  [[nodiscard]] bool MakeDirectory();
  // Writes the file `name` (a plain name, no directory). False after the
  // first failure, which `problem` names; later writes do nothing.
  bool Write(std::string_view name, std::string_view content);

  [[nodiscard]] const std::string& directory() const { return directory_; }
  [[nodiscard]] int written() const { return written_; }
  [[nodiscard]] int unchanged() const { return unchanged_; }
  [[nodiscard]] const std::vector<std::string>& refused() const { return refused_; }
  [[nodiscard]] const std::string& problem() const { return problem_; }

 private:
  bool Fail(std::string problem);
  // True when `path` holds exactly `content`; false when it differs or is
  // missing (`exists` tells which).
  bool Holds(const std::string& path, std::string_view content, bool* exists);

  DosFiles& files_;
  std::string directory_;
  bool force_;
  int written_ = 0;
  int unchanged_ = 0;
  std::vector<std::string> refused_;
  std::string problem_;
};

}  // namespace talemo
