// chafa found along the search path and run on the terminal by fork and exec.
#include "picture/chafa_run.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace talemo {

std::string FindOnPath(std::string_view program, std::string_view search_path) {
  std::size_t start = 0;
  while (start <= search_path.size()) {
    std::size_t end = search_path.find(':', start);
    if (end == std::string_view::npos) end = search_path.size();
    std::string_view dir = search_path.substr(start, end - start);
    start = end + 1;
    // An empty entry means the current directory in PATH; a picture program
    // should not pick up a chafa lying next to the database.
    if (dir.empty()) continue;
    std::string candidate(dir);
    candidate += '/';
    candidate += program;
    struct stat st;
    if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
        ::access(candidate.c_str(), X_OK) == 0)
      return candidate;
  }
  return {};
}

std::vector<std::string> ChafaArguments(const std::string& picture, TerminalSize size) {
  const int rows = std::max(1, size.rows - 1);
  const int columns = std::max(1, size.columns);
  return {"--clear",
          "--animate=off",
          "--size=" + std::to_string(columns) + "x" + std::to_string(rows),
          "--",
          picture};
}

int RunChafa(const std::string& chafa, const std::vector<std::string>& arguments, int terminal) {
  std::vector<std::string> words;
  words.push_back(chafa);
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);

  pid_t pid = ::fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    if (::dup2(terminal, STDIN_FILENO) < 0 || ::dup2(terminal, STDOUT_FILENO) < 0) _exit(127);
    ::execvp(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status) == 127 ? -1 : WEXITSTATUS(status);
  return -1;
}

}  // namespace talemo
