// FAKEDOS: the imitation DOS prompt on the PC of the run.
#include <string>
#include <vector>

#include "fakedos/fake_dos.h"
#include "platform/terminal/host_pc.h"

int main(int argc, char** argv) {
  auto pc = talemo::MakeHostPc(argc, argv);
  std::vector<std::string> args(argv + 1, argv + argc);
  return talemo::RunProgram(
      *pc, [&](talemo::Platform& p) { return talemo::fakedos::FakeDosMain(p, args); });
}
