// The terminal PC: polling, input delivery, the end of a run.
#include "platform/terminal/terminal_pc.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <exception>

#include "platform/terminal/controlling_terminal.h"
#include "platform/terminal/terminal_signals.h"

namespace talemo {
namespace {

int64_t NowMicros() {
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// How long an empty poll waits for input, so that polling loops do not spin.
constexpr int kPollWaitMs = 10;
// The exit status when the terminal went away under us.
constexpr int kHangUpStatus = 129;

}  // namespace

TerminalPc::TerminalPc() {
  shell_.SetHandover([this] { screen_.Suspend(); },
                     [this] {
                       screen_.Resume();
                       drawn_generation_ = 0;
                       DrawIfChanged();
                     });
}

TerminalPc::~TerminalPc() { Finish(); }

bool TerminalPc::Start() {
  if (!screen_.Open()) return false;
  started_ = true;
  mouse().SetInstalled(screen_.MouseReporting());
  return true;
}

void TerminalPc::Finish() {
  if (!started_) return;
  started_ = false;
  // The last screen is the program's last words (FAKEDOS clears it as its
  // exit word ends it): a terminal without a screen of its own for the
  // program keeps what was last drawn, so that must be the last screen.
  if (screen_.LeavesLastScreen()) DrawIfChanged();
  screen_.Close();
  if (screen_.LeavesLastScreen()) WriteAll(1, LastScreenText(video(), screen_.HasColour()));
  for (const std::string& line : reports_) WriteAll(2, line + "\n");
  reports_.clear();
}

void TerminalPc::Report(std::string_view line) {
  if (started_) {
    reports_.emplace_back(line);
  } else {
    WriteAll(2, std::string(line) + "\n");
  }
}

void TerminalPc::HandleSignals() {
  if (terminal_signals::TakeContinue()) {
    screen_.AfterStop();
    drawn_generation_ = 0;
  }
  if (terminal_signals::TakeResize()) {
    screen_.Relayout();
    drawn_generation_ = 0;
    NoteHostResize();
  }
  // The end is thrown from here only when nothing else is unwinding.
  if (std::uncaught_exceptions() == 0) {
    if (int status = terminal_signals::TakeEnd()) Exit(status);
  }
}

void TerminalPc::DrawIfChanged() {
  MouseDriver& m = mouse();
  MouseLook look{m.CursorShown(), m.Row(), m.Column(), m.ScreenMask(), m.CursorMask()};
  look.shown = screen_.DrawsMouseCursor(m);
  if (!look.shown) look = MouseLook{};
  if (drawn_generation_ == video().Generation() && look == drawn_mouse_) return;
  screen_.Draw(video(), m);
  screen_log_.Drawn(video());
  drawn_generation_ = video().Generation();
  drawn_mouse_ = look;
}

bool TerminalPc::ReadInput(int wait_ms) {
  bool got = false;
  int timeout = wait_ms;
  for (;;) {
    DeliverBacklog();
    // The terminal is read only while the keyboard buffer has room: the
    // rest of a paste or a fast burst waits in the terminal's own input
    // queue instead of overflowing the 15 keys of the buffer. One byte is
    // at most one key, so a read of `room` bytes always fits.
    const int room = KeyboardBuffer::kCapacity - keyboard().Count();
    if (!backlog_.empty() || room <= 0) return got;
    pollfd fd{0, POLLIN, 0};
    int ready = poll(&fd, 1, timeout);
    if (ready < 0 && errno == EINTR) return got;
    if (ready <= 0) return got;
    if ((fd.revents & POLLIN) == 0) {
      // Hung up: the terminal is gone, so is the user.
      if (std::uncaught_exceptions() == 0) Exit(kHangUpStatus);
      return got;
    }
    char bytes[512];
    const std::size_t want = std::min(sizeof bytes, static_cast<std::size_t>(room));
    ssize_t n = read(0, bytes, want);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return got;
    if (n <= 0) {
      if (std::uncaught_exceptions() == 0) Exit(kHangUpStatus);
      return got;
    }
    Deliver(decoder_.Feed(std::string_view(bytes, static_cast<std::size_t>(n)), NowMicros()));
    got = true;
    timeout = 0;
  }
}

void TerminalPc::Deliver(const std::vector<TerminalInput>& inputs) {
  backlog_.insert(backlog_.end(), inputs.begin(), inputs.end());
  DeliverBacklog();
}

void TerminalPc::DeliverBacklog() {
  while (!backlog_.empty()) {
    const TerminalInput& input = backlog_.front();
    if (input.kind == TerminalInput::Kind::kUntypable) {
      speaker().Bell();
    } else if (input.kind == TerminalInput::Kind::kKey) {
      // A key that does not fit waits, and so does everything after it.
      if (!keyboard().Push(input.key)) return;
      if (input.key == keystroke::Extended(scan::kIns)) keyboard().ToggleInsert();
    } else {
      screen_.NoteMouseReport();
      DriverPosition p = MouseDriverPosition(screen_.placement(), input.column, input.row);
      mouse().Move(p.x, p.y);
      if (input.kind == TerminalInput::Kind::kMouse) mouse().SetButtons(input.buttons);
      if (input.kind == TerminalInput::Kind::kWheel) mouse().Turn(input.notches);
    }
    backlog_.pop_front();
  }
}

void TerminalPc::Pump() {
  HandleSignals();
  DrawIfChanged();
  bool got = ReadInput(0);
  if (!got && keyboard().Empty()) {
    int wait = kPollWaitMs;
    if (decoder_.Pending()) {
      int64_t left = (decoder_.Deadline() - NowMicros() + 999) / 1000;
      wait = static_cast<int>(std::clamp<int64_t>(left, 0, kPollWaitMs));
    }
    ReadInput(wait);
  }
  if (decoder_.Pending()) Deliver(decoder_.Resolve(NowMicros()));
  HandleSignals();
}

void TerminalPc::PumpNoWait() {
  HandleSignals();
  DrawIfChanged();
  ReadInput(0);
  if (decoder_.Pending()) Deliver(decoder_.Resolve(NowMicros()));
  HandleSignals();
}

void TerminalPc::Idle() {
  HandleSignals();
  usleep(1000);
  DrawIfChanged();
}

}  // namespace talemo
