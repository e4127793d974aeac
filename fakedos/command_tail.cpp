// FAKEDOS's command line: the wandering switch, the quoted prompt and the
// exit word.
#include "fakedos/fake_dos.h"
#include "platform/capitals.h"

namespace talemo::fakedos {

Settings ReadCommandTail(std::string_view tail, std::string_view default_exit_word) {
  Settings s;
  s.exit_word = std::string(default_exit_word);
  tail = tail.substr(0, kLongestText);
  while (!tail.empty() && tail.front() == ' ') tail.remove_prefix(1);

  // "/v" anywhere: the switch and all after it go, and so does the blank
  // that separates it from the rest. Only a blank is taken: the byte before
  // the switch can be the last letter of the exit word ("secret/v").
  if (std::size_t v = tail.find("/v"); v != std::string_view::npos) {
    s.wandering = true;
    if (v > 0 && tail[v - 1] == ' ') --v;
    tail = tail.substr(0, v);
  }
  if (tail.empty()) return s;

  std::size_t open = tail.find('"');
  std::size_t close = open == std::string_view::npos ? open : tail.find('"', open + 1);
  if (close == std::string_view::npos) {
    // No quotes, or an unclosed one: the whole tail is the exit word.
    s.exit_word = std::string(tail);
    return s;
  }
  s.prompt = Capitals(tail.substr(open + 1, close - open - 1));
  std::string word;
  for (char c : tail.substr(close + 1)) {
    if (c != ' ') word.push_back(c);
  }
  if (!word.empty()) s.exit_word = word;
  return s;
}

}  // namespace talemo::fakedos
