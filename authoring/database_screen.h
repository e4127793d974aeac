// The screen that the builder and the updater share: the main window, the
// message box of rows 10 to 12 and the scrolling title list, in the
// colours that TALEMO.CFG gives them.
#pragma once

#include <string>
#include <string_view>

#include "dialog/config_file.h"
#include "dialog/window.h"
#include "platform/platform.h"

namespace talemo {

struct DatabaseScreen {
  int ask = 0;  // boxes: F_ASK on B_ASK
  int dbw = 0;  // main window: F_DBW on B_DBW
  int com = 0;  // titles: F_COM on B_DBW
  int row = 3;  // the row of the last title shown
  CellBuffer cells{};
};

// The ASK, DBW and COM attributes from the configuration.
void MakeScreenColours(DatabaseScreen& screen, const ConfigSettings& config);

// The main window, rows 3 to 20 and columns 6 to 75, with `title` in its
// top edge.
void DrawMainWindow(Platform& pc, DatabaseScreen& screen, std::string title);

// An empty box of rows 10 to 12, `width` columns wide, its left column 41
// minus half the width; the left column is the result.
int DrawCentredBox(Platform& pc, DatabaseScreen& screen, int width);

// The message box four columns wider than `text`, with the text in it two
// columns right of its left edge.
void ShowMessageBox(Platform& pc, DatabaseScreen& screen, std::string_view text);

// The next title at column 7, below the last one, cut or filled to 68
// characters; once row 19 is used the list scrolls up by a line.
void ShowTitle(Platform& pc, DatabaseScreen& screen, std::string_view title);

}  // namespace talemo
