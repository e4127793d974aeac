// Parsing of DOS command lines.
#include "platform/command_line.h"

namespace talemo {

namespace {

// Takes the words of a command line as they end, each to the place that
// the redirection before it (if any) gives it.
class WordTaker {
 public:
  enum class Next { kWord, kOutput, kInput };

  explicit WordTaker(CommandLine* out) : out_(out) {}

  void Add(char c) {
    word_.push_back(c);
    have_word_ = true;
  }
  // A quoted run makes a word, an empty one too.
  void Quote() { have_word_ = true; }
  // A redirection ends the word before it; the next word is its file.
  void Redirect(Next next) {
    Finish();
    next_ = next;
  }
  void Finish() {
    if (!have_word_) return;
    switch (next_) {
      case Next::kOutput: out_->output = word_; break;
      case Next::kInput: out_->input = word_; break;
      case Next::kWord:
        if (out_->program.empty() && out_->arguments.empty()) {
          out_->program = word_;
        } else {
          out_->arguments.push_back(word_);
        }
    }
    next_ = Next::kWord;
    word_.clear();
    have_word_ = false;
  }

 private:
  CommandLine* out_;
  Next next_ = Next::kWord;
  std::string word_;
  bool have_word_ = false;
};

}  // namespace

CommandLine ParseCommandLine(std::string_view line) {
  CommandLine out;
  WordTaker words(&out);
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    if (quoted) {
      if (c == '"') {
        quoted = false;
      } else {
        words.Add(c);
      }
      continue;
    }
    if (c == '"') {
      quoted = true;
      words.Quote();
    } else if (c == ' ' || c == '\t') {
      words.Finish();
    } else if (c == '>') {
      words.Redirect(WordTaker::Next::kOutput);
      out.append_output = i + 1 < line.size() && line[i + 1] == '>';
      if (out.append_output) ++i;
    } else if (c == '<') {
      words.Redirect(WordTaker::Next::kInput);
    } else {
      words.Add(c);
    }
  }
  words.Finish();
  return out;
}

}  // namespace talemo
