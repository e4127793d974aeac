// TALEMO, the starter. It draws no screen of its own, so it runs on the
// batch PC and leaves the terminal to the viewer.
#include <csignal>
#include <string>
#include <vector>

#include "platform/command_interpreter.h"
#include "platform/terminal/batch_pc.h"
#include "starter/starter.h"

int main(int argc, char** argv) {
  talemo::BatchPc pc("TALEMO");
  std::vector<std::string> args(argv + 1, argv + argc);
  int status =
      talemo::RunProgram(pc, [&](talemo::Platform& p) { return talemo::TalemoMain(p, args); });
  // A termination signal that reached us or the viewer ends us the same
  // way, now that the work directory is gone.
  if (int sig = pc.shell().TerminationSignal()) {
    std::signal(sig, SIG_DFL);
    std::raise(sig);
  }
  return status;
}
