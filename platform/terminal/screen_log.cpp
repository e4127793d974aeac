// The screen record: one write per drawing, so that a watcher reading a
// named pipe sees each record when it is complete.
#include "platform/terminal/screen_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/terminal/cell_look.h"

namespace talemo {

ScreenLog::ScreenLog(const std::optional<std::string>& path) {
  if (!path || path->empty()) return;
  // Not handed to the programs this one runs: each opens its own.
  fd_ = open(path->c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY, 0600);
}

ScreenLog::~ScreenLog() {
  if (fd_ >= 0) close(fd_);
}

void ScreenLog::Drawn(const VideoMemory& video) {
  if (fd_ < 0) return;
  std::string text = LastScreenText(video, false);
  std::string record = "screen " + std::to_string(getpid()) + " " + std::to_string(++sequence_) +
                       " " + std::to_string(std::count(text.begin(), text.end(), '\n')) + "\n" +
                       text;
  std::size_t done = 0;
  while (done < record.size()) {
    ssize_t n = write(fd_, record.data() + done, record.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // The watcher went away: stop recording rather than fail the run.
      close(fd_);
      fd_ = -1;
      return;
    }
    done += static_cast<std::size_t>(n);
  }
}

}  // namespace talemo
