// TAL_WEB on the host: always scripted, never a full screen.
#include <csignal>
#include <string>
#include <vector>

#include "platform/command_interpreter.h"
#include "platform/terminal/batch_pc.h"
#include "web/tal_web.h"

int main(int argc, char** argv) {
  talemo::BatchPc pc("TAL_WEB");
  std::vector<std::string> args(argv + 1, argv + argc);
  const int status =
      talemo::RunProgram(pc, [&](talemo::Platform& p) { return talemo::TalWebMain(p, args); });
  // A termination signal held while a packed text lay in the temporary
  // directory ends us the same way, now that the directory is gone.
  if (int sig = pc.shell().TerminationSignal()) {
    std::signal(sig, SIG_DFL);
    std::raise(sig);
  }
  return status;
}
