// The terminal PC: the stand-in PC of an interactive run. The screen is
// drawn whenever the program polls for input and something changed, so it
// is current whenever the program waits; keys and mouse come from the
// terminal's own bytes (see KeyDecoder). When the program ends, the
// terminal is restored and the last screen stays on it above the shell's
// prompt, as it would on the PC, unless the program asks to leave the
// terminal as it found it.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/terminal/batch_pc.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/screen_log.h"
#include "platform/terminal/terminal_screen.h"

namespace talemo {

// A terminal has one sound: the bell, which Bell() rings (ncurses falls
// back to a flash where the terminal has none). Tones of a frequency stay
// silent: ringing the bell for each of them would make the viewer's
// "found" and "not found" signals sound alike; a signal that must be heard
// asks PlaysTones() and rings the bell itself.
class TerminalSpeaker : public Speaker {
 public:
  explicit TerminalSpeaker(TerminalScreen& screen) : screen_(screen) {}
  void Sound(int, int) override {}
  void Bell() override { screen_.Beep(); }
  bool PlaysTones() const override { return false; }

 private:
  TerminalScreen& screen_;
};

class TerminalPc : public HostPcBase {
 public:
  TerminalPc();
  ~TerminalPc() override;

  // Takes over the terminal; false when there is none to use.
  [[nodiscard]] bool Start();
  // Why Start failed on a terminal; empty when it did not.
  const std::string& StartProblem() const { return screen_.Problem(); }

  Speaker& speaker() override { return speaker_; }
  void Pump() override;
  void PumpNoWait() override;
  void Idle() override;
  bool Interactive() const override { return true; }
  bool HasColour() const override { return screen_.HasColour(); }
  ScreenSize HostScreenSize() const override { return screen_.TerminalSize(); }
  // Kept while the screen is drawn and printed once the terminal is back.
  void Report(std::string_view line) override;
  void SetCtrlCEndsProgram(bool ends) override { screen_.SetInterruptKey(ends); }
  void SetLeavesLastScreen(bool leaves) override { screen_.SetLeavesLastScreen(leaves); }

 private:
  // Ends the program when a signal asked for it; follows size changes.
  void HandleSignals();
  void DrawIfChanged();
  // Reads what the terminal sent, waiting up to `wait_ms` for the first
  // byte; false when nothing came.
  bool ReadInput(int wait_ms);
  void Deliver(const std::vector<TerminalInput>& inputs);
  // Hands the waiting inputs on in order, as far as the keyboard buffer
  // takes their keys.
  void DeliverBacklog();
  void Finish();

  TerminalScreen screen_;
  ScreenLog screen_log_{environment_.Get("TALEMO_SCREEN_LOG")};
  TerminalSpeaker speaker_{screen_};
  KeyDecoder decoder_;
  // Decoded inputs that the keyboard buffer had no room for yet.
  std::deque<TerminalInput> backlog_;
  std::vector<std::string> reports_;
  bool started_ = false;
  // What was last drawn: the grid's generation and the mouse cursor.
  uint64_t drawn_generation_ = 0;
  struct MouseLook {
    bool shown = false;
    int row = 0, column = 0;
    uint16_t screen_mask = 0, cursor_mask = 0;
    bool operator==(const MouseLook&) const = default;
  } drawn_mouse_;
};

}  // namespace talemo
