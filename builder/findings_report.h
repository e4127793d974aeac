// The one way the checker's findings reach the user, for --check and for
// builds alike: in a scripted run every warning as a line on standard
// error in the form compilers use (NAME.UPD:LINE: warning: ...), then a
// line with the counts; on a terminal the counts in a box that stays on
// the screen and the whole list in NAME.LOG beside the source.
#pragma once

#include "builder/build_state.h"
#include "builder/source_check.h"

namespace talemo {

// The warning lines of `check` and its summary line.
std::vector<std::string> FindingLines(const BuildRun& run, const SourceCheck& check);

// Reports the findings as the run's kind asks. On a terminal NAME.LOG is
// written when there is anything to say and removed (an old one would
// tell of another source) when there is not; a log that cannot be
// written is said in the box.
void ReportFindings(BuildRun& run, const SourceCheck& check);

}  // namespace talemo
