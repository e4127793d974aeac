// The headless PC for tests: a script of keystrokes, mouse actions, waits
// and checks drives the program; time is virtual and moves on only when the
// program polls with nothing to read (or busy-waits), so time-outs of
// minutes run at once. Files are the host's (tests work in a temporary
// directory), the speaker and the printer keep what they get, and the
// command interpreter records each line.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <variant>

#include "platform/platform.h"

namespace talemo {

// Thrown when the program asks for input after the script has run out and
// nothing is left in the keyboard buffer: the test decides what that means.
struct ScriptEnded {};

class VirtualClock : public Clock {
 public:
  uint32_t Ticks() override { return TicksAt(micros_); }
  TimeOfDay Time() override { return TimeAt(micros_); }
  Date Today() override { return date_; }
  void Advance(int64_t micros) { micros_ += micros; }
  void Set(int64_t micros_since_midnight) { micros_ = micros_since_midnight; }
  void SetTime(int hour, int minute, int second) {
    micros_ = ((hour * 60LL + minute) * 60 + second) * 1'000'000;
  }
  void SetDate(Date date) { date_ = date; }
  int64_t Micros() const { return micros_; }

 private:
  int64_t micros_ = 12LL * 3600 * 1'000'000;  // noon
  Date date_{2026, 12, 20, 0};
};

class HeadlessPc : public Platform {
 public:
  HeadlessPc();

  // --- The script, run in order as the program polls. ---
  // Keystroke text: each character one key; "\0" plus a scan code is an
  // extended key (use Ext for those).
  HeadlessPc& Keys(std::string_view keys);
  HeadlessPc& Ext(uint8_t scan_code);
  // The next step happens only after this much virtual time.
  HeadlessPc& Wait(double seconds);
  // Mouse: press and release at a text cell (1-based row and column).
  HeadlessPc& Click(int row, int column, int buttons = MouseDriver::kLeft);
  HeadlessPc& MouseMove(int row, int column);
  HeadlessPc& MouseDown(int buttons);
  HeadlessPc& MouseUp();
  // Turns the wheel at a text cell: positive notches down, negative up.
  HeadlessPc& Wheel(int row, int column, int notches);
  // Runs `check` when the script gets there (look at the screen, change a
  // file, ...).
  HeadlessPc& Then(std::function<void()> check);
  // The host's window takes another size when the script gets there, as a
  // terminal does when its window is resized.
  HeadlessPc& Resize(int rows, int columns);
  bool ScriptDone() const { return script_.empty(); }
  // Forgets what is left of the script and of the typed keys, so that the
  // next run starts afresh.
  void DropScript() {
    script_.clear();
    not_before_ = clock_.Micros();
    keyboard().Clear();
  }

  // --- Settings. ---
  // Virtual time that one empty poll takes (default 10 ms).
  void SetPollQuantum(double seconds) { quantum_micros_ = static_cast<int64_t>(seconds * 1e6); }
  void SetInteractive(bool interactive) { interactive_ = interactive; }
  void SetColour(bool colour) { colour_ = colour; }
  // The host window's size from the start (80 x 25 unless set).
  void SetHostScreenSize(ScreenSize size) { host_size_ = size; }

  // --- Services. ---
  VirtualClock& virtual_clock() { return clock_; }
  Clock& clock() override { return clock_; }
  RecordingSpeaker& recording_speaker() { return speaker_; }
  Speaker& speaker() override { return speaker_; }
  MemoryPrinter& memory_printer() { return printer_; }
  Printer& printer() override { return printer_; }
  RecordingCommandInterpreter& recording_shell() { return shell_; }
  CommandInterpreter& shell() override { return shell_; }
  // Files: the host's, unless a test puts a wrapper in front.
  HostDosFiles& host_files() { return host_files_; }
  void SetFiles(DosFiles* files) { files_ = files ? files : &host_files_; }
  DosFiles& files() override { return *files_; }
  FixedEnvironment& fixed_environment() { return environment_; }
  Environment& environment() override { return environment_; }

  void Pump() override;
  void Idle() override { clock_.Advance(quantum_micros_); }
  bool Interactive() const override { return interactive_; }
  bool HasColour() const override { return colour_; }
  ScreenSize HostScreenSize() const override { return host_size_; }
  void Report(std::string_view line) override { reports_.emplace_back(line); }
  const std::vector<std::string>& Reports() const { return reports_; }
  void ClearReports() { reports_.clear(); }
  // Each progress call as "LABEL PERCENT%", or "-" for the line taken away.
  void ShowProgress(std::string_view label, int percent) override {
    progress_.push_back(percent < 0 ? std::string("-")
                                    : std::string(label) + " " + std::to_string(percent) + "%");
  }
  const std::vector<std::string>& Progress() const { return progress_; }
  void Output(std::string_view line) override { outputs_.emplace_back(line); }
  const std::vector<std::string>& Outputs() const { return outputs_; }
  void ClearOutputs() { outputs_.clear(); }

  // Runs a program body on this PC: its exit status, or std::nullopt when
  // it was still asking for input at the end of the script.
  std::optional<int> Run(const std::function<int(Platform&)>& body);

 private:
  struct KeyStep {
    uint16_t word;
  };
  struct WaitStep {
    int64_t micros;
  };
  struct MouseStep {
    int row, column;  // 0 = keep
    int buttons;      // -1 = keep
    int wheel = 0;    // notches turned
  };
  struct ThenStep {
    std::function<void()> check;
  };
  using Step = std::variant<KeyStep, WaitStep, MouseStep, ThenStep>;

  VirtualClock clock_;
  RecordingSpeaker speaker_;
  MemoryPrinter printer_;
  RecordingCommandInterpreter shell_;
  FixedEnvironment environment_;
  HostDosFiles host_files_;
  DosFiles* files_;
  std::deque<Step> script_;
  int64_t not_before_ = 0;
  int64_t quantum_micros_ = 10'000;
  bool interactive_ = true;
  bool colour_ = true;
  ScreenSize host_size_;
  std::vector<std::string> reports_;
  std::vector<std::string> progress_;
  std::vector<std::string> outputs_;
};

// The screen as text: a line of glyphs in UTF-8 per row (25 of 80 on the
// PC's screen), each ended by "\n".
std::string ScreenText(const VideoMemory& video);
// One row (1-based) as UTF-8 glyphs, trailing blanks kept.
std::string ScreenRow(const VideoMemory& video, int row);
// The attributes as a line per row of two-digit hex numbers joined by
// nothing.
std::string ScreenAttributes(const VideoMemory& video);

}  // namespace talemo
