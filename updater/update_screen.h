// What the updater draws: its main window with the scrolling title list,
// the unpack box and the closing message box, in the colours of
// TALEMO.CFG; and the plain notice of a missing file.
#pragma once

#include <string>
#include <string_view>

#include "dialog/talwdw.h"
#include "platform/platform.h"

namespace talemo {

struct UpdateScreen {
  int ask = 0;  // boxes: F_ASK on B_ASK
  int dbw = 0;  // main window: F_DBW on B_DBW
  int com = 0;  // titles: F_COM on B_DBW
  int row = 3;  // the row of the last title shown
  CellBuffer cells{};
};

// The main window, rows 3 to 20 and columns 6 to 75, with `title` in its
// top edge.
void DrawMainWindow(Platform& pc, UpdateScreen& screen, std::string title);

// Shows the next title at column 7, below the last one; once row 19 is
// used the list scrolls up by a line.
void ShowTitle(Platform& pc, UpdateScreen& screen, std::string_view title);

// The box with `text` centred around column 40 while the archive is
// unpacked; the border takes `border_colour` before the text is written.
void ShowUnpackBox(Platform& pc, UpdateScreen& screen, std::string_view text,
                   int border_colour);

// The message box of rows 10 to 12, four columns wider than `text`.
void ShowMessageBox(Platform& pc, UpdateScreen& screen, std::string_view text);

// A cleared screen, the bell, and the file name with "?" on row 1; the
// cursor waits on row 2.
void ShowFileQuery(Platform& pc, std::string_view file_name);

}  // namespace talemo
