// Taking the text file out of the archive file with LHA.EXE.
#pragma once

#include <string>

#include "database/database_opening.h"
#include "platform/platform.h"

namespace talemo {

struct UnpackResult {
  bool ok = false;
  std::string problem;  // what failed, when not ok
};

// Extracts the text file `text` (its name without the directory is the
// member asked for) and nothing else. The archiver puts it into its current
// directory, so an archive in another directory is extracted there, next
// to the index file where the text file is looked for.
[[nodiscard]] UnpackResult UnpackArchive(Platform& pc, const std::string& work_drive,
                                         const std::string& archive, const std::string& text);

}  // namespace talemo
