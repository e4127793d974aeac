// A terminal opened by its device name, for an outside program whose
// standard output is elsewhere (TAL_PIC runs as "TAL_PIC>NUL FILE" and
// draws on /dev/tty): its size, a line of text, one key read in raw mode
// with the settings found put back, and the terminal handed to a program
// it runs (ProgramRun::terminal).
#pragma once

#include <string>
#include <string_view>

namespace talemo {

struct TerminalSize {
  int columns = 80;
  int rows = 25;
};

// Writes all of `text` to the host descriptor `fd`, again after a signal
// cut a write short; false when the descriptor refuses it.
bool WriteAll(int fd, std::string_view text);

class ControllingTerminal {
 public:
  // Opens `device` for reading and writing, without making it the
  // controlling terminal of a program that has none.
  explicit ControllingTerminal(const std::string& device);
  ~ControllingTerminal();
  ControllingTerminal(const ControllingTerminal&) = delete;
  ControllingTerminal& operator=(const ControllingTerminal&) = delete;

  // 0 when the terminal is open; else why not, as an errno value (ENOTTY
  // for a file that is no terminal).
  int Error() const { return error_; }
  // The terminal's window size; 80 x 25 when it does not know its own.
  TerminalSize Size() const;
  // Writes all of `text`; false when the terminal refuses it.
  bool Write(std::string_view text) { return WriteAll(fd_, text); }
  // Waits for one key in raw mode and restores the settings found, dropping
  // what is left of the key's bytes (an arrow key sends several) so that
  // they do not reach the program that runs next. False when the terminal
  // cannot be read.
  bool WaitForKey();
  // The open terminal, for ProgramRun::terminal; -1 when not open.
  int Descriptor() const { return fd_; }

 private:
  int fd_ = -1;
  int error_ = 0;
};

}  // namespace talemo
