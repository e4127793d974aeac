// For tests of code that reads and writes database files by DOS name on the
// headless PC: their fixture (WorkDirTest, a fresh current directory each),
// the reports of their runs, and (from tests/common) a full disk.
#pragma once

#include <string>

#include "platform/headless.h"
#include "tests/common/faulty_files.h"
#include "tests/common/scratch_directory.h"

namespace talemo::testing_support {

// Whether a report line of the run holds `part`, and all the lines, for
// the tests of the programs that report in scripted runs.
inline bool AnyReportHas(const HeadlessPc& pc, const std::string& part) {
  for (const std::string& line : pc.Reports())
    if (line.find(part) != std::string::npos) return true;
  return false;
}
inline std::string AllReportsOf(const HeadlessPc& pc) {
  std::string all;
  for (const std::string& line : pc.Reports()) all += line + "\n";
  return all;
}

}  // namespace talemo::testing_support
