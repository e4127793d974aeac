// The imitation DOS prompt: start-up, the input line and its keys, the
// waits with the wandering symbol or the idle redraw, the answer.
#include "fakedos/fake_dos.h"

#include "fakedos/prompt_screen.h"
#include "platform/keyboard.h"

namespace talemo::fakedos {
namespace {

constexpr std::string_view kMessages[10] = {
    "Not enough memory",
    "Bad command or file name",
    "Read error, track not found",
    "Disk error, sector not found",
    "Check parity error",
    "Memory overflow, divide by zero",
    "Path not found",
    "Unable to load COMMAND.COM",
    "String space corrupted",
    "Stack overflow",
};

// Ticks between two jumps of the symbol, and without any key before the
// prompt is drawn anew.
constexpr uint32_t kSymbolTicks = 8;
constexpr uint32_t kIdleTicks = 8000;
constexpr uint8_t kCtrlC = 3;

class FakeDos {
 public:
  FakeDos(Platform& pc, std::string_view tail)
      : pc_(pc), screen_(pc.video()), random_(pc.clock().Ticks()) {
    message_ = Message(random_.Draw(10));
    settings_ = ReadCommandTail(tail);
    if (settings_.wandering) symbol_ = static_cast<uint8_t>(random_.Draw(6) + 1);
    symbol_column_ = symbol_;
    screen_.Clear();
  }

  int Run() {
    for (;;) {
      StartLine();
      while (!TakeKey(WaitForKey())) {
      }
      screen_.NewLine();
      if (line_ == settings_.exit_word) {
        screen_.Clear();
        return 0;
      }
      screen_.Write(message_);
      screen_.NewLine();
      ++answered_;
    }
  }

 private:
  void StartLine() {
    key_count_ = 0;
    hidden_ = false;
    line_.clear();
    screen_.NewLine();
    screen_.Write(settings_.prompt);
  }

  // Handles one key; true on Enter.
  bool TakeKey(const std::string& key) {
    bool extended = key.size() == 2 && key[0] == '\0';
    auto code = static_cast<uint8_t>(key.back());
    if (code == 0) return false;
    bool first = key_count_ == 0;
    ++key_count_;
    if (extended) {
      if (code == scan::kLeft) Backspace();
      return false;
    }
    if (code == key::kEnter) return true;
    if (code == kCtrlC) return false;
    if (code == '!' && first) {
      hidden_ = true;
      return false;
    }
    if (code == '\b') {
      Backspace();
      return false;
    }
    if (!hidden_) screen_.Write(code);
    if (line_.size() < kLongestText) line_.push_back(static_cast<char>(code));
    return false;
  }

  void Backspace() {
    if (screen_.Column() <= static_cast<int>(settings_.prompt.size())) return;
    screen_.MoveTo(screen_.Row(), screen_.Column() - 1);
    screen_.PutAt(screen_.Row(), screen_.Column(), ' ');
    if (!line_.empty()) line_.pop_back();
  }

  std::string WaitForKey() {
    for (;;) {
      std::string key = pc_.PollKey();
      if (!key.empty()) return key;
      if (settings_.wandering && answered_ > 0) {
        MoveSymbol();
        if (WaitTicks(kSymbolTicks, &key)) return key;
      } else {
        if (WaitTicks(kIdleTicks, &key)) return key;
        RedrawPrompt();
      }
    }
  }

  // Polls for a key for up to `ticks` clock ticks; true when one came.
  bool WaitTicks(uint32_t ticks, std::string* key) {
    uint32_t start = pc_.clock().Ticks();
    for (;;) {
      *key = pc_.PollKey();
      if (!key->empty()) return true;
      uint32_t now = pc_.clock().Ticks();
      uint32_t elapsed = now >= start ? now - start : now + kTicksPerDay - start;
      if (elapsed >= ticks) return false;
    }
  }

  void MoveSymbol() {
    screen_.PutAt(symbol_row_, symbol_column_, ' ');
    symbol_row_ = random_.Draw(24);
    symbol_column_ = random_.Draw(79);
    screen_.PutAt(symbol_row_, symbol_column_, symbol_);
  }

  // Nobody typed for minutes: the prompt again, one row lower, on a clear
  // screen; what was typed so far stays in the line.
  void RedrawPrompt() {
    int row = screen_.Row() + 1;
    if (row >= VideoMemory::kRows) row = 0;
    screen_.Clear();
    screen_.MoveTo(row, 0);
    screen_.Write(settings_.prompt);
  }

  Platform& pc_;
  PromptScreen screen_;
  DosRandom random_;
  Settings settings_;
  std::string_view message_;
  uint8_t symbol_ = 0;
  int symbol_row_ = 0;
  int symbol_column_ = 0;
  std::string line_;
  int key_count_ = 0;
  bool hidden_ = false;
  int answered_ = 0;
};

}  // namespace

std::string_view Message(int number) { return kMessages[number % 10]; }

int FakeDosMain(Platform& pc, const std::vector<std::string>& args) {
  std::string tail;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (i > 0) tail.push_back(' ');
    tail += args[i];
  }
  // The prompt ends only on its exit word, so Ctrl-C is a key like others.
  pc.SetCtrlCEndsProgram(false);
  FakeDos prompt(pc, tail);
  return prompt.Run();
}

}  // namespace talemo::fakedos
