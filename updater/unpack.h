// Taking the text file out of the archive file with LHA.EXE, run through
// the command interpreter with a list of arguments, so that no name can
// change what runs.
#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"

namespace talemo {

// The archiver's arguments for taking the member `member` out of the
// archive file `archive`: e /n2 /m /w + the work drive, the archive and the
// member. Its standard output goes to the null device.
std::vector<std::string> ArchiverArguments(const std::string& work_drive,
                                           const std::string& archive, const std::string& member);

// The directory part of a DOS name ("" for none; "\" and "X:" kept as they
// stand) and the name without it.
struct SplitName {
  std::string directory, file;
};
SplitName SplitDosName(const std::string& name);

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
