// A terminal device of the host opened by name, its size, output and the
// raw one-key wait.
#include "platform/terminal/controlling_terminal.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

namespace talemo {

// Opens the device and ends either with a descriptor and error 0, or with -1 and an errno value.
// Size, Write and WaitForKey all work on that one descriptor until the destructor closes it.
ControllingTerminal::ControllingTerminal(const std::string& device)
    : fd_(::open(device.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC)) {
  if (fd_ < 0) {
    error_ = errno;
  } else if (!::isatty(fd_)) {
    error_ = ENOTTY;
    ::close(fd_);
    // Keeps the destructor from closing this number again, when it may already belong to another
    // file.
    fd_ = -1;
  }
}

ControllingTerminal::~ControllingTerminal() {
  if (fd_ >= 0) ::close(fd_);
}

TerminalSize ControllingTerminal::Size() const {
  TerminalSize size;
  winsize ws{};
  if (::ioctl(fd_, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) {
    size.columns = ws.ws_col;
    size.rows = ws.ws_row;
  }
  return size;
}

bool WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    // After a short write only the rest is sent: if 4 of 10 bytes went out, the next turn offers
    // 6.
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

bool ControllingTerminal::WaitForKey() {
  termios saved{};
  if (::tcgetattr(fd_, &saved) != 0) return false;
  termios raw = saved;
  ::cfmakeraw(&raw);
  // With no timeout, read blocks until one byte is there.
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  // TCSANOW keeps a key typed before the wait began.
  if (::tcsetattr(fd_, TCSANOW, &raw) != 0) return false;
  char byte = 0;
  ssize_t n;
  do {
    n = ::read(fd_, &byte, 1);
  } while (n < 0 && errno == EINTR);
  ::tcsetattr(fd_, TCSAFLUSH, &saved);
  return n == 1;
}

}  // namespace talemo
