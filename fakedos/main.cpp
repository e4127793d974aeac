// FAKEDOS: the imitation DOS prompt on the PC of the run.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "fakedos/fake_dos.h"
#include "platform/terminal/host_pc.h"

namespace {

// Either prints the usage text and ends, or makes the host PC, hands it with the argument words to
// FakeDosMain through RunProgram, and returns that call's result as the exit status.
constexpr const char* kUsage =
    "Usage: FAKEDOS [\"PROMPT\"] [EXITWORD] [/v]\n"
    "Clears the screen and shows a DOS prompt (C:\\> unless PROMPT is given; in\n"
    "capitals), echoes what is typed and answers every line with the same\n"
    "DOS-like error message, until the exit word is typed (pelu unless given;\n"
    "compared exactly). Without quotes the whole command line is the exit word.\n"
    "A line that begins with ! is not echoed.\n"
    "\n"
    "  /v         a symbol wanders over the screen\n"
    "  --help     show this text (the whole command line)\n"
    "\n"
    "Exit status: 0 when the exit word is typed, or after --help; 1 when no key\n"
    "can be read (no terminal).\n";

}  // namespace

int main(int argc, char** argv) {
  // Before the screen is taken; "--help" is then no exit word.
  if (argc == 2 && std::string_view(argv[1]) == "--help") {
    // Reached only when --help is the sole argument: "--help /v" makes argc 3 and goes on to the
    // program body.
    std::fputs(kUsage, stdout);
    return 0;
  }
  auto pc = talemo::MakeHostPc(argc, argv);
  // Starts after argv[0], the program's own name; the lambda below refers to this vector rather
  // than copying it.
  std::vector<std::string> args(argv + 1, argv + argc);
  return talemo::RunProgram(
      *pc, [&](talemo::Platform& p) { return talemo::fakedos::FakeDosMain(p, args); });
}
