// Choosing the PC of a real run: the terminal PC when standard input and
// output are a terminal that curses can drive, else the batch PC.
#include "platform/terminal/host_pc.h"

#include <unistd.h>

#include <string>

#include "platform/terminal/batch_pc.h"
#include "platform/terminal/terminal_pc.h"

namespace talemo {
namespace {

std::string ProgramName(int argc, char** argv) {
  if (argc < 1 || argv[0] == nullptr) return "talemo";
  std::string name = argv[0];
  std::size_t slash = name.rfind('/');
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

}  // namespace

std::unique_ptr<Platform> MakeHostPc(int argc, char** argv) {
  if (isatty(0) && isatty(1)) {
    auto pc = std::make_unique<TerminalPc>();
    if (pc->Start()) return pc;
    std::string program = ProgramName(argc, argv);
    std::string problem = pc->StartProblem();
    if (problem.empty()) problem = "the terminal cannot be used";
    // The program runs without the screen and ends with a clear word when it
    // comes to wait for a key (instead of waiting for ever on a silent
    // terminal).
    auto fallback = std::make_unique<BatchPc>(program);
    fallback->Report(program + ": " + problem +
                     "; the 80 x 25 screen cannot be shown. Set TERM to the terminal's type, "
                     "for example TERM=xterm-256color.");
    return fallback;
  }
  return std::make_unique<BatchPc>(ProgramName(argc, argv));
}

}  // namespace talemo
