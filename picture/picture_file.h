// Finding the picture file that a link names: a DOS name, usually in
// capitals, for a host file of any letter case.
#pragma once

#include <string>
#include <string_view>

#include "platform/environment.h"

namespace talemo {

// The host path of the picture; false when the name cannot be translated
// or names no plain file (a directory, the null device, nothing).
[[nodiscard]] bool FindPicture(std::string_view dos_name, const Environment& environment,
                               std::string* host_path);

// A name made safe to echo on a terminal: code page 437 glyphs in UTF-8, so
// that no byte of a database becomes a control code.
std::string PrintableName(std::string_view dos_name);

}  // namespace talemo
