// Choosing the PC of a real run: the terminal PC when standard input and
// output are a terminal that curses can drive, else the batch PC.
#include "platform/terminal/host_pc.h"

#include <unistd.h>

#include "platform/terminal/batch_pc.h"
#include "platform/terminal/terminal_pc.h"

namespace talemo {

std::unique_ptr<Platform> MakeHostPc(int, char**) {
  if (isatty(0) && isatty(1)) {
    auto pc = std::make_unique<TerminalPc>();
    if (pc->Start()) return pc;
  }
  return std::make_unique<BatchPc>();
}

}  // namespace talemo
