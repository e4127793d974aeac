// The help screen and the one-line prompt dialog that every viewer window
// uses.
#pragma once

#include <string>

#include "viewer/viewer_state.h"

namespace talemo {

// Shows the help lines of the calling window (chosen by Level) over a
// backdrop, with date, running clock and the two information lines, until
// a key or a click; at level 4 (top-level document) a click on one of the
// command lines runs that command through DocKey afterwards.
void ShowHelp(Viewer& v);

// Asks for one line of text in a box of `PromptWidth` columns titled
// `PromptText`; returns it without leading and trailing blanks (empty
// after Esc).
std::string AskText(Viewer& v, const std::string& PromptText, int PromptWidth);

}  // namespace talemo
