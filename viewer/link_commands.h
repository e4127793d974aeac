// Commands that links arm: a batch file named by the link, or the picture
// program TAL_PIC showing the picture the link names. The next Enter in a
// document window runs the armed command, until a window closes.
#pragma once

#include <string>
#include <string_view>

#include "platform/platform.h"
#include "viewer/document_state.h"
#include "viewer/run_settings.h"
#include "viewer/window_stack.h"

namespace talemo {

// The command a link text (in capitals) arms, or empty when it arms none.
// A link can name a batch file and its arguments, or a picture for
// TAL_PIC, and nothing more: a text that would redirect input or output,
// or whose program word is not a batch file, arms nothing.
std::string LinkCommand(std::string_view link_text);
// Arms LinkCommand(link_text), when there is one.
void ArmLinkCommand(DocumentState& doc, std::string_view link_text);
// Runs PendingCommand on a cleared screen through the command interpreter
// and brings back the screen, the border and the blink state. The command
// stays armed.
void RunPendingCommand(Platform& pc, const RunSettings& run, WindowStack& windows,
                       DocumentState& doc);

}  // namespace talemo
