// For tests of code that reads and writes database files by DOS name on the
// headless PC: their fixture (WorkDirTest, a fresh current directory each),
// the reports of their runs, and a full disk.
#pragma once

#include <algorithm>
#include <string>

#include "platform/headless.h"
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

// A disk that takes only `room` more bytes: writes beyond it come back
// short, as on a full disk.
class FullDisk : public ForwardingDosFiles {
 public:
  FullDisk(DosFiles& target, std::size_t room) : ForwardingDosFiles(target), room_(room) {}
  int Write(DosHandle h, const void* b, std::size_t c, std::size_t* d) override {
    std::size_t n = std::min(c, room_);
    room_ -= n;
    return target_.Write(h, b, n, d);
  }

 private:
  std::size_t room_;
};

}  // namespace talemo::testing_support
