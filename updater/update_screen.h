// What only the updater draws: the unpack box and the plain notice of a
// missing file. Its main window, title list and message box are the
// builder's (authoring/database_screen.h).
#pragma once

#include <string_view>

#include "authoring/database_screen.h"
#include "platform/platform.h"

namespace talemo {

// The box with `text` centred around column 40 while the archive is
// unpacked; the border takes `border_colour` before the text is written.
void ShowUnpackBox(Platform& pc, DatabaseScreen& screen, std::string_view text, int border_colour);

// A cleared screen, the bell, and the file name with "?" on row 1; the
// cursor waits on row 2.
void ShowFileQuery(Platform& pc, std::string_view file_name);

}  // namespace talemo
