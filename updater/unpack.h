// Taking the text file out of the archive file with LHA.EXE, run through
// the command interpreter.
#pragma once

#include <string>

#include "platform/platform.h"

namespace talemo {

// The archiver's command line for the archive file `archive`:
// "LHA.EXE>NUL e /n2 /m /w" + the work drive + " " + the archive.
std::string ArchiverCommandLine(const std::string& work_drive, const std::string& archive);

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

// Extracts the archive. The archiver puts the text file into its current
// directory, so an archive in another directory is extracted there, next
// to the index file where the text file is looked for.
[[nodiscard]] UnpackResult UnpackArchive(Platform& pc, const std::string& work_drive,
                                         const std::string& archive);

}  // namespace talemo
