// TAL_WEB on the host: always scripted, never a full screen.
#include <string>
#include <vector>

#include "platform/terminal/batch_pc.h"
#include "web/tal_web.h"

int main(int argc, char** argv) {
  talemo::BatchPc pc("TAL_WEB");
  std::vector<std::string> args(argv + 1, argv + argc);
  return talemo::RunProgram(pc, [&](talemo::Platform& p) { return talemo::TalWebMain(p, args); });
}
