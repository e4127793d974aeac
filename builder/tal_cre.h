// TAL_CRE, the database builder: turns NAME.UPD into NAME.NDX, NAME.DB and
// NAME.KEY (and NAME.DBC when packing is configured).
#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"

namespace talemo {

// Exit statuses of TAL_CRE.
namespace cre_status {
constexpr int kBuilt = 0;
constexpr int kUsage = 1;         // bad command line, or no source file
constexpr int kBuildFailed = 2;   // refused source, a limit, a file that failed
constexpr int kPackFailed = 3;    // built, but the text file stayed unpacked
constexpr int kNotInstalled = 4;  // built, but --install could not put it on the shelf
// TAL_CRE --check: a source without warnings, or with some.
constexpr int kCheckClean = 0;
constexpr int kCheckFound = 1;
constexpr int kCheckUnreadable = 2;  // no source, or one that cannot be read
}  // namespace cre_status

int TalCreMain(Platform& pc, const std::vector<std::string>& args);

}  // namespace talemo
