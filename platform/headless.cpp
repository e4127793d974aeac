// The headless PC: scripted input on a virtual clock.
#include "platform/headless.h"

#include "platform/cp437.h"

namespace talemo {

// Plays a queued script of keys, mouse actions, waits and checks into a program, and renders the
// screen as text. The builder methods append steps to script_ and return the PC for chaining; Pump
// takes steps off the front as the program polls. A wait sets not_before_, which holds back the
// steps after it until the virtual clock gets there. Once the script and the keyboard buffer are
// empty, Pump throws ScriptEnded, which Run turns into std::nullopt.
HeadlessPc::HeadlessPc() : host_files_(environment_), files_(&host_files_) {
  mouse().SetInstalled(true);
  environment_.variables["PATH"] = "/usr/bin:/bin";
  // No installed data files: a test sees only the files it makes.
  environment_.variables["TALEMO_DATADIR"] = "";
}

HeadlessPc& HeadlessPc::Keys(std::string_view keys) {
  for (std::size_t i = 0; i < keys.size(); ++i) {
    uint8_t c = static_cast<uint8_t>(keys[i]);
    // A zero byte joins the next one into an extended key: 0 then 3Bh gives the word 3B00h. A zero
    // at the very end has no partner and is queued as a character.
    if (c == 0 && i + 1 < keys.size()) {
      script_.push_back(KeyStep{static_cast<uint16_t>(static_cast<uint8_t>(keys[++i]) << 8)});
    } else {
      // A typed character carries its key's scan code, as from the keyboard.
      script_.push_back(
          KeyStep{static_cast<uint16_t>(c | (LetterScanCode(static_cast<char>(c)) << 8))});
    }
  }
  return *this;
}

HeadlessPc& HeadlessPc::Ext(uint8_t scan_code) {
  script_.push_back(KeyStep{static_cast<uint16_t>(scan_code << 8)});
  return *this;
}

HeadlessPc& HeadlessPc::Wait(double seconds) {
  script_.push_back(WaitStep{static_cast<int64_t>(seconds * 1e6)});
  return *this;
}

HeadlessPc& HeadlessPc::MouseMove(int row, int column) {
  script_.push_back(MouseStep{row, column, -1});
  return *this;
}

HeadlessPc& HeadlessPc::MouseDown(int buttons) {
  script_.push_back(MouseStep{0, 0, buttons});
  return *this;
}

HeadlessPc& HeadlessPc::MouseUp() {
  script_.push_back(MouseStep{0, 0, 0});
  return *this;
}

HeadlessPc& HeadlessPc::Wheel(int row, int column, int notches) {
  script_.push_back(MouseStep{row, column, -1, notches});
  return *this;
}

HeadlessPc& HeadlessPc::Click(int row, int column, int buttons) {
  // Three steps, and Pump returns after each, so the program can see the button down before it
  // goes up.
  MouseMove(row, column);
  MouseDown(buttons);
  return MouseUp();
}

HeadlessPc& HeadlessPc::Resize(int rows, int columns) {
  return Then([this, rows, columns] {
    host_size_ = {rows, columns};
    NoteHostResize();
  });
}

HeadlessPc& HeadlessPc::Then(std::function<void()> check) {
  script_.push_back(ThenStep{std::move(check)});
  return *this;
}

void HeadlessPc::Pump() {
  while (!script_.empty() && clock_.Micros() >= not_before_) {
    // The move leaves a KeyStep's word intact in the queue, so a key that the buffer refuses is
    // still there for the next poll.
    Step step = std::move(script_.front());
    if (auto* wait = std::get_if<WaitStep>(&step)) {
      script_.pop_front();
      not_before_ = clock_.Micros() + wait->micros;
      continue;
    }
    if (auto* then = std::get_if<ThenStep>(&step)) {
      // Taken off before the check runs, since the check may itself change the script, for example
      // with DropScript.
      script_.pop_front();
      then->check();
      continue;
    }
    if (auto* key = std::get_if<KeyStep>(&step)) {
      // A full buffer holds the key back until the program reads.
      if (!keyboard().Push(key->word)) break;
      if ((key->word & 0xFF) == 0 && (key->word >> 8) == scan::kIns) keyboard().ToggleInsert();
      script_.pop_front();
      return;
    }
    auto& m = std::get<MouseStep>(step);
    // Cells are 1-based and 8 units wide and high here: row 3, column 11 becomes x 80, y 16.
    if (m.row > 0) mouse().Move((m.column - 1) * 8, (m.row - 1) * 8);
    if (m.buttons >= 0) mouse().SetButtons(m.buttons);
    if (m.wheel != 0) mouse().Turn(m.wheel);
    script_.pop_front();
    return;
  }
  // A button still held at the end of the script can never be released, so
  // it does not keep the program waiting either.
  if (script_.empty() && keyboard().Empty() && clock_.Micros() >= not_before_) {
    throw ScriptEnded{};
  }
  // Reached when nothing was delivered: at 10 ms a poll, a wait of one second takes 100 of them.
  clock_.Advance(quantum_micros_);
}

std::optional<int> HeadlessPc::Run(const std::function<int(Platform&)>& body) {
  try {
    return RunProgram(*this, body);
  } catch (const ScriptEnded&) {
    return std::nullopt;
  }
}

std::string ScreenRow(const VideoMemory& video, int row) {
  std::string out;
  for (int c = 0; c < video.Columns(); ++c) {
    AppendUtf8(out, Cp437ToUnicode(video.Char(row - 1, c)));
  }
  return out;
}

std::string ScreenText(const VideoMemory& video) {
  std::string out;
  for (int r = 1; r <= video.Rows(); ++r) {
    out += ScreenRow(video, r);
    out.push_back('\n');
  }
  return out;
}

std::string ScreenAttributes(const VideoMemory& video) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (int r = 0; r < video.Rows(); ++r) {
    for (int c = 0; c < video.Columns(); ++c) {
      uint8_t a = video.Attr(r, c);
      out.push_back(kHex[a >> 4]);
      out.push_back(kHex[a & 15]);
    }
    out.push_back('\n');
  }
  return out;
}

}  // namespace talemo
