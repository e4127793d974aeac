// Reads a database source file line by line through a DOS handle and a
// buffer of its own. A line ends at LF, a CR right before that LF belongs
// to the line end, a lone CR is data, and a last line without a line end
// is a line. However long a line is, only its first bytes are kept: the
// builder needs no more than 999, and a hostile file cannot make it hold
// more.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "database/record_files.h"
#include "platform/dos_files.h"

namespace talemo {

class SourceReader {
 public:
  // Bytes of a line that are kept; longer lines keep their true length.
  static constexpr std::size_t kKeptBytes = 1024;

  SourceReader(DosFiles& files, DosHandle handle, std::size_t buffer_bytes = 1 << 20);
  // The next line: false at the end of the file or after a read failure
  // (see status). `line` holds the first kKeptBytes bytes at most and stays
  // valid until the next call.
  bool Next(std::string_view& line, int64_t& length);
  [[nodiscard]] const DbResult& status() const { return status_; }

 private:
  // Moves the unread bytes to the buffer's start and reads more after
  // them; false when nothing more came (end of file or failure).
  bool Refill();
  bool LongLine(std::string_view& line, int64_t& length);
  DosFiles& files_;
  DosHandle handle_;
  std::vector<char> buffer_;
  std::size_t position_ = 0, end_ = 0;
  bool at_end_ = false;
  std::string long_line_;  // the kept start of a line longer than kKeptBytes
  DbResult status_;
};

}  // namespace talemo
