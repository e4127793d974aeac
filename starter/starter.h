// TALEMO, the starter: opens a database in the viewer.
#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"

namespace talemo {

// TALEMO [NAME]: NAME defaults to the shipped user guide.
int TalemoMain(Platform& pc, const std::vector<std::string>& args);

}  // namespace talemo
