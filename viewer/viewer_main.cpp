// TAL_OVL's start-up: command tail, parameters, messages, database files,
// the list screen; then the main loop until Esc.
#include <string>
#include <vector>

#include "dialog/file_notice.h"
#include "dialog/message_table.h"
#include "dialog/mouse_services.h"
#include "dialog/screen_stack.h"
#include "primitives/adapter_cursor.h"
#include "viewer/history.h"
#include "viewer/index_list.h"
#include "viewer/list_screen.h"
#include "viewer/redraw_stack.h"
#include "viewer/screen_fit.h"
#include "viewer/startup.h"
#include "viewer/topic.h"
#include "viewer/viewer.h"
#include "viewer/viewer_loop.h"
#include "viewer/viewer_state.h"

namespace talemo {

int TalOvlMain(Platform& pc, const std::vector<std::string>& args) {
  Viewer v(pc);
  // A reader leaves the terminal as a pager does: the shell's lines above
  // the prompt, not the viewer's last screen.
  pc.SetLeavesLastScreen(false);
  MouseReset(pc, v.windows.mouse);
  TakeCommandTail(v.run, args);
  ReadStartupFile(v.pc, v.run);
  FitViewerScreen(v.pc, v.run.params, v.windows);
  v.windows.IdleCountdown = 60 * v.run.params.IdleMinutes;
  v.doc.FirstColumn = 1;
  const std::string messages = LoadMessages(pc, v.run.messages, "TAL_OVL.MSG");
  OpenDatabase(v.pc, v.run, v.db);
  LoadHistory(v.pc, v.run, v.db.EntryCount, v.finding);
  // The screen the viewer found stays at the bottom of the stack for good.
  v.windows.Start(pc);
  v.list.HighlightRow = 2;
  v.list.CurrentEntry = 1;
  DrawListScreen(v.pc, v.run, v.windows, v.db);
  DrawList(v.pc, v.run, v.windows, v.db, v.list, v.search);
  for (int n = 1; n <= 14; ++n) {
    if (v.run.messages[n].size() <= msg::kHelpWidth) continue;
    v.run.messages[n].resize(msg::kHelpWidth);
    pc.Report(LineWarning(messages, n,
                          "message " + std::to_string(n) + " is cut to " +
                              std::to_string(msg::kHelpWidth) +
                              " characters, the help boxes' width"));
  }
  // The help screen's free line shows what fits its box.
  if (v.run.messages[msg::kReaderKeys].size() > msg::kReaderKeysWidth) {
    pc.Report(LineWarning(messages, msg::kReaderKeys,
                          "message " + std::to_string(msg::kReaderKeys) + " is shown cut to " +
                              std::to_string(msg::kReaderKeysWidth) +
                              " characters, the help screen's free line"));
  }
  HideCursor(pc);
  if (PickAtStart(v.pc, v.run, v.windows, [&] {
        RedrawStack(v.pc, v.run, v.windows, v.db, v.list, v.doc, v.nested, v.search);
      }))
    return 0;
  OpenTopic(v);
  ViewerLoop(v);
  return 0;
}

}  // namespace talemo
