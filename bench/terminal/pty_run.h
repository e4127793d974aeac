// A program run on a pseudo-terminal of 80 x 25 (or another size) that the
// benchmark holds the other end of: it counts every byte the program writes
// to its terminal, types keys at it, and reads the screen records that the
// terminal PC writes when TALEMO_SCREEN_LOG names a pipe (see
// platform/terminal/screen_log.h), so that it knows when a screen is up
// without looking at escape sequences.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bench {

struct ScreenRecord {
  pid_t pid = 0;
  uint64_t sequence = 0;
  std::string text;  // rows of glyphs, each ended by "\n"
};

class PtyRun {
 public:
  using Clock = std::chrono::steady_clock;

  // Starts `argv` in `directory` on a new terminal with TERM=`term`, a
  // UTF-8 locale, the given extra "NAME=value" variables and
  // TALEMO_SCREEN_LOG set to a named pipe of the run's own. The start time
  // is taken right before the fork. Exits the benchmark on failure.
  PtyRun(const std::vector<std::string>& argv, const std::string& directory,
         const std::vector<std::string>& environment, const std::string& term = "xterm-256color",
         int rows = 25, int columns = 80);
  ~PtyRun();
  PtyRun(const PtyRun&) = delete;
  PtyRun& operator=(const PtyRun&) = delete;

  Clock::time_point started() const { return started_; }
  // Bytes the program wrote to its terminal so far.
  uint64_t terminal_bytes() const { return terminal_bytes_; }
  // All of them, when `keep_output` was asked for.
  const std::string& output() const { return output_; }
  void KeepOutput() { keep_output_ = true; }

  // Waits (up to `timeout`) for a screen record whose text holds `text`;
  // false on time-out or when the program ended. `when` gets the time the
  // record arrived.
  bool WaitForScreen(const std::string& text, Clock::time_point* when = nullptr,
                     std::chrono::milliseconds timeout = std::chrono::seconds(300));
  // Waits for the next screen record (any text); false on time-out.
  bool WaitForNextScreen(ScreenRecord* record,
                         std::chrono::milliseconds timeout = std::chrono::seconds(10));
  // Waits until the terminal output holds `text` (for programs without
  // screen records, such as less).
  bool WaitForOutput(const std::string& text, Clock::time_point* when = nullptr,
                     std::chrono::milliseconds timeout = std::chrono::seconds(300));
  // Reads whatever the program has written by now, without waiting.
  void Drain();
  // Reads until the program has written nothing for `quiet`.
  void WaitQuiet(std::chrono::milliseconds quiet);

  void Type(const std::string& bytes);
  // The bytes a terminal sends for a cursor key ('A' up, 'B' down, 'C'
  // right, 'D' left) in the mode the program has set: ESC O x once it has
  // turned on application cursor keys (DECCKM, as curses does with the
  // keypad), else ESC [ x.
  std::string CursorKey(char direction) const;
  // Gives the terminal another size; the kernel tells the program with
  // SIGWINCH.
  void Resize(int rows, int columns);
  // Types `keys` to end the program and waits for it; kills it after a few
  // seconds. Returns its exit status (or -1).
  int End(const std::string& keys);

 private:
  // Reads from the terminal and the pipe for up to `wait_ms`; false when
  // neither had anything.
  bool Pump(int wait_ms);
  // One read of each channel that poll found ready; true when it gave
  // bytes. The terminal's end is closed once no program holds it.
  bool ReadTerminal();
  bool ReadScreenLog();
  // Moves the whole records at the start of the log's bytes to records_.
  void TakeWholeRecords();
  void NoteModes(std::string_view written);

  pid_t pid_ = -1;
  int master_ = -1;
  int log_ = -1;
  int keep_writer_ = -1;
  std::string log_path_, log_dir_;
  Clock::time_point started_;
  uint64_t terminal_bytes_ = 0;
  bool keep_output_ = false;
  bool application_cursor_ = false;
  std::string mode_tail_;  // the last bytes written, for a mode split across reads
  std::string output_;
  std::string log_buffer_;
  std::vector<ScreenRecord> records_;
  bool exited_ = false;
  int status_ = -1;
};

}  // namespace bench
