// Batch-file and picture commands armed by links, and running them.
#include "viewer/link_commands.h"

#include "dialog/mymouse.h"
#include "dialog/talinter.h"
#include "dialog/talopt.h"
#include "platform/command_line.h"
#include "primitives/video.h"
#include "viewer/doc_page.h"

namespace talemo {
namespace {

bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// Characters that would let a link text send a command's input or output
// somewhere (or, for a real DOS, pipe it into another program).
bool Redirects(std::string_view text) { return text.find_first_of("<>|") != std::string::npos; }

}  // namespace

std::string LinkCommand(std::string_view link_text) {
  if (Redirects(link_text)) return {};
  if (link_text.find(".BAT") != std::string_view::npos) {
    const CommandLine line = ParseCommandLine(link_text);
    if (!EndsWith(line.program, ".BAT")) return {};
    return std::string(link_text);
  }
  if (link_text.find(".PI") != std::string_view::npos ||
      link_text.find(".GIF") != std::string_view::npos) {
    return "TAL_PIC>NUL " + std::string(link_text);
  }
  return {};
}

void ArmLinkCommand(Viewer& v, std::string_view link_text) {
  std::string command = LinkCommand(link_text);
  if (command.empty()) return;
  v.CommandPending = true;
  v.PendingCommand = std::move(command);
}

void RunPendingCommand(Viewer& v) {
  MouseCursorOff(v.pc);
  PushScreen(v.pc, v.screens, v.Level);
  SetBorderColor(v.pc, 0);
  ScrollRegion(v.pc, 1, 1, 80, 25, 0, 7, 1, 0);
  v.pc.video().SetCursorPosition(0, 0);
  int exit_code = 0;
  const int error = v.pc.shell().Run(v.PendingCommand, &exit_code);
  // The program may have switched the blink bit.
  BlinkOn(v.pc);
  PopScreen(v.pc, v.screens, v.Level);
  SetBorderColor(v.pc, v.params.DocBorder);
  // A command that could not be started is not passed over in silence.
  if (error != 0) NotFoundSignal(v);
}

}  // namespace talemo
