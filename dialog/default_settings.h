// The settings that the shipped TALEMO.CFG gives, for programs that must
// not fall back on all zeros (black on black) when no configuration file
// is found.
#pragma once

#include "dialog/config_file.h"

namespace talemo {

ConfigSettings DefaultSettings();

}  // namespace talemo
