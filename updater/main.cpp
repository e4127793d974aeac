// TAL_UPD, the database updater: runs the updater on the PC of this terminal.
#include <string>
#include <vector>

#include "platform/terminal/host_pc.h"
#include "updater/tal_upd.h"

int main(int argc, char** argv) {
  auto pc = talemo::MakeHostPc(argc, argv);
  std::vector<std::string> args(argv + 1, argv + argc);
  return talemo::RunProgram(*pc, [&](talemo::Platform& p) { return talemo::TalUpdMain(p, args); });
}
