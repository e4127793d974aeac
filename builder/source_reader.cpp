// Line splitting of the source file over a large read buffer.
#include "builder/source_reader.h"

#include <algorithm>
#include <cstring>

#include "platform/dos_error.h"

namespace talemo {

SourceReader::SourceReader(DosFiles& files, DosHandle handle, std::size_t buffer_bytes)
    : files_(files), handle_(handle), buffer_(std::max<std::size_t>(buffer_bytes, 16)) {}

bool SourceReader::Fill() {
  if (at_end_) return false;
  std::size_t done = 0;
  if (int e = files_.Read(handle_, buffer_.data(), buffer_.size(), &done)) {
    status_ = DbResult{e, std::string("read: ") + DosErrorText(e)};
    at_end_ = true;
    return false;
  }
  position_ = 0;
  end_ = done;
  if (done == 0) at_end_ = true;
  return done > 0;
}

bool SourceReader::Next(std::string& line, int64_t& length) {
  line.clear();
  length = 0;
  bool any = false;       // a byte of this line was seen
  bool last_cr = false;   // the line's last byte so far is CR
  for (;;) {
    if (position_ == end_ && !Fill()) {
      if (!status_.ok()) return false;
      return any;  // a last line without a line end
    }
    const char* start = buffer_.data() + position_;
    std::size_t available = end_ - position_;
    const void* lf = std::memchr(start, '\n', available);
    std::size_t take = lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - start)
                          : available;
    if (take > 0) {
      any = true;
      if (line.size() < kKeptBytes)
        line.append(start, std::min(take, kKeptBytes - line.size()));
      length += static_cast<int64_t>(take);
      last_cr = start[take - 1] == '\r';
    }
    position_ += take;
    if (lf) {
      ++position_;  // the LF
      if (last_cr) {
        --length;
        if (line.size() > static_cast<std::size_t>(length)) line.resize(length);
      }
      return true;
    }
  }
}

}  // namespace talemo
