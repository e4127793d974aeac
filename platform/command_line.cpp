// Parsing of DOS command lines.
#include "platform/command_line.h"

namespace talemo {

CommandLine ParseCommandLine(std::string_view line) {
  CommandLine out;
  enum class Next { kWord, kOutput, kInput } next = Next::kWord;
  std::string word;
  bool have_word = false;

  auto finish = [&] {
    if (!have_word) return;
    switch (next) {
      case Next::kOutput: out.output = word; break;
      case Next::kInput: out.input = word; break;
      case Next::kWord:
        if (out.program.empty() && out.arguments.empty()) {
          out.program = word;
        } else {
          out.arguments.push_back(word);
        }
    }
    next = Next::kWord;
    word.clear();
    have_word = false;
  };

  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    if (quoted) {
      if (c == '"') {
        quoted = false;
      } else {
        word.push_back(c);
      }
      continue;
    }
    if (c == '"') {
      quoted = true;
      have_word = true;
    } else if (c == ' ' || c == '\t') {
      finish();
    } else if (c == '>' || c == '<') {
      finish();
      if (c == '>') {
        out.append_output = i + 1 < line.size() && line[i + 1] == '>';
        if (out.append_output) ++i;
        next = Next::kOutput;
      } else {
        next = Next::kInput;
      }
    } else {
      word.push_back(c);
      have_word = true;
    }
  }
  finish();
  return out;
}

}  // namespace talemo
