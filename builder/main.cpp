// TAL_CRE on the host PC.
#include "builder/tal_cre.h"
#include "platform/terminal/host_pc.h"

// Passes the arguments after the program name to TalCreMain through RunProgram, whose result
// becomes the exit status.
int main(int argc, char** argv) {
  auto pc = talemo::MakeHostPc(argc, argv);
  std::vector<std::string> args(argv + 1, argv + argc);
  return talemo::RunProgram(*pc, [&](talemo::Platform& p) { return talemo::TalCreMain(p, args); });
}
