// Batch-file and picture commands armed by links, and running them.
#include "viewer/link_commands.h"

#include "database/link_rules.h"
#include "dialog/border_colour.h"
#include "dialog/mouse_services.h"
#include "dialog/screen_stack.h"
#include "dialog/scroll_region.h"
#include "primitives/adapter_cursor.h"
#include "viewer/window_text.h"

namespace talemo {

std::string LinkCommand(std::string_view link_text) {
  switch (KindOfLink(link_text)) {
    case LinkKind::kBatch: return std::string(link_text);
    case LinkKind::kPicture: return "TAL_PIC>NUL " + std::string(link_text);
    case LinkKind::kPlain: break;
  }
  return {};
}

void ArmLinkCommand(DocumentState& doc, std::string_view link_text) {
  std::string command = LinkCommand(link_text);
  if (command.empty()) return;
  doc.CommandPending = true;
  doc.PendingCommand = std::move(command);
}

void RunPendingCommand(Platform& pc, const RunSettings& run, WindowStack& windows,
                       DocumentState& doc) {
  MouseCursorOff(pc);
  int error = 0;
  {
    const WindowStack::Scope window(windows, pc);
    SetBorderColor(pc, 0);
    ScrollRegion(pc, /*top=*/1, /*left=*/1, /*width=*/windows.screen.C,
                 /*height=*/windows.screen.R,
                 /*lines=*/0,
                 /*attribute=*/7, /*direction=*/1, /*mouse_flag=*/0);
    pc.video().SetCursorPosition(0, 0);
    int exit_code = 0;
    error = pc.shell().Run(doc.PendingCommand, &exit_code);
    // The program may have switched the blink bit.
    BlinkOn(pc);
  }
  SetBorderColor(pc, run.params.DocBorder);
  // A command that could not be started is not passed over in silence.
  if (error != 0) NotFoundSignal(pc, run.params);
}

}  // namespace talemo
