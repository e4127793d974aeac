// LHA.EXE: the archiver that the builder and the updater run through the command interpreter.
#include <cstdio>
#include <string>
#include <vector>

#include "command_line.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  const int code = lha::RunArchiver(args, error);
  if (code != 0) std::fprintf(stderr, "LHA.EXE: %s\n", error.c_str());
  return code;
}
