// A record of every screen drawn, for programs that watch a run without a
// person: the start-up benchmark (when the first screen is up) and the
// end-to-end tests (whether the terminal shows what the cell grid holds).
// Off unless the environment variable TALEMO_SCREEN_LOG names a file (or a
// named pipe); nothing a user sees changes when it is on.
//
// Each drawing appends one record: a line "screen PID SEQUENCE LINES", then
// LINES lines of the grid's glyphs in UTF-8 (trailing blanks and blank rows
// left out, as the last screen is left on the terminal).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/video_memory.h"

namespace talemo {

class ScreenLog {
 public:
  // `path`: the value of TALEMO_SCREEN_LOG, or none.
  explicit ScreenLog(const std::optional<std::string>& path);
  ~ScreenLog();
  ScreenLog(const ScreenLog&) = delete;
  ScreenLog& operator=(const ScreenLog&) = delete;

  // After the terminal was brought up to date with `video`.
  void Drawn(const VideoMemory& video);

 private:
  int fd_ = -1;
  uint64_t sequence_ = 0;
};

}  // namespace talemo
