// LHA.EXE: the archiver that the builder and the updater run through the command interpreter.
#include <cstdio>
#include <string>
#include <vector>

#include "command_line.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  std::vector<std::string> warnings;
  const int code = lha::RunArchiver(args, error, warnings);
  for (const std::string& w : warnings) std::printf("LHA.EXE: %s\n", w.c_str());
  if (code != 0) std::fprintf(stderr, "LHA.EXE: %s\n", error.c_str());
  return code;
}
