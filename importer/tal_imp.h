// TAL_IMP: Markdown files or manual pages to a database source NAME.UPD
// (and a TALEMO.CFG for it), which TAL_CRE then builds.
#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"

namespace talemo {

// Exit statuses of TAL_IMP.
namespace imp_status {
constexpr int kWritten = 0;
constexpr int kBadInput = 1;     // bad command line, or an input that cannot be read
constexpr int kWriteFailed = 2;  // NAME.UPD or TALEMO.CFG could not be written
constexpr int kBuildFailed = 3;  // written, but --build's TAL_CRE failed
}  // namespace imp_status

int TalImpMain(Platform& pc, const std::vector<std::string>& args);

}  // namespace talemo
