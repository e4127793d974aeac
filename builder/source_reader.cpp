// Line splitting of the source file over a large read buffer. A line that
// lies wholly in the buffer is handed out in place, without a copy; only a
// line longer than kKeptBytes (which the builder refuses anyway) is
// counted through to its end with its start kept aside.
#include "builder/source_reader.h"

#include <algorithm>
#include <cstring>

#include "platform/byte_order_mark.h"
#include "platform/dos_error.h"

namespace talemo {

SourceReader::SourceReader(DosFiles& files, DosHandle handle, std::size_t buffer_bytes,
                           std::size_t kept_bytes)
    : files_(files),
      handle_(handle),
      kept_(kept_bytes),
      buffer_(std::max<std::size_t>(buffer_bytes, 2 * kept_bytes)) {}

bool SourceReader::Refill() {
  if (at_end_) return false;
  std::size_t rest = end_ - position_;
  std::memmove(buffer_.data(), buffer_.data() + position_, rest);
  ++refills_;
  position_ = 0;
  end_ = rest;
  std::size_t done = 0;
  if (int e = files_.Read(handle_, buffer_.data() + end_, buffer_.size() - end_, &done)) {
    status_ = DbResult{e, std::string("read: ") + DosErrorText(e)};
    at_end_ = true;
    return false;
  }
  if (done == 0) at_end_ = true;
  end_ += done;
  return done > 0;
}

void SourceReader::SkipByteOrderMark() {
  while (end_ < kUtf8ByteOrderMark.size() && Refill()) {
  }
  const std::string_view start(buffer_.data(), end_);
  had_mark_ = StartsWithByteOrderMark(start);
  if (had_mark_) position_ = kUtf8ByteOrderMark.size();
}

bool SourceReader::NextAfterRefill(std::string_view& line, int64_t& length) {
  for (;;) {
    const char* start = buffer_.data() + position_;
    std::size_t available = end_ - position_;
    if (std::memchr(start, '\n', available)) return Next(line, length);
    if (available > kept_) return LongLine(line, length);
    if (!Refill()) {
      if (!status_.ok() || end_ == position_) return false;
      // A last line without a line end.
      line = line_ = std::string_view(buffer_.data() + position_, end_ - position_);
      line_in_buffer_ = true;
      length = static_cast<int64_t>(line.size());
      position_ = end_;
      return true;
    }
  }
}

bool SourceReader::LongLine(std::string_view& line, int64_t& length) {
  long_line_.assign(buffer_.data() + position_, kept_);
  length = 0;
  bool last_cr = false;
  for (;;) {
    const char* start = buffer_.data() + position_;
    std::size_t available = end_ - position_;
    const void* found = std::memchr(start, '\n', available);
    std::size_t take =
        found ? static_cast<std::size_t>(static_cast<const char*>(found) - start) : available;
    if (take > 0) last_cr = start[take - 1] == '\r';
    length += static_cast<int64_t>(take);
    position_ += take;
    if (found) {
      ++position_;
      if (last_cr) --length;
      break;
    }
    if (!Refill()) {
      if (!status_.ok()) return false;
      break;
    }
  }
  line = line_ = long_line_;
  line_in_buffer_ = false;
  return true;
}

void SourceReader::Watch(int slot, int code) {
  watch_[slot] = Lookahead{};
  watch_[slot].code = (code >= 0 && code <= 255) ? code : -1;
}

void SourceReader::SearchAhead(Lookahead& w) {
  const char* begin = line_.data();
  if (!line_in_buffer_) {
    // A long line's kept start lives outside the buffer; the next line
    // searches again.
    const void* found = std::memchr(begin, w.code, line_.size());
    w.next = found ? static_cast<const char*>(found) : begin + line_.size();
    w.refill = ~uint64_t{0};
    return;
  }
  const char* buffered_end = buffer_.data() + end_;
  const void* found = std::memchr(begin, w.code, static_cast<std::size_t>(buffered_end - begin));
  w.next = found ? static_cast<const char*>(found) : buffered_end;
  w.refill = refills_;
}

}  // namespace talemo
