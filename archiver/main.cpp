// LHA.EXE: the archiver that the builder and the updater run through the command interpreter.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "command_line.h"

namespace {

// Passes the process arguments to RunArchiver and turns what comes back into console output and an
// exit status. A command line of --help alone is answered with this text before that call, so no
// archive work starts.
constexpr const char* kUsage =
    "Usage: LHA.EXE m /n2 /m ARCHIVE FILE\n"
    "       LHA.EXE e /n2 /m /wDIR ARCHIVE [MEMBER...]\n"
    "The archiver of the Talemo builder and updater. m moves FILE into a new\n"
    "LHA archive ARCHIVE (lh5, level-2 headers) and removes FILE; e extracts the\n"
    "members named (any letter case), or every member, of ARCHIVE into the\n"
    "current directory, skipping each other member with a warning line on\n"
    "standard output. /n2 and /m change nothing; /wDIR names a work directory,\n"
    "which this archiver does not need. A failed command leaves no half file.\n"
    "\n"
    "  --help     show this text\n"
    "\n"
    "Exit status: 0 done, 1 the command failed, 2 a bad command line; a failure\n"
    "is one line on standard error.\n";

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string_view(argv[1]) == "--help") {
    std::fputs(kUsage, stdout);
    return 0;
  }
  // Leaves out the program's own name: for "LHA.EXE e /n2 A.LZH", args holds e, /n2 and A.LZH.
  const std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  std::vector<std::string> warnings;
  const int code = lha::RunArchiver(args, error, warnings);
  // Printed before the code is looked at, so warnings gathered ahead of a failure still reach the
  // user.
  for (const std::string& w : warnings) std::printf("LHA.EXE: %s\n", w.c_str());
  if (code != 0) std::fprintf(stderr, "LHA.EXE: %s\n", error.c_str());
  return code;
}
