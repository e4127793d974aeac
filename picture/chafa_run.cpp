// chafa found along the search path and run on the terminal by the
// platform's command interpreter.
#include "picture/chafa_run.h"

#include <algorithm>

namespace talemo {

std::vector<std::string> ChafaArguments(const std::string& picture, TerminalSize size) {
  const int rows = std::max(1, size.rows - 1);
  const int columns = std::max(1, size.columns);
  return {"--clear", "--animate=off",
          "--size=" + std::to_string(columns) + "x" + std::to_string(rows), "--", picture};
}

int RunChafa(CommandInterpreter& shell, const std::string& picture, ControllingTerminal& terminal,
             std::string_view search_path, int* exit_code) {
  ProgramRun how;
  how.search_path = std::string(search_path);
  how.terminal = terminal.Descriptor();
  how.signals_as_found = true;
  return shell.Execute("chafa", ChafaArguments(picture, terminal.Size()), how, exit_code);
}

}  // namespace talemo
