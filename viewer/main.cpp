// TAL_OVL, the viewer: runs the viewer on the PC of this terminal.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal/host_pc.h"
#include "viewer/viewer.h"

namespace {

constexpr const char* kUsage =
    "Usage: TAL_OVL WORK/X/PARAMDIR/TITLE/HOME\n"
    "Shows a Talemo database full-screen: the list of its entries, a document\n"
    "window for each, and nested windows over the text that links open. It is\n"
    "not meant to be started by hand: TALEMO prepares the database files and\n"
    "the start-up file PARAMDIR TALEMO.TMP and starts it. WORK is the stem of\n"
    "WORK.NDX and WORK.KEY and the name of the text file; TITLE is the list's\n"
    "title; bookmarks also go into HOME.NDX. Texts come from TAL_OVL.MSG.\n"
    "\n"
    "  --help     show this text (the whole command line)\n"
    "\n"
    "Exit status: 0 when the viewer ends, or after --help; 1 when TALEMO.TMP,\n"
    "the message file or a file of the database is missing or unreadable.\n";

}  // namespace

int main(int argc, char** argv) {
  // Before the screen is taken: the text stays on the terminal as it is.
  if (argc == 2 && std::string_view(argv[1]) == "--help") {
    std::fputs(kUsage, stdout);
    return 0;
  }
  auto pc = talemo::MakeHostPc(argc, argv);
  std::vector<std::string> args(argv + 1, argv + argc);
  return talemo::RunProgram(*pc, [&](talemo::Platform& p) { return talemo::TalOvlMain(p, args); });
}
