// Line splitting of DOS text files.
#include "dialog/text_lines.h"

namespace talemo {

std::vector<std::string> SplitTextLines(std::string_view content) {
  if (std::size_t eof = content.find('\x1A'); eof != std::string_view::npos) {
    content = content.substr(0, eof);
  }
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t i = 0; i < content.size(); ++i) {
    char c = content[i];
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < content.size() && content[i + 1] == '\n') ++i;
      lines.push_back(std::move(line));
      // A moved-from string has no specified content, so the line is cleared before the next one
      // is gathered in it.
      line.clear();
    } else {
      line.push_back(c);
    }
  }
  if (!line.empty() || lines.empty()) lines.push_back(std::move(line));
  return lines;
}

int EndMarkLineBeforeText(std::string_view content) {
  const std::size_t eof = content.find('\x1A');
  if (eof == std::string_view::npos ||
      content.find_first_not_of("\x1A\r\n", eof) == std::string_view::npos)
    return 0;
  const std::string_view before = content.substr(0, eof);
  const bool line_ended = !before.empty() && (before.back() == '\r' || before.back() == '\n');
  // A terminator right before the Ctrl-Z puts it on a line of its own: "a", CR LF, Ctrl-Z gives 1
  // + 1 = 2, while "a", Ctrl-Z gives 1. With nothing before it the splitter's one empty line gives
  // 1.
  return static_cast<int>(SplitTextLines(before).size()) + (line_ended ? 1 : 0);
}

}  // namespace talemo
