// A DOS command line taken apart: the program word, its arguments and the
// redirections. Nothing in a line can do more than name these.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace talemo {

struct CommandLine {
  std::string program;  // as written, e.g. LHA.EXE or C:\BIN\TOOL
  std::vector<std::string> arguments;
  std::string output;          // ">FILE" target, empty for none
  bool append_output = false;  // ">>FILE"
  std::string input;           // "<FILE" source, empty for none
};

// Splits at blanks and tabs; a double-quoted run keeps its blanks (the
// quotes are removed); ">" / ">>" / "<" start a redirection wherever they
// stand, also glued to the word before (LHA.EXE>NUL), and take the next
// word as the file. An empty program word means an empty line.
CommandLine ParseCommandLine(std::string_view line);

}  // namespace talemo
