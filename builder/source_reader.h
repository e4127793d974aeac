// Reads a database source file line by line through a DOS handle and a
// buffer of its own. A line ends at LF, a CR right before that LF belongs
// to the line end, a lone CR is data, and a last line without a line end
// is a line. However long a line is, only its first bytes are kept: the
// builder needs no more than 999, and a hostile file cannot make it hold
// more. The first place of a few watched bytes in each line is found by
// one search over the buffered block that serves many lines, rather than
// by a search of every line.
#pragma once

#include <cstdint>
#include <cstring>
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
  // Small enough that a block read is still in the processor's cache when
  // its lines are handed out, large enough for few read calls.
  static constexpr std::size_t kBufferBytes = 256 << 10;

  // `kept_bytes`: how much of a line is kept, kKeptBytes unless a line of
  // 999 characters takes more bytes (UTF-8: up to 4 a character).
  SourceReader(DosFiles& files, DosHandle handle, std::size_t buffer_bytes = kBufferBytes,
               std::size_t kept_bytes = kKeptBytes);
  // The next line: false at the end of the file or after a read failure
  // (see status). `line` holds the first kKeptBytes bytes at most and stays
  // valid until the next call. Inline: it runs once per source line.
  bool Next(std::string_view& line, int64_t& length) {
    const char* start = buffer_.data() + position_;
    if (const void* found = std::memchr(start, '\n', end_ - position_)) {
      const char* lf = static_cast<const char*>(found);
      std::size_t n = static_cast<std::size_t>(lf - start);
      position_ += n + 1;
      if (n > 0 && start[n - 1] == '\r') --n;  // CR LF; a lone CR is data
      line = line_ = std::string_view(start, n < kept_ ? n : kept_);
      line_in_buffer_ = true;
      length = static_cast<int64_t>(n);
      return true;
    }
    return NextAfterRefill(line, length);
  }
  [[nodiscard]] const DbResult& status() const { return status_; }
  // Before the first Next, for a UTF-8 source: passes over a byte-order
  // mark at the file's start, which is no text of the first line.
  void SkipByteOrderMark();
  [[nodiscard]] bool had_byte_order_mark() const { return had_mark_; }

  static constexpr int kWatchSlots = 4;
  // Watches the byte `code` in slot 0 to 3; a code that is no byte (below
  // 0 or above 255) is never found.
  void Watch(int slot, int code);
  // The column of the watched byte's first place in the line the last
  // Next gave, or npos.
  [[nodiscard]] std::size_t Watched(int slot) {
    Lookahead& w = watch_[slot];
    if (w.code < 0) return std::string_view::npos;
    const char* begin = line_.data();
    if (!line_in_buffer_ || w.refill != refills_ || w.next < begin) SearchAhead(w);
    return w.next < begin + line_.size() ? static_cast<std::size_t>(w.next - begin)
                                         : std::string_view::npos;
  }

 private:
  struct Lookahead {
    int code = -1;
    uint64_t refill = ~uint64_t{0};
    const char* next = nullptr;  // its next place from the line on, or the buffered end
  };
  // Next when no line end lies in the buffered bytes.
  bool NextAfterRefill(std::string_view& line, int64_t& length);
  // Moves the unread bytes to the buffer's start and reads more after
  // them; false when nothing more came (end of file or failure).
  bool Refill();
  bool LongLine(std::string_view& line, int64_t& length);
  void SearchAhead(Lookahead& w);

  DosFiles& files_;
  DosHandle handle_;
  std::size_t kept_;
  std::vector<char> buffer_;
  std::size_t position_ = 0, end_ = 0;
  bool at_end_ = false;
  bool had_mark_ = false;
  std::string long_line_;  // the kept start of a line longer than kKeptBytes
  DbResult status_;

  // The line last handed out; pointers into buffer_ hold until the next
  // refill, which moves its bytes and counts up `refills_`.
  std::string_view line_;
  bool line_in_buffer_ = false;
  uint64_t refills_ = 0;
  Lookahead watch_[kWatchSlots];
};

}  // namespace talemo
