// The builder's screen: the main window, message boxes, the measuring
// display, the scrolling title list and the description box. In a
// scripted run nothing is drawn; progress goes to the report instead.
#pragma once

#include <string>
#include <string_view>

#include "builder/build_state.h"

namespace talemo {

void DrawMainWindow(BuildRun& run);
// A box at rows 10 to 12 just wide enough for `text`, with the text in it.
void ShowMessageBox(BuildRun& run, std::string_view text);
// The box with `label` and the database's file with `extension`: the DOS
// name on the screen, the path as typed in a scripted run's report.
void ShowFileBox(BuildRun& run, std::string_view label, std::string_view extension);
// The measuring box with message 23, and the longest length so far in it.
void ShowMeasuringBox(BuildRun& run);
void ShowLongest(BuildRun& run, int64_t length);
// The next title in the list, scrolling the list once row 19 is used.
void ShowTitle(BuildRun& run, std::string_view title);
// The description typed by the user (Enter), or empty (Esc, or a key that
// ends the field); without leading and trailing spaces.
std::string AskDescription(BuildRun& run);
// A progress line of a scripted run: `line` in code page 437, then
// `shown`, text already safe for a report (a file name as Shown gives it).
void Progress(BuildRun& run, std::string_view line, std::string_view shown = {});
// Tells why the build stopped: a report line, and on the terminal a beep
// and a box that stays until a key is pressed.
void ShowFailure(BuildRun& run, std::string_view problem);

}  // namespace talemo
