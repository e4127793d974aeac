// TAL_IMP on the host: always scripted, never a full screen.
#include <csignal>
#include <string>
#include <vector>

#include "importer/tal_imp.h"
#include "platform/command_interpreter.h"
#include "platform/terminal/batch_pc.h"

int main(int argc, char** argv) {
  talemo::BatchPc pc("TAL_IMP");
  std::vector<std::string> args(argv + 1, argv + argc);
  const int status =
      talemo::RunProgram(pc, [&](talemo::Platform& p) { return talemo::TalImpMain(p, args); });
  // A termination signal held while man ran ends us the same way, now that
  // the work directory is gone.
  if (int sig = pc.shell().TerminationSignal()) {
    std::signal(sig, SIG_DFL);
    std::raise(sig);
  }
  return status;
}
