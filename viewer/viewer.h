// TAL_OVL, the viewer: the program body, run on any PC.
#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"

namespace talemo {

// Browses the database named in the command tail; ends through pc.Exit.
int TalOvlMain(Platform& pc, const std::vector<std::string>& args);

}  // namespace talemo
